#include "services/devices/scan_buffer.h"

namespace tandivo::devices {

bool ScanBuffer::breaksBurst(qint64 atMs) const
{
    // A time before the last key's can only come from a clock that wrapped or
    // was set back; the gap is then unknown, so the burst does not go on.
    return m_lastMs && (atMs - *m_lastMs > m_maxGapMs || atMs < *m_lastMs);
}

bool ScanBuffer::addCharacter(const QString &character, qint64 atMs)
{
    if (!m_lastMs) {
        m_burst = character;
        m_lastMs = atMs;
        return true;
    }
    const qint64 gap = atMs - *m_lastMs;
    m_lastMs = atMs;
    if (gap >= 0 && gap <= m_maxGapMs) {
        m_burst += character;
        ++m_fastGaps;
        return true;
    }
    if (gap > m_maxGapMs && gap <= 2 * m_maxGapMs) {
        m_beforeStall += m_burst; // a stall: kept aside, judged at the Enter
        ++m_stalls;
    } else {
        m_beforeStall.clear();
        m_stalls = 0;
        m_fastGaps = 0;
    }
    m_burst = character;
    return false;
}

void ScanBuffer::reset()
{
    m_burst.clear();
    m_beforeStall.clear();
    m_stalls = 0;
    m_fastGaps = 0;
    m_lastMs.reset();
}

std::optional<QString> ScanBuffer::complete(qint64 atMs, const QString &prefix, const QString &suffix)
{
    const bool stale = breaksBurst(atMs);
    const QString raw = m_beforeStall + m_burst;
    const int stalls = m_stalls;
    const int fastGaps = m_fastGaps;
    reset();
    if (stale)
        return std::nullopt;
    QString code = strip(raw, prefix, suffix);
    if (code.size() < (stalls > 0 ? kMinStalledLength : kMinLength))
        return std::nullopt;
    if (fastGaps < kFastGapsPerStall * stalls)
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

} // namespace tandivo::devices
