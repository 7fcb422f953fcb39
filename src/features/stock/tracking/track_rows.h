#pragma once

// How a serial or a batch reads as a painted row: a glyph in the row's tone
// and a bold title; under it a serial's status in the tone (semi-bold, over
// its sale when sold) or a batch's expiry in the tone. Worked out whole off
// the interface thread (a search may answer thousands) and shown by a
// ui::RowTextsModel.
//
//     QCoro::Task<QList<ui::RowTexts>> making = runOffThread([records] { return serialRowTexts(records); });
//     model->setRecords(co_await std::move(making));

#include "services/stock/tracking.h"
#include "shared/icons.h"
#include "shared/ui/row_delegate.h"
#include "shared/ui/row_texts.h"

namespace tandivo::stock {

// Icons of the font that only these rows use (code points of the icon font).
inline constexpr Glyph kShieldTick = Glyph(0xe8e8);  // verified user
inline constexpr Glyph kShieldCross = Glyph(0xf012); // a shield struck out
inline constexpr Glyph kUndo = Glyph(0xe166);
inline constexpr Glyph kDanger = Glyph(0xe9f3);

// The rows' look: two lines in 58 pixels, a third adds its own.
inline constexpr ui::RowLook kTrackRows{.height = 58};

ui::ColorRole toneColor(TrackTone tone);
Glyph trackGlyph(TrackIcon icon);

QList<ui::RowTexts> serialRowTexts(const QList<SerialRecord> &records);
QList<ui::RowTexts> batchRowTexts(const QList<BatchRecord> &batches, const QDateTime &now);

} // namespace tandivo::stock
