#pragma once

// The texts of a payment link sent to a customer.

#include <QString>

class QUrl;

namespace tandivo::payments {

// "GHS" and the amount with two decimals, without grouping, whatever the
// business currency ("GHS 1234.50").
QString amountText(double amount);

// "<shop>: please pay GHS 12.50 securely here:", a line break, the address.
QString shareMessage(const QString &shopName, double amount, const QUrl &checkout);

// "Payment link from <shop>".
QString shareSubject(const QString &shopName);

// Two paragraphs: the amount to pay, and one link whose target and text are
// the address, escaped.
QString shareHtml(double amount, const QUrl &checkout);

} // namespace tandivo::payments
