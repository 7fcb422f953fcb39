#pragma once

// A painted row of the serial and batch lists: a glyph in the row's tone, a
// bold title and up to two lines below it (the first in the tone, semi-bold,
// for a serial's status; the batch's subtitle in the tone).
//
//     item->setData(int(trackGlyph(row.icon)), TrackRowDelegate::glyphRole);
//     item->setData(int(ui::ColorRole::success), TrackRowDelegate::toneRole);
//     item->setData(status, TrackRowDelegate::firstLineRole);

#include "services/stock/tracking.h"
#include "shared/icons.h"
#include "shared/ui/theme.h"

#include <QStyledItemDelegate>

namespace tandivo::stock {

class TrackRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int glyphRole = Qt::UserRole + 1;
    static constexpr int toneRole = Qt::UserRole + 2;
    static constexpr int firstLineRole = Qt::UserRole + 3;
    static constexpr int secondLineRole = Qt::UserRole + 4;

    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// Icons of the font that only these rows use (code points of the icon font).
inline constexpr Glyph kShieldTick = Glyph(0xe8e8); // verified user
inline constexpr Glyph kShieldCross = Glyph(0xf012); // a shield struck out
inline constexpr Glyph kUndo = Glyph(0xe166);
inline constexpr Glyph kDanger = Glyph(0xe9f3);

ui::ColorRole toneColor(TrackTone tone);
Glyph trackGlyph(TrackIcon icon);

} // namespace tandivo::stock
