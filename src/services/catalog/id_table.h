#pragma once

// The catalogue's products by id, exactly as written (case and white space
// count): a flat table of slot numbers and their ids' hashes. It keeps no
// text of its own; the caller tells it each slot's id. A product's entry is
// read by hash first, so an insert of a new id reads no product, and the
// index can ask for a slot a few products ahead while it is built: with
// string keys (a QHash of views) every insert compared texts and missed
// the cache twice.
//
//     IdTable ids;
//     const auto idOf = [&](ProductCode s) { return QStringView(products[s].id); };
//     if (!ids.insert(p.id, slot, idOf)) ... // the id is there already
//     const ProductCode *at = ids.find(u"prd_1", idOf);

#include "services/catalog/code_table.h"

#include <QStringView>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace tandivo::catalog {

class IdTable
{
public:
    IdTable() = default;
    IdTable(const IdTable &) = default;
    IdTable &operator=(const IdTable &) = default;
    // A table moved from is empty, as a moved-from QHash was.
    IdTable(IdTable &&o) noexcept : m_slots(std::exchange(o.m_slots, {})), m_count(std::exchange(o.m_count, 0)) {}
    IdTable &operator=(IdTable &&o) noexcept
    {
        m_slots = std::exchange(o.m_slots, {});
        m_count = std::exchange(o.m_count, 0);
        return *this;
    }

    // Room for `count` ids without growing.
    void reserve(qsizetype count);
    qsizetype size() const { return m_count; }
    // Starts reading the slot where the id would go.
    void prefetch(QStringView id) const;

    // The slot of the id; nullptr when none.
    template <typename IdOf> const ProductCode *find(QStringView id, IdOf idOf) const
    {
        if (m_slots.empty())
            return nullptr;
        const uint32_t hash = hashOf(id);
        const Slot &s = m_slots[probe(id, hash, idOf)];
        return s.code >= 0 ? &s.code : nullptr;
    }
    // Enters the id with its slot; false (and nothing changed) when the id
    // is there already.
    template <typename IdOf> bool insert(QStringView id, ProductCode code, IdOf idOf)
    {
        if (roomFor(size_t(m_count) + 1) > m_slots.size())
            grow(std::max(roomFor(size_t(m_count) + 1), m_slots.size() * 2));
        const uint32_t hash = hashOf(id);
        Slot &s = m_slots[probe(id, hash, idOf)];
        if (s.code >= 0)
            return false;
        s = Slot{code, hash};
        ++m_count;
        return true;
    }
    // Takes the id out; false when it was not there.
    template <typename IdOf> bool erase(QStringView id, IdOf idOf)
    {
        if (m_slots.empty())
            return false;
        const size_t at = probe(id, hashOf(id), idOf);
        if (m_slots[at].code < 0)
            return false;
        eraseAt(at);
        return true;
    }

private:
    struct Slot
    {
        ProductCode code = -1; // -1: empty
        uint32_t hash = 0;
    };

    static uint32_t hashOf(QStringView id);
    static size_t roomFor(size_t count);
    static size_t homeOf(uint32_t hash, size_t slotCount) { return size_t((uint64_t(hash) * slotCount) >> 32); }

    // The slot holding the id, or the empty one where it would go.
    template <typename IdOf> size_t probe(QStringView id, uint32_t hash, IdOf idOf) const
    {
        const size_t n = m_slots.size();
        for (size_t i = homeOf(hash, n);; i = i + 1 == n ? 0 : i + 1) {
            const Slot &s = m_slots[i];
            if (s.code < 0 || (s.hash == hash && idOf(s.code) == id))
                return i;
        }
    }
    void grow(size_t slotCount);
    void eraseAt(size_t at);

    std::vector<Slot, LargePagesAllocator<Slot>> m_slots;
    qsizetype m_count = 0;
};

} // namespace tandivo::catalog
