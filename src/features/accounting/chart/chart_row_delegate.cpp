/*
 * Paints one cell of the chart at a time, fetching the line from the record model by row rather
 * than through the index's roles. A heading is drawn alone and ends the paint. For an account,
 * column 0 has the code, and the other column has the name, the type and the edit mark. Every path
 * that saves the painter restores it before it returns.
 */
#include "features/accounting/chart/chart_row_delegate.h"

#include "shared/icons.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/row_paint.h"
#include "shared/ui/theme.h"

#include <QPainter>

namespace tandivo::accounting {

ChartRowDelegate::ChartRowDelegate(const ui::RecordListView *list, const ui::RecordModel<ChartLine> *model,
                                   QObject *parent)
    : QStyledItemDelegate(parent), m_list(list), m_model(model)
{}

void ChartRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    // The view's row is turned into the model's row before the lookup. A row outside the records
    // paints nothing, and this check comes before save(), so there is no state to restore.
    const int row = m_list->sourceRow(index.row());
    if (row < 0 || row >= m_model->records().size())
        return;
    const ChartLine &line = m_model->at(row);
    painter->save();
    if (line.isHeading()) {
        // The heading spans the row.
        const QRect r = option.rect.adjusted(16, 8, -16, 0);
        painter->fillRect(option.rect, ui::color(ui::ColorRole::surface));
        painter->setFont(ui::font(ui::TextRole::caption, ui::Emphasis::strong));
        painter->setPen(ui::color(ui::ColorRole::primary));
        painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, line.heading);
        painter->restore();
        return;
    }
    // A table hovers one cell at a time: only the chosen row is tinted, whole.
    QStyleOptionViewItem plain(option);
    plain.state &= ~QStyle::State_MouseOver;
    ui::paintRowBackground(painter, plain);
    if (index.column() == 0) {
        const QRect r = option.rect.adjusted(16, 0, -8, 0);
        const QFont codeFont = ui::font(ui::TextRole::body, ui::Emphasis::strong);
        painter->setFont(codeFont);
        painter->setPen(ui::color(ui::ColorRole::onSurface));
        painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(codeFont).elidedText(line.account.code, Qt::ElideRight, r.width()));
        painter->restore();
        return;
    }
    const QRect r = option.rect.adjusted(0, 0, -16, 0);
    // An editable line gives up 36 pixels at its end: 24 for the mark and the rest as a gap. In a
    // cell 300 wide, r is 284 wide and the text gets 248.
    const int textWidth = r.width() - (line.editable ? 36 : 0);
    const QFont nameFont = ui::font(ui::TextRole::rowTitle);
    painter->setFont(nameFont);
    painter->setPen(ui::color(ui::ColorRole::onSurface));
    // The name sits at the bottom of the upper half and the type at the top of the lower half, so
    // the two stay close whatever their font heights. In a row of 48 the name's band starts at 4
    // and is 22 high, and the type's starts at 25 and is 18 high.
    painter->drawText(QRect(r.left(), r.top() + 4, textWidth, r.height() / 2 - 2),
                      Qt::AlignLeft | Qt::AlignBottom,
                      QFontMetrics(nameFont).elidedText(line.account.name, Qt::ElideRight, textWidth));
    const QFont typeFont = ui::font(ui::TextRole::caption);
    painter->setFont(typeFont);
    painter->setPen(ui::color(ui::ColorRole::mutedText));
    painter->drawText(QRect(r.left(), r.center().y() + 2, textWidth, r.height() / 2 - 6),
                      Qt::AlignLeft | Qt::AlignTop,
                      QFontMetrics(typeFont).elidedText(line.account.type, Qt::ElideRight, textWidth));
    if (line.editable)
        icons::paint(painter, QRectF(r.right() - 24, r.center().y() - 12, 24, 24), Glyph::edit, 20,
                     ui::color(ui::ColorRole::mutedText));
    painter->restore();
}

} // namespace tandivo::accounting
