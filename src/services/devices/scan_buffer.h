#pragma once

#include <QString>

#include <optional>

namespace tandivo::devices {

// Tells a scanner's burst of keys from typing: keys at most `maxGap` apart
// form one burst, and an Enter within `maxGap` of the last key completes it.
// Times are milliseconds on any one clock; the gap is measured between keys,
// never waited for.
//
// A loaded machine can hold a scanner's keys back for a moment: a gap of up
// to twice `maxGap` between two keys (a stall) does not throw away what came
// before it, but a burst with stalls counts as a scan only when it is long
// (kMinStalledLength) and mostly fast (kFastGapsPerStall fast gaps for each
// stall), which a person typing never is.
class ScanBuffer
{
public:
    static constexpr qint64 kMaxGapMs = 50;
    static constexpr int kMinLength = 4;
    static constexpr int kMinStalledLength = 8;
    static constexpr int kFastGapsPerStall = 3;

    explicit ScanBuffer(qint64 maxGapMs = kMaxGapMs) : m_maxGapMs(maxGapMs) {}

    // Appends the character; when more than maxGap passed since the last key
    // (or the time went back) the burst starts afresh with it, though after a
    // stall what came before is kept aside (stalled()). True when it
    // continued the burst.
    bool addCharacter(const QString &character, qint64 atMs);
    // The burst went on after a stall: the keys before it may still be part of a scan.
    bool stalled() const { return m_stalls > 0; }

    // Empties the burst and forgets the last key's time.
    void reset();

    // The code of the burst, stripped, when the Enter at `atMs` came within
    // maxGap of the last key and the code has at least kMinLength characters
    // (after a stall: the keys before it included, kMinStalledLength and
    // mostly fast); else none. Always leaves the buffer reset.
    std::optional<QString> complete(qint64 atMs, const QString &prefix, const QString &suffix);

    // Trims the burst, removes the prefix once from the start and the suffix
    // once from the end (each only when present and not empty), trims again.
    static QString strip(const QString &raw, const QString &prefix, const QString &suffix);

    // The keys since the last gap longer than maxGap.
    const QString &burst() const { return m_burst; }

private:
    bool breaksBurst(qint64 atMs) const;

    qint64 m_maxGapMs;
    QString m_burst;
    QString m_beforeStall; // the keys before the last stall
    int m_stalls = 0;
    int m_fastGaps = 0;
    std::optional<qint64> m_lastMs;
};

} // namespace tandivo::devices
