#include "data/models/product_text_pool.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tandivo::productText {

namespace {

constexpr size_t maxBytes = 40;
constexpr size_t maxTexts = 8192;
constexpr size_t firstSlots = 256;

// Eight bytes at a time: a catalogue's load looks up a dozen texts per
// product, and a byte-wise hash or a division per look-up showed in its time.
uint64_t hashOf(std::string_view s)
{
    constexpr uint64_t k = 0x9E3779B97F4A7C15ull;
    uint64_t h = s.size() * k;
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        h = (h ^ w) * k;
        h ^= h >> 29;
    }
    // The last bytes by fixed-size loads, which compile to plain moves.
    const unsigned char *p = reinterpret_cast<const unsigned char *>(s.data()) + i;
    const size_t rest = s.size() - i;
    if (rest >= 4) {
        uint32_t a, b;
        std::memcpy(&a, p, 4);
        std::memcpy(&b, p + rest - 4, 4);
        h = (h ^ (uint64_t(a) << 32 | b)) * k;
    } else if (rest > 0) {
        h = (h ^ (uint64_t(p[0]) | uint64_t(p[rest / 2]) << 8 | uint64_t(p[rest - 1]) << 16)) * k;
    }
    return h ^ (h >> 32);
}

// Open addressing over a power-of-two table, at most half full.
class Pool
{
public:
    QString shared(std::string_view utf8)
    {
        if (m_slots.empty())
            m_slots.resize(firstSlots);
        const uint64_t hash = hashOf(utf8);
        size_t at = size_t(hash) & (m_slots.size() - 1);
        for (; !m_slots[at].text.isNull(); at = (at + 1) & (m_slots.size() - 1)) {
            const Slot &s = m_slots[at];
            if (s.hash == hash && s.key == utf8)
                return s.text;
        }
        QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
        // A null text marks an empty slot; the empty text is made afresh each time.
        if (m_count >= maxTexts || text.isNull())
            return text;
        m_slots[at] = Slot{hash, std::string(utf8), text};
        if (++m_count * 2 > m_slots.size())
            grow();
        return text;
    }

private:
    struct Slot
    {
        uint64_t hash = 0;
        std::string key;
        QString text;
    };

    void grow()
    {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        for (Slot &s : old) {
            if (s.text.isNull())
                continue;
            size_t at = size_t(s.hash) & (m_slots.size() - 1);
            while (!m_slots[at].text.isNull())
                at = (at + 1) & (m_slots.size() - 1);
            m_slots[at] = std::move(s);
        }
    }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
};

} // namespace

QString shared(std::string_view utf8)
{
    if (utf8.size() > maxBytes)
        return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    thread_local Pool pool;
    return pool.shared(utf8);
}

} // namespace tandivo::productText
