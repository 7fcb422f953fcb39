/*
 * Describes each column by small functions that read one Expense, so the list needs no model class
 * of its own for expenses.
 */
#include "features/accounting/expenses/expense_columns.h"

#include <QObject>

namespace tandivo::accounting {

QList<ui::Column<Expense>> expenseColumns()
{
    // The second column shows text but sorts by day number, and an expense without a day sorts as
    // day 0.
    return {{.title = QObject::tr("Expense"), .text = [](const Expense &e) { return e.title; }},
            {.title = QObject::tr("Date · Account · Paid"),
             .text = [](const Expense &e) { return e.subtitle; },
             .sortKey = [](const Expense &e) { return QVariant(e.dayNumber.value_or(0)); }},
            {.title = QObject::tr("Amount"),
             .kind = ui::ColumnKind::money,
             .number = [](const Expense &e) { return e.amount; },
             .tone = [](const Expense &) { return std::optional(ui::ColorRole::error); }}};
}

} // namespace tandivo::accounting
