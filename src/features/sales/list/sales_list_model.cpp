/*
 * Turns sales documents into table cells: the texts come from the column definitions, while
 * colours and fonts are decided per cell in data(). The status is first reduced to a RowMark, and
 * the mark together with the column selects the styling. Roles other than foreground, background
 * and font go to the base model, which works from the columns given at construction.
 */
#include "features/sales/list/sales_list_model.h"

#include "features/sales/list/sales_list_rules.h"

#include "shared/ui/theme.h"

#include <QFont>

namespace tandivo::sales {

namespace {

// The order must match SalesListModel::Column, since data() compares column indexes with that
// enum.
QList<ui::Column<SalesOrder>> listColumns()
{
    return {
        {.title = QObject::tr("Number"), .text = [](const SalesOrder &o) { return o.orderNo; }},
        {.title = QString(), .text = [](const SalesOrder &o) { return badgeText(o.status); }},
        {.title = QObject::tr("Customer"), .text = [](const SalesOrder &o) { return rowDetails(o); }},
        {.title = QObject::tr("Amount"),
         .text = [](const SalesOrder &o) { return listAmount(o.total); },
         .sortKey = [](const SalesOrder &o) { return QVariant(o.total); },
         .alignment = Qt::AlignRight | Qt::AlignVCenter},
    };
}

} // namespace

SalesListModel::SalesListModel(QObject *parent) : ui::RecordModel<SalesOrder>(listColumns(), parent) {}

QVariant SalesListModel::data(const QModelIndex &index, int role) const
{
    // An invalid index also goes to the base, so at() below is reached only with a real row.
    if (!index.isValid() ||
        (role != Qt::ForegroundRole && role != Qt::FontRole && role != Qt::BackgroundRole))
        return ui::RecordModel<SalesOrder>::data(index, role);
    const RowMark mark = rowMark(at(index.row()).status);
    const int column = index.column();
    switch (role) {
    case Qt::ForegroundRole:
        if (mark == RowMark::closed)
            return ui::color(ui::ColorRole::mutedText);
        // In a refunded row the customer and time keep the normal text colour; a closed row is
        // muted in every column. An empty QVariant leaves the view's default.
        if (mark == RowMark::refunded && column != details)
            return ui::color(ui::ColorRole::error);
        return {};
    case Qt::BackgroundRole:
        // Only the badge cell is filled, and a plain row has no badge to fill.
        if (column != badge || mark == RowMark::plain)
            return {};
        return ui::color(mark == RowMark::closed ? ui::ColorRole::surfaceVariant
                                                 : ui::ColorRole::errorContainer);
    case Qt::FontRole: {
        if (column == badge && mark != RowMark::plain) {
            return ui::font(ui::TextRole::caption, ui::Emphasis::strong);
        }
        if (column == amount && mark == RowMark::closed) {
            QFont f;
            f.setStrikeOut(true);
            return f;
        }
        return {};
    }
    default:
        return {};
    }
}

} // namespace tandivo::sales
