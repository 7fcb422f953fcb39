#include "services/catalog/code_table.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tandivo::catalog {

namespace {

// At most this share of the slots is used (linear probing stays short).
constexpr size_t loadNumerator = 3;
constexpr size_t loadDenominator = 4;

// Codes are read four UTF-16 units (one 64-bit word) at a time.
constexpr uint64_t lanes(uint16_t v)
{
    return v * 0x0001000100010001ull;
}
constexpr uint64_t beyondAscii = lanes(0xFF80);

// 'A' to 'Z' in a word of ASCII units, lowered: where a unit is at least 'A'
// and not past 'Z', bit 5 is set.
uint64_t lowerAsciiWord(uint64_t w)
{
    const uint64_t atLeastA = w + lanes(0x80 - 'A');
    const uint64_t pastZ = w + lanes(0x80 - 'Z' - 1);
    return w | ((atLeastA & ~pastZ & lanes(0x80)) >> 2);
}

// A word in the form codes are compared in. A word beyond ASCII is taken as
// it is: such codes are lowered in full before they get here.
uint64_t foldedWord(uint64_t w)
{
    return (w & beyondAscii) ? w : lowerAsciiWord(w);
}

// The i-th word of n units, the last one padded with zeros. Fixed-size
// copies only: they compile to plain loads, where a copy of a varying size
// would call memcpy for every word.
uint64_t wordAt(const QChar *p, qsizetype n, qsizetype i)
{
    const char *at = reinterpret_cast<const char *>(p + i * 4);
    uint64_t w = 0;
    switch (n - i * 4) {
    case 1: {
        uint16_t a;
        std::memcpy(&a, at, 2);
        return a;
    }
    case 2: {
        uint32_t a;
        std::memcpy(&a, at, 4);
        return a;
    }
    case 3: {
        uint32_t a;
        uint16_t b;
        std::memcpy(&a, at, 4);
        std::memcpy(&b, at + 4, 2);
        return a | (uint64_t(b) << 32);
    }
    default:
        std::memcpy(&w, at, 8);
        return w;
    }
}

struct Hashed
{
    uint32_t hash;
    bool ascii;
};

Hashed hashOf(QStringView s)
{
    const QChar *p = s.data();
    const qsizetype n = s.size();
    uint64_t h = 0x9E3779B97F4A7C15ull ^ uint64_t(n);
    uint64_t seen = 0;
    for (qsizetype i = 0; i * 4 < n; ++i) {
        const uint64_t w = wordAt(p, n, i);
        seen |= w;
        h = (h ^ foldedWord(w)) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    h *= 0xC4CEB9FE1A85EC53ull;
    return {uint32_t(h ^ (h >> 29)), (seen & beyondAscii) == 0};
}

bool sameCode(QStringView a, const QChar *b)
{
    const qsizetype n = a.size();
    for (qsizetype i = 0; i * 4 < n; ++i) {
        if (foldedWord(wordAt(a.data(), n, i)) != foldedWord(wordAt(b, n, i)))
            return false;
    }
    return true;
}

// Codes come trimmed nearly always: look at the ends before calling into Qt.
QStringView trimmedCode(QStringView s)
{
    const auto plain = [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x80; };
    if (s.isEmpty() || (plain(s.front()) && plain(s.back())))
        return s;
    return s.trimmed();
}

size_t slotsFor(size_t count)
{
    return std::max<size_t>(16, count * loadDenominator / loadNumerator + 1);
}

// The first slot of a hash: the hash scaled to the table, so that any size
// of table will do (a power of two would waste up to half of a large one).
size_t homeOf(uint32_t hash, size_t slotCount)
{
    return size_t((uint64_t(hash) * slotCount) >> 32);
}

// The low bits: homeOf uses the high ones.
uint16_t tagOf(uint32_t hash)
{
    return uint16_t(hash);
}

constexpr qsizetype longCode = 0xFFFF;

} // namespace

template <typename Payload> void CodeTable<Payload>::reserve(qsizetype count)
{
    const size_t wanted = slotsFor(size_t(count));
    if (wanted > m_slots.size())
        grow(wanted);
}

template <typename Payload> size_t CodeTable<Payload>::probe(QStringView key, uint32_t hash) const
{
    const size_t n = m_slots.size();
    for (size_t i = homeOf(hash, n);; i = i + 1 == n ? 0 : i + 1) {
        const Slot &s = m_slots[i];
        if (!s.key ||
            (s.tag == tagOf(hash) && s.size == key.size() && (s.key == key.data() || sameCode(key, s.key))))
            return i;
    }
}

template <typename Payload> void CodeTable<Payload>::grow(size_t slotCount)
{
    auto old = std::exchange(m_slots, decltype(m_slots)(slotCount));
    for (const Slot &s : old) {
        if (!s.key)
            continue;
        size_t i = homeOf(hashOf(QStringView(s.key, s.size)).hash, slotCount);
        while (m_slots[i].key)
            i = i + 1 == slotCount ? 0 : i + 1;
        m_slots[i] = s;
    }
}

template <typename Payload> Payload *CodeTable<Payload>::entryFor(QStringView code, bool *added)
{
    if (added)
        *added = false;
    if (trimmedCode(code).isEmpty())
        return nullptr;
    QString lowered;
    const Key key = keyOf(code, lowered);
    if (key.text.size() >= longCode)
        return longEntryFor(key.text, added);
    if (slotsFor(size_t(m_count) + 1) > m_slots.size())
        grow(std::max(slotsFor(size_t(m_count) + 1), m_slots.size() * 2));
    Slot &s = m_slots[probe(key.text, key.hash)];
    if (!s.key) {
        s.key = key.text.data();
        s.size = uint16_t(key.text.size());
        s.tag = tagOf(key.hash);
        if (!lowered.isNull()) // the slot views the lowered copy (a move keeps its text in place)
            m_lowered.push_back(std::move(lowered));
        ++m_count;
        if (added)
            *added = true;
    }
    return &s.payload;
}

template <typename Payload> void CodeTable<Payload>::prefetch(QStringView code) const
{
    const QStringView key = trimmedCode(code);
    if (key.isEmpty() || m_slots.empty())
        return;
    // A code beyond ASCII is hashed in lower case: not worth lowering twice.
    if (const Hashed h = hashOf(key); h.ascii)
        __builtin_prefetch(&m_slots[homeOf(h.hash, m_slots.size())]);
}

template <typename Payload>
typename CodeTable<Payload>::Key CodeTable<Payload>::keyOf(QStringView code, QString &lowered)
{
    QStringView key = trimmedCode(code);
    Hashed h = hashOf(key);
    if (!h.ascii) { // lower case may change the length: lower it in full
        lowered = key.toString().toLower();
        key = lowered;
        h = hashOf(key);
    }
    return {key, h.hash};
}

template <typename Payload> const Payload *CodeTable<Payload>::find(QStringView code) const
{
    if (trimmedCode(code).isEmpty())
        return nullptr;
    QString lowered;
    const Key key = keyOf(code, lowered);
    if (key.text.size() >= longCode)
        return findLong(key.text);
    if (m_slots.empty())
        return nullptr;
    const Slot &s = m_slots[probe(key.text, key.hash)];
    return s.key ? &s.payload : nullptr;
}

template <typename Payload> bool CodeTable<Payload>::erase(QStringView code)
{
    if (trimmedCode(code).isEmpty())
        return false;
    QString lowered;
    const Key key = keyOf(code, lowered);
    if (key.text.size() >= longCode) {
        const auto it = std::find_if(m_long.begin(), m_long.end(), [&](const LongCode &c) {
            return c.key.size() == key.text.size() && sameCode(key.text, c.key.constData());
        });
        if (it == m_long.end())
            return false;
        m_long.erase(it);
        --m_count;
        return true;
    }
    if (m_slots.empty())
        return false;
    const size_t n = m_slots.size();
    const auto next = [n](size_t i) { return i + 1 == n ? 0 : i + 1; };
    size_t hole = probe(key.text, key.hash);
    if (!m_slots[hole].key)
        return false;
    // Linear probing without tombstones: pull back every later slot of the
    // run whose home does not lie between the hole and itself.
    for (size_t j = next(hole); m_slots[j].key; j = next(j)) {
        const Slot &s = m_slots[j];
        const size_t home = homeOf(hashOf(QStringView(s.key, s.size)).hash, n);
        const bool stays = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
        if (!stays) {
            m_slots[hole] = s;
            hole = j;
        }
    }
    m_slots[hole] = Slot{};
    --m_count;
    return true;
}

template <typename Payload> Payload *CodeTable<Payload>::longEntryFor(QStringView key, bool *added)
{
    if (const Payload *found = findLong(key))
        return const_cast<Payload *>(found);
    m_long.push_back({key.toString().toLower(), Payload{}});
    ++m_count;
    if (added)
        *added = true;
    return &m_long.back().payload;
}

template <typename Payload> const Payload *CodeTable<Payload>::findLong(QStringView key) const
{
    for (const LongCode &c : m_long) {
        if (c.key.size() == key.size() && sameCode(key, c.key.constData()))
            return &c.payload;
    }
    return nullptr;
}

template class CodeTable<ProductCode>;

} // namespace tandivo::catalog
