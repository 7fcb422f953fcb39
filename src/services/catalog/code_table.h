#pragma once

// A flat hash table of codes (barcodes, SKUs), blind to case and to white
// space around a code, each with a small payload. It keeps views of the
// codes, not copies: the strings it was given must outlive it, unchanged.
// A look-up of an ASCII code allocates nothing (it is lower-cased while it
// is hashed and compared), and a hit reads one slot, which holds the code's
// view and its payload; slots are kept small because at catalogue sizes
// every slot read is a cache miss.

#include "core/page_region.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <utility>
#include <vector>

namespace tandivo::catalog {

// The payload the catalogue's index keeps: a product's position in the list.
using ProductCode = int32_t;

template <typename Payload> class CodeTable
{
public:
    // Room for `count` codes without growing.
    void reserve(qsizetype count);
    // The payload of the code, default-made when the code is new (`added`
    // tells which); nullptr when the code is empty once trimmed. It holds
    // until the next call.
    Payload *entryFor(QStringView code, bool *added = nullptr);
    // Starts reading the slot where the code would go, so that indexing many
    // codes can ask for their slots a few codes ahead: in a large table
    // every slot read is a cache miss.
    void prefetch(QStringView code) const;
    // The payload of the code, trimmed and lower-cased; nullptr when none.
    const Payload *find(QStringView code) const;
    Payload *find(QStringView code) { return const_cast<Payload *>(std::as_const(*this).find(code)); }
    // Takes the code out; false when it was not there. Views of other codes
    // stay valid; the lowered copy of a code beyond ASCII is kept until the
    // table goes.
    bool erase(QStringView code);
    qsizetype size() const { return m_count; }

private:
    // 16 bytes with a product's position: the size and 16 bits of the hash
    // are enough to tell codes apart before their text is compared.
    struct Slot
    {
        const QChar *key = nullptr; // nullptr: empty
        uint16_t size = 0;
        uint16_t tag = 0;
        Payload payload{};
    };
    // Codes too long for a slot's size: absurd, but still found.
    struct LongCode
    {
        QString key; // trimmed, lower case
        Payload payload;
    };

    // The code as the table keeps it: trimmed, lowered in full beyond ASCII
    // (into `lowered`), with its hash.
    struct Key
    {
        QStringView text;
        uint32_t hash = 0;
    };
    static Key keyOf(QStringView code, QString &lowered);
    // The slot holding the key, or the empty one where it would go.
    size_t probe(QStringView key, uint32_t hash) const;
    void grow(size_t slotCount);
    Payload *longEntryFor(QStringView key, bool *added);
    const Payload *findLong(QStringView key) const;

    std::vector<Slot, LargePagesAllocator<Slot>> m_slots;
    qsizetype m_count = 0;
    QStringList m_lowered; // the codes beyond ASCII, in lower case; viewed by their slots
    std::vector<LongCode> m_long;
};

} // namespace tandivo::catalog
