/*
 * Builds the texts that go out with a payment link. The plain message and the HTML both take the
 * amount from amountText and the address from addressText, so the two forms agree.
 */
#include "services/payments/share_texts.h"

#include "services/payments/checkout_address.h"

#include "core/format.h"

#include <QCoreApplication>
#include <QUrl>

namespace tandivo::payments {

QString amountText(double amount)
{
    return QStringLiteral("GHS ") + format::fixed(amount, 2);
}

QString shareMessage(const QString &shopName, double amount, const QUrl &checkout)
{
    // One arg call with three texts fills the places in a single pass, so a "%2" inside a shop
    // name or a percent-encoded address is not taken for a place.
    return QCoreApplication::translate("PaymentLink", "%1: please pay %2 securely here:\n%3")
        .arg(shopName, amountText(amount), addressText(checkout));
}

QString shareSubject(const QString &shopName)
{
    return QCoreApplication::translate("PaymentLink", "Payment link from %1").arg(shopName);
}

QString shareHtml(double amount, const QUrl &checkout)
{
    // The address is fully percent-encoded already; escaping it as well keeps
    // it inert even if that ever changes.
    const QString address = addressText(checkout).toHtmlEscaped();
    // The amount is filled in before the link is appended, so that arg never scans the address's
    // percent signs.
    return QCoreApplication::translate("PaymentLink", "<p>Please pay <b>%1</b> securely here:</p>")
               .arg(amountText(amount).toHtmlEscaped()) +
           QStringLiteral("<p><a href=\"%1\">%1</a></p>").arg(address);
}

} // namespace tandivo::payments
