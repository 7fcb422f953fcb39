#pragma once

// How the accounting screen reads and writes the service's figures:
//
//     ledgerNumber(member(o, "amount"))       // 12.5 for 12.5 or "12.5"; 0 for "1,250", "", missing
//     ledgerMoney(u"GHS"_s, -1234.5)          // "GHS -1,234.50"
//     plainAmount(-1234.5)                    // "-1,234.50"
//     listDay(u"2026-03-05T23:30:00.000Z"_s)  // "05/03/26": a zone's moment by its UTC day,
//                                             // a text without one by the day it names

#include <boost/json/value.hpp>

#include <QDate>
#include <QString>

#include <optional>

namespace tandivo::accounting {

// A JSON number as it is; any other value read as decimal text; what does not
// read (missing, empty text, text with thousands separators) is 0.
double ledgerNumber(const boost::json::value *value);

// The currency code, a space and the amount as "#,##0.00", a minus sign before
// the digits of a negative amount.
QString ledgerMoney(const QString &currency, double amount);
// The same without the code.
QString plainAmount(double amount);

// The day of an ISO 8601 date or date-time text, written "dd/MM/yy"
// ("d MMM yyyy" for longDayOf), with no change of zone: a text with a zone
// by its day in UTC, one without by the day it names. Empty for text that
// names no day.
QString listDay(const QString &isoText);
std::optional<QDate> ledgerDayNamed(const QString &isoText);
// A day as "dd/MM/yy".
QString listDayText(const QDate &day);
QString longDayOf(const QString &isoText);

} // namespace tandivo::accounting
