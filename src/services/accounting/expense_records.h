#pragma once

// Expenses: the rows of "/accounting/expenses" and what the record-expense
// form sends, keys in the service's order:
//
//     {"date": local time without a zone, "accountCode", "amount",
//      "method": "cash" or "bank" (left out on credit), "unpaid", "description",
//      "clientUuid"}

#include "core/json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tandivo::accounting {

struct Expense
{
    QString title;    // the description; the account when it has none; else "Expense"
    QString subtitle; // "dd/MM/yy · account · " and "On credit", the method, or "paid"
    std::optional<qint64> dayNumber; // the day's Julian day, for sorting by date
    double amount = 0;

    static Expense fromJson(const json::bj::object &o);
};

enum class ExpensePay { cash, bank, credit };
// In the form's order, cash first.
const QList<ExpensePay> &expensePays();
// "Paid — Cash", "Paid — Bank / Mobile Money", "On credit (Payable)".
QString expensePayLabel(ExpensePay pay);

struct ExpenseDraft
{
    // When the form opened, or a picked day at 00:00.
    QDateTime date;
    QString accountCode;
    double amount = 0;
    ExpensePay pay = ExpensePay::cash;
    QString description; // as typed
};

// The amount typed: a finite number above 0 with at most two decimals; none otherwise.
std::optional<double> expenseAmount(const QString &typed);

json::bj::object expenseBody(const ExpenseDraft &draft, const QString &clientUuid);
// What makes it another expense (the action key's text).
QString expenseKeyText(const ExpenseDraft &draft);

} // namespace tandivo::accounting
