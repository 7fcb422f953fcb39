#include "features/accounting/chart/chart_row_delegate.h"

#include "features/accounting/chart/chart_model.h"

#include "shared/icons.h"
#include "shared/ui/row_paint.h"
#include "shared/ui/theme.h"

#include <QPainter>

namespace tandivo::accounting {

namespace {

constexpr int kCodeColumn = 64;

} // namespace

QSize ChartRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return {option.rect.width(), index.data(ChartModel::headerRole).toBool() ? headerHeight : rowHeight};
}

void ChartRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    painter->save();
    const QRect r = option.rect.adjusted(16, 0, -16, 0);
    if (index.data(ChartModel::headerRole).toBool()) {
        painter->fillRect(option.rect, ui::color(ui::ColorRole::surface));
        painter->setFont(ui::font(ui::TextRole::caption, ui::Emphasis::strong));
        painter->setPen(ui::color(ui::ColorRole::primary));
        painter->drawText(r.adjusted(0, 8, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
        painter->restore();
        return;
    }
    ui::paintRowBackground(painter, option);
    const QFont codeFont = ui::font(ui::TextRole::body, ui::Emphasis::strong);
    painter->setFont(codeFont);
    painter->setPen(ui::color(ui::ColorRole::onSurface));
    const QString code = index.data(ChartModel::codeRole).toString();
    painter->drawText(QRect(r.left(), r.top(), kCodeColumn - 8, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(codeFont).elidedText(code, Qt::ElideRight, kCodeColumn - 8));
    const bool editable = index.data(ChartModel::editableRole).toBool();
    const int textLeft = r.left() + kCodeColumn;
    const int textWidth = r.right() - textLeft - (editable ? 36 : 0);
    const QFont nameFont = ui::font(ui::TextRole::rowTitle);
    painter->setFont(nameFont);
    painter->drawText(QRect(textLeft, r.top() + 4, textWidth, r.height() / 2 - 2),
                      Qt::AlignLeft | Qt::AlignBottom,
                      QFontMetrics(nameFont).elidedText(index.data().toString(), Qt::ElideRight, textWidth));
    const QFont typeFont = ui::font(ui::TextRole::caption);
    painter->setFont(typeFont);
    painter->setPen(ui::color(ui::ColorRole::mutedText));
    painter->drawText(QRect(textLeft, r.center().y() + 2, textWidth, r.height() / 2 - 6),
                      Qt::AlignLeft | Qt::AlignTop,
                      QFontMetrics(typeFont).elidedText(index.data(ChartModel::typeRole).toString(),
                                                        Qt::ElideRight, textWidth));
    if (editable)
        icons::paint(painter, QRectF(r.right() - 24, r.center().y() - 12, 24, 24), Glyph::edit, 20,
                     ui::color(ui::ColorRole::mutedText));
    painter->restore();
}

} // namespace tandivo::accounting
