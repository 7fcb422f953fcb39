#pragma once

#include <QString>

#include <optional>

namespace tandivo::hardware {

// Tells a scanner's burst of keys from typing: keys at most `maxGap` apart
// form one burst, and an Enter within `maxGap` of the last key completes it.
// Times are milliseconds on any one clock; the gap is measured between keys,
// never waited for.
class ScanBuffer
{
public:
    static constexpr qint64 kMaxGapMs = 50;
    static constexpr int kMinLength = 4;

    explicit ScanBuffer(qint64 maxGapMs = kMaxGapMs) : m_maxGapMs(maxGapMs) {}

    // Appends the character; when more than maxGap passed since the last key
    // (or the time went back) the burst starts afresh with it. True when it
    // continued the burst.
    bool addCharacter(const QString &character, qint64 atMs);

    // Empties the burst and forgets the last key's time.
    void reset();

    // The code of the burst, stripped, when the Enter at `atMs` came within
    // maxGap of the last key and the code has at least kMinLength characters;
    // else none. Always leaves the buffer reset.
    std::optional<QString> complete(qint64 atMs, const QString &prefix, const QString &suffix);

    // Trims the burst, removes the prefix once from the start and the suffix
    // once from the end (each only when present and not empty), trims again.
    static QString strip(const QString &raw, const QString &prefix, const QString &suffix);

    const QString &burst() const { return m_burst; }

private:
    bool breaksBurst(qint64 atMs) const;

    qint64 m_maxGapMs;
    QString m_burst;
    std::optional<qint64> m_lastMs;
};

} // namespace tandivo::hardware
