#include "services/catalog/id_table.h"

#include <cstring>
#include <utility>

namespace tandivo::catalog {

uint32_t IdTable::hashOf(QStringView id)
{
    // Four UTF-16 units (one 64-bit word) at a time; the last word padded with zeros.
    const auto *p = reinterpret_cast<const char *>(id.data());
    const auto n = size_t(id.size()) * 2;
    uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    if (i < n) {
        uint64_t w = 0;
        std::memcpy(&w, p + i, n - i);
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    h *= 0xC4CEB9FE1A85EC53ull;
    return uint32_t(h ^ (h >> 29));
}

// At most three quarters of the slots are used (linear probing stays short).
size_t IdTable::roomFor(size_t count)
{
    return std::max<size_t>(16, count * 4 / 3 + 1);
}

void IdTable::reserve(qsizetype count)
{
    const size_t wanted = roomFor(size_t(count));
    if (wanted > m_slots.size())
        grow(wanted);
}

void IdTable::prefetch(QStringView id) const
{
    if (!m_slots.empty())
        __builtin_prefetch(&m_slots[homeOf(hashOf(id), m_slots.size())]);
}

void IdTable::grow(size_t slotCount)
{
    auto old = std::exchange(m_slots, decltype(m_slots)(slotCount));
    for (const Slot &s : old) {
        if (s.code < 0)
            continue;
        size_t i = homeOf(s.hash, slotCount);
        while (m_slots[i].code >= 0)
            i = i + 1 == slotCount ? 0 : i + 1;
        m_slots[i] = s;
    }
}

void IdTable::eraseAt(size_t hole)
{
    // Linear probing without tombstones: pull back every later slot of the
    // run whose home does not lie between the hole and itself.
    const size_t n = m_slots.size();
    const auto next = [n](size_t i) { return i + 1 == n ? 0 : i + 1; };
    for (size_t j = next(hole); m_slots[j].code >= 0; j = next(j)) {
        const size_t home = homeOf(m_slots[j].hash, n);
        const bool stays = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
        if (!stays) {
            m_slots[hole] = m_slots[j];
            hole = j;
        }
    }
    m_slots[hole] = Slot{};
    --m_count;
}

} // namespace tandivo::catalog
