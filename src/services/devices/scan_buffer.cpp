#include "services/devices/scan_buffer.h"

namespace tandivo::hardware {

bool ScanBuffer::breaksBurst(qint64 atMs) const
{
    // A time before the last key's can only come from a clock that wrapped or
    // was set back; the gap is then unknown, so the burst does not go on.
    return m_lastMs && (atMs - *m_lastMs > m_maxGapMs || atMs < *m_lastMs);
}

bool ScanBuffer::addCharacter(const QString &character, qint64 atMs)
{
    const bool fresh = breaksBurst(atMs);
    if (fresh)
        m_burst.clear();
    m_burst += character;
    m_lastMs = atMs;
    return !fresh;
}

void ScanBuffer::reset()
{
    m_burst.clear();
    m_lastMs.reset();
}

std::optional<QString> ScanBuffer::complete(qint64 atMs, const QString &prefix, const QString &suffix)
{
    const bool stale = breaksBurst(atMs);
    const QString raw = m_burst;
    reset();
    if (stale)
        return std::nullopt;
    QString code = strip(raw, prefix, suffix);
    if (code.size() < kMinLength)
        return std::nullopt;
    return code;
}

QString ScanBuffer::strip(const QString &raw, const QString &prefix, const QString &suffix)
{
    QString s = raw.trimmed();
    if (!prefix.isEmpty() && s.startsWith(prefix))
        s.remove(0, prefix.size());
    if (!suffix.isEmpty() && s.endsWith(suffix))
        s.chop(suffix.size());
    return s.trimmed();
}

} // namespace tandivo::hardware
