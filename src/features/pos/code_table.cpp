#include "features/pos/code_table.h"

namespace tandivo::pos {

namespace {

char16_t lowerAscii(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

bool isAscii(QStringView s)
{
    for (QChar c : s) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// FNV-1a over the lower-cased code units. For text that is already lower
// case the lowering changes nothing, so stored keys and ASCII look-ups hash
// alike.
uint32_t hashOf(QStringView s)
{
    uint64_t h = 0xcbf29ce484222325ull;
    for (QChar c : s)
        h = (h ^ lowerAscii(c.unicode())) * 0x100000001b3ull;
    return uint32_t(h ^ (h >> 32));
}

// Whether the candidate, lower-cased as ASCII, equals the normalized key.
bool sameCode(QStringView candidate, const QString &key)
{
    if (candidate.size() != key.size())
        return false;
    const QChar *k = key.constData();
    for (qsizetype i = 0; i < candidate.size(); ++i) {
        if (lowerAscii(candidate[i].unicode()) != k[i].unicode())
            return false;
    }
    return true;
}

} // namespace

QString CodeTable::normalized(QStringView code)
{
    return code.trimmed().toString().toLower();
}

void CodeTable::reserve(qsizetype count)
{
    m_items.reserve(size_t(count));
    size_t wanted = 16;
    while (wanted < size_t(count) * 2)
        wanted *= 2;
    if (wanted > m_slots.size())
        grow(wanted);
}

size_t CodeTable::probe(QStringView key, uint32_t hash) const
{
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot &s = m_slots[i];
        if (s.item < 0 || (s.hash == hash && sameCode(key, m_items[size_t(s.item)].key)))
            return i;
    }
}

void CodeTable::grow(size_t slotCount)
{
    m_slots.assign(slotCount, Slot{});
    const size_t mask = slotCount - 1;
    for (size_t n = 0; n < m_items.size(); ++n) {
        const uint32_t h = hashOf(m_items[n].key);
        size_t i = h & mask;
        while (m_slots[i].item >= 0)
            i = (i + 1) & mask;
        m_slots[i] = {h, int32_t(n)};
    }
}

bool CodeTable::add(const QString &code, CodePosition position)
{
    const QStringView trimmed = QStringView(code).trimmed();
    if (trimmed.isEmpty())
        return false;
    // Most codes are stored already trimmed and in small letters: share them.
    QString key = trimmed.size() == code.size() ? code.toLower() : trimmed.toString().toLower();
    if ((m_items.size() + 1) * 2 > m_slots.size())
        grow(m_slots.empty() ? 16 : m_slots.size() * 2);
    const uint32_t h = hashOf(key);
    const size_t at = probe(key, h);
    if (m_slots[at].item >= 0)
        return false;
    m_slots[at] = {h, int32_t(m_items.size())};
    m_items.push_back({std::move(key), position});
    return true;
}

const CodePosition *CodeTable::find(QStringView code) const
{
    if (m_items.empty())
        return nullptr;
    QStringView key = code.trimmed();
    if (key.isEmpty())
        return nullptr;
    QString lowered; // only for text beyond ASCII, whose lower case may differ in length
    if (!isAscii(key)) {
        lowered = key.toString().toLower();
        key = lowered;
    }
    const Slot &s = m_slots[probe(key, hashOf(key))];
    return s.item >= 0 ? &m_items[size_t(s.item)].position : nullptr;
}

} // namespace tandivo::pos
