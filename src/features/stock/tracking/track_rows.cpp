/*
 * Turns serial and batch records into painted-row texts. Each builder takes a record's wording
 * from serialRow or batchRow, maps its tone and icon through the two switches, and moves the
 * strings into a result that keeps the input's order. No state is held here.
 */
#include "features/stock/tracking/track_rows.h"

namespace tandivo::stock {

ui::ColorRole toneColor(TrackTone tone)
{
    switch (tone) {
    case TrackTone::valid:
        return ui::ColorRole::success;
    case TrackTone::expired:
        return ui::ColorRole::error;
    case TrackTone::soon:
        return ui::ColorRole::warning;
    case TrackTone::returned:
    case TrackTone::later:
        break;
    }
    // Returned and later are named in the switch rather than left to a default, so a compiler that
    // checks enum switches can point out a tone added later.
    return ui::ColorRole::mutedText;
}

Glyph trackGlyph(TrackIcon icon)
{
    switch (icon) {
    case TrackIcon::undo:
        return kUndo;
    case TrackIcon::shieldTick:
        return kShieldTick;
    case TrackIcon::shieldCross:
        return kShieldCross;
    case TrackIcon::danger:
        return kDanger;
    case TrackIcon::clock:
        break;
    }
    return Glyph::schedule;
}

QList<ui::RowTexts> serialRowTexts(const QList<SerialRecord> &records)
{
    QList<ui::RowTexts> out;
    out.reserve(records.size());
    for (const SerialRecord &r : records) {
        SerialRow row = serialRow(r);
        const ui::ColorRole tone = toneColor(row.tone);
        // Initializers run in the order written: the sale is tested for emptiness before the last
        // one moves it out. An unsold unit gets an empty detail and a plain subtitle.
        out.append({.glyph = trackGlyph(row.icon),
                    .tone = tone,
                    .title = std::move(row.title),
                    .subtitle = std::move(row.status),
                    .subtitleTone = tone,
                    .subtitleStrong = !row.sale.isEmpty(),
                    .detail = std::move(row.sale)});
    }
    return out;
}

// The caller passes now, so one list is judged against one instant.
QList<ui::RowTexts> batchRowTexts(const QList<BatchRecord> &batches, const QDateTime &now)
{
    QList<ui::RowTexts> out;
    out.reserve(batches.size());
    for (const BatchRecord &b : batches) {
        BatchRow row = batchRow(b, now);
        const ui::ColorRole tone = toneColor(row.tone);
        out.append({.glyph = trackGlyph(row.icon),
                    .tone = tone,
                    .title = std::move(row.title),
                    .subtitle = std::move(row.subtitle),
                    .subtitleTone = tone});
    }
    return out;
}

} // namespace tandivo::stock
