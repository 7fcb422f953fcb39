#pragma once

// The expenses of a period as a record list: the description (or the
// account), the date, account and how it was paid, and the amount in red.
// Rows open nothing.

#include "services/accounting/expense_records.h"
#include "shared/ui/record_model.h"

namespace tandivo::accounting {

QList<ui::Column<Expense>> expenseColumns();

} // namespace tandivo::accounting
