#pragma once

// Amounts of the payroll answers as they are read: a number as it is, numeric
// text at its value, anything else (missing, null, text that is no number)
// as 0, so that one odd figure never hides a payslip or an employee.
//
//     const double gross = payAmount(json::member(o, "gross"));
//     const double allowances = lineTotal(json::member(o, "allowances"));   // 0 unless a list

#include "core/json.h"

#include <QList>
#include <QString>

namespace tandivo::payroll {

// One allowance or deduction: its name and amount.
struct PayLine
{
    QString name;
    double amount = 0;

    friend bool operator==(const PayLine &, const PayLine &) = default;
};

// The value as an amount; 0 when missing or not a number.
double payAmount(const boost::json::value *v);
// The sum of the "amount" of each element when `v` is a list; otherwise 0.
double lineTotal(const boost::json::value *v);
// The lines of a list ("name" as text, empty when missing; "amount" as
// above); none when `v` is not a list. Elements that are not objects give
// a line without name or amount.
QList<PayLine> payLines(const boost::json::value *v);
// A member's value turned into text: empty when missing or null.
QString shownText(const boost::json::object &o, std::string_view key);

} // namespace tandivo::payroll
