#pragma once

// A hash table from codes (barcodes, SKUs) to where they were found, blind to
// case and to white space around the code. A look-up of a plain ASCII code
// allocates nothing: it is lower-cased while it is hashed and compared.

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace tandivo::pos {

// Where a code was found: a product, and one of its variants or -1.
struct CodePosition
{
    qsizetype product = -1;
    qsizetype variant = -1;
};

class CodeTable
{
public:

    // Room for `count` codes without growing.
    void reserve(qsizetype count);
    // Enters the code unless it is empty once trimmed or already entered (the
    // first owner keeps it). Returns whether it was entered.
    bool add(const QString &code, CodePosition position);
    // The position of the code, trimmed and lower-cased; nullptr when none.
    const CodePosition *find(QStringView code) const;
    qsizetype size() const { return qsizetype(m_items.size()); }

    // The form codes are compared in: trimmed and lower-cased.
    static QString normalized(QStringView code);

private:
    struct Item
    {
        QString key; // normalized
        CodePosition position;
    };
    struct Slot
    {
        uint32_t hash = 0;
        int32_t item = -1; // -1: empty
    };

    // Position of the key's item, or of the empty slot where it would go.
    size_t probe(QStringView key, uint32_t hash) const;
    void grow(size_t slotCount);

    std::vector<Item> m_items;
    std::vector<Slot> m_slots;
};

} // namespace tandivo::pos
