/*
 * Builds the common body of the till's choice sheets and paints their rows. A subclass calls
 * either showNone or showRows, then connects to the returned view to learn what was chosen. For
 * painting, the delegate here draws the highlight and hands over to the subclass's paintRow, which
 * can use paintTitles for the two lines of text.
 */
#include "features/pos/sheets/choice_sheet.h"

#include "features/pos/sheets/row_button_view.h"
#include "shared/ui/labels.h"
#include "shared/ui/theme.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tandivo::pos {

void ChoiceSheet::showNone(const QString &text, const QString &objectName)
{
    QLabel *none = ui::label(text, ui::TextRole::body, this, objectName);
    none->setAlignment(Qt::AlignCenter);
    none->setMinimumHeight(120);
    contentLayout()->addWidget(none);
}

RowButtonView *ChoiceSheet::showRows(const QString &heading, const QString &headingName,
                                     const QString &rowsName, QAbstractItemModel *model,
                                     QStyledItemDelegate *delegate)
{
    setHeightFactor(0.6);
    contentLayout()->addWidget(ui::label(heading, ui::TextRole::title, this, headingName));
    auto *rows = new RowButtonView(this);
    rows->setObjectName(rowsName);
    // A view does not take ownership of its model or delegate, so both are made its children and
    // go when it goes. The caller must not delete them or share them with another view.
    model->setParent(rows);
    rows->setModel(model);
    delegate->setParent(rows);
    rows->setItemDelegate(delegate);
    // Has to follow setModel, which resets the current index. An empty model gives an invalid
    // index, so no row is current.
    rows->setCurrentIndex(model->index(0, 0));
    contentLayout()->addWidget(rows, 1);
    // Focus given to the sheet lands on the rows, so the keys work at once.
    setFocusProxy(rows);
    return rows;
}

SheetRowDelegate::SheetRowDelegate(int rowHeight, QObject *parent)
    : QStyledItemDelegate(parent), m_rowHeight(rowHeight)
{}

QSize SheetRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), m_rowHeight};
}

void SheetRowDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The saved state keeps one row's fonts, pens and hints from leaking into the next, whatever
    // paintRow sets.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    if (option.state & (QStyle::State_MouseOver | QStyle::State_HasFocus))
        p->fillRect(option.rect, ui::color(ui::ColorRole::surfaceVariant));
    paintRow(p, option.rect, index);
    p->restore();
}

SheetRowDelegate::Subtitle SheetRowDelegate::paintTitles(QPainter *p, const QRect &row, int left, int width,
                                                         const QString &title, const QString &subtitle,
                                                         int subtitleWidth)
{
    const QFont titleFont = ui::font(ui::TextRole::rowTitle);
    const QFont subtitleFont = ui::font(ui::TextRole::caption);
    const int titleHeight = QFontMetrics(titleFont).height();
    const int subHeight = QFontMetrics(subtitleFont).height();
    // Centres the two lines and the 2 pixel gap as one block. In a row 64 high with lines of 20
    // and 16, the title starts 13 below the row's top and the subtitle at 35, leaving 13
    // underneath.
    const int top = row.top() + (row.height() - titleHeight - subHeight - 2) / 2;
    p->setFont(titleFont);
    p->setPen(ui::color(ui::ColorRole::onSurface));
    p->drawText(QRect(left, top, width, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(titleFont).elidedText(title, Qt::ElideRight, width));
    p->setFont(subtitleFont);
    p->setPen(ui::color(ui::ColorRole::mutedText));
    // The box keeps the full width even when the text is cut shorter, so a caller drawing after
    // the subtitle must measure the returned text. A negative subtitleWidth means `width`; 0
    // counts as given.
    Subtitle drawn{QRect(left, top + titleHeight + 2, width, subHeight),
                   QFontMetrics(subtitleFont)
                       .elidedText(subtitle, Qt::ElideRight, subtitleWidth < 0 ? width : subtitleWidth)};
    p->drawText(drawn.box, Qt::AlignLeft | Qt::AlignVCenter, drawn.text);
    return drawn;
}

} // namespace tandivo::pos
