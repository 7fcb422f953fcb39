/*
 * Derives from a sales document which actions it offers, how its status reads and which payment
 * amounts are acceptable. The central idea is whether a payment is due: balanceOf feeds isUnpaid,
 * takesPayment adds the type and status conditions, and both documentActions and
 * outstandingDocuments build on that. Nothing here keeps state.
 */
#include "features/sales/document/document_actions.h"

#include "features/sales/list/sales_list_rules.h"

#include "core/money.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

namespace tandivo::sales {

namespace {

bool isQuotation(const SalesOrder &order)
{
    return order.type == QLatin1String("QUOTATION");
}

QString trActions(const char *text)
{
    return QCoreApplication::translate("SalesDocument", text);
}

} // namespace

double balanceOf(const SalesOrder &order)
{
    return order.total - order.amountPaid;
}

// A balance of 0.01 is unpaid, while 0.001 leaves a remainder near 0 and is settled, as is a
// negative balance.
bool isUnpaid(double balance)
{
    // A balance that is the tolerance but for binary rounding is settled.
    return balance - kBalanceTolerance > 1e-9;
}

bool takesPayment(const SalesOrder &order)
{
    return !isQuotation(order) && !isClosedStatus(order.status) && isUnpaid(balanceOf(order));
}

DocumentActions documentActions(const SalesOrder &order, bool managerOrAbove)
{
    const bool quotation = isQuotation(order);
    const bool due = takesPayment(order);
    const bool canReceive = due && order.customerId.has_value();
    const QString &s = order.status;
    const bool canCorrect = managerOrAbove && !quotation && !isClosedStatus(s) &&
                            s != QLatin1String("REFUNDED") && s != QLatin1String("PARTLY_REFUNDED");
    DocumentActions a;
    a.convert = quotation;
    a.receivePayment = canReceive;
    // This and print are exact opposites, so one of the two is offered for each document.
    a.printSavePdf = !quotation && !canReceive;
    a.print = quotation || canReceive;
    a.edit = quotation;
    // canCorrect already implies managerOrAbove, so other users get this menu only while a payment
    // is due.
    a.more = due || canCorrect || managerOrAbove;
    a.paymentLink = due;
    a.emailReceipt = due;
    a.cardPayment = due;
    a.correct = canCorrect;
    a.remove = managerOrAbove;
    return a;
}

StatusPill statusPill(const QString &status)
{
    if (status == QLatin1String("DRAFT"))
        return {trActions("Draft"), PillTone::neutral};
    if (status == QLatin1String("PAID"))
        return {trActions("Paid"), PillTone::success};
    if (status == QLatin1String("CONFIRMED"))
        return {trActions("Posted"), PillTone::warning};
    if (status == QLatin1String("PARTIALLY_PAID"))
        return {trActions("Partially Paid"), PillTone::warning};
    if (status == QLatin1String("CANCELLED"))
        return {trActions("Cancelled"), PillTone::warning};
    // An unlisted status is shown as its raw, untranslated code.
    return {status, PillTone::warning};
}

double paymentAmountOf(const QString &text)
{
    bool ok = false;
    const double amount = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(amount))
        return std::numeric_limits<double>::quiet_NaN();
    return roundCents(amount);
}

std::optional<QString> paymentAmountError(const QString &text, double balance, const QString &tooMuch)
{
    const double amount = paymentAmountOf(text);
    // Written as a negation because comparisons with NaN are false, so unreadable text fails here
    // along with zero and negative amounts.
    if (!(amount > 0))
        return trActions("Enter a valid amount");
    // The excess gets the same tolerance as a balance: against 50, an amount of 50.01 is too much
    // and 50 passes.
    if (isUnpaid(amount - balance))
        return tooMuch;
    return std::nullopt;
}

QList<SalesOrder> outstandingDocuments(const QList<SalesOrder> &orders)
{
    QList<SalesOrder> out;
    for (const SalesOrder &o : orders)
        if (takesPayment(o))
            out.push_back(o);
    return out;
}

double outstandingTotal(const QList<SalesOrder> &orders)
{
    double sum = 0;
    // Adds each balance it is given without filtering, so pass the result of outstandingDocuments
    // to leave out closed documents and quotations.
    for (const SalesOrder &o : orders)
        sum += balanceOf(o);
    return sum;
}

} // namespace tandivo::sales
