#pragma once

// The rows of the chart of accounts, as records of the kit's list: a heading
// for each group that holds an account ("ASSET" first), then that group's
// accounts in the list's order. An account of no known group is in no row.
//
//     auto *model = new ui::RecordModel<ChartLine>(chartColumns(), list);
//     model->setRecords(chartLines(accounts, isAdmin));

#include "services/accounting/account_record.h"
#include "shared/ui/record_model.h"

#include <QList>

namespace tandivo::accounting {

struct ChartLine
{
    QString heading; // a group's code; empty for an account
    Account account;
    bool editable = false; // a tap opens the account form

    bool isHeading() const { return !heading.isEmpty(); }
};

// `editable`: the user keeps the chart (an administrator); an account
// without an id is never editable, as it cannot be saved back.
QList<ChartLine> chartLines(const QList<Account> &accounts, bool editable);

// "Code" (the group's code on a heading) and "Account" (the name).
QList<ui::Column<ChartLine>> chartColumns();

} // namespace tandivo::accounting
