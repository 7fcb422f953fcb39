#pragma once

// How the reports write their cells: the formats every report builder
// shares, each giving the text and keeping the number it was made from.
// Numbers by pattern, independent of the machine's locale ("," groups
// thousands, "." marks decimals), halves away from zero.
//
//     wholeMoney(u"GHS", 1234.4)   -> "GHS 1,234"
//     money2(u"GHS", -1234.4)      -> "GHS -1,234.40"
//     plainAmount(1234.4)          -> "1,234.40"
//     wholeQuantity(12.5)          -> "13"
//     percentText(33.44)           -> "33.4%"
//     reportDate(u"2024-03-05")    -> "05/03/2024"

#include "services/reports/analytics_answer.h"
#include "shared/ui/block_data.h"

#include <QString>

#include <optional>

namespace tandivo::reports {

// The currency code, a space, the amount by "#,##0".
QString wholeMoney(const QString &currency, double x);
// The currency code, a space, the amount by "#,##0.00".
QString money2(const QString &currency, double x);
// The amount by "#,##0.00", without currency.
QString plainAmount(double x);
// Rounded to a whole number, without grouping.
QString wholeQuantity(double x);
// With `decimals` decimals and "%" behind.
QString percentText(double x, int decimals = 1);

// A date of the answer "dd/MM/yyyy": a text with a zone (or "Z") gives its
// date in UTC, one without its date as written; a text that is no date
// stays as it is; none gives "—".
QString reportDate(const std::optional<QString> &value);

// A document type in words ("INVOICE" -> "Invoices"); others unchanged.
QString documentTypeWords(const QString &code);
// A payment method in words ("mobile_money" -> "Mobile Money", "" -> "Other");
// others with a capital first letter.
QString paymentMethodWords(const QString &code);

// Cells of the formats above.
ui::BlockCell textCell(QString text);
ui::BlockCell wholeMoneyCell(const QString &currency, double x);
ui::BlockCell money2Cell(const QString &currency, double x);
ui::BlockCell plainAmountCell(double x);
ui::BlockCell wholeQuantityCell(double x);
ui::BlockCell percentCell(double x, int decimals = 1);
ui::BlockCell countCell(const AnswerCount &count);
ui::BlockCell countCell(qsizetype count);

} // namespace tandivo::reports
