/*
 * Reads supplier payments out of JSON, sums what one supplier is owed, and produces the rows,
 * checks, request bodies and messages around paying. Bills and payments meet in owedInOneCurrency,
 * whose payable amount and credit are the figures settleProblem checks a typed amount against.
 * After a settlement, settledOf reduces the answer to counts and settleMessage words them. Blank
 * currency codes are resolved to the business's own before codes are compared. The functions share
 * no state, so the caller carries the values from one to the next.
 */
#include "services/purchasing/supplier_payments.h"

#include "core/format.h"
#include "core/json_convert.h"
#include "data/remote/record_list.h"
#include "services/purchasing/payment_methods.h"

#include <QCoreApplication>

#include <cmath>

namespace tandivo::purchasing {

namespace {

namespace bj = boost::json;

QString payText(const char *text)
{
    return QCoreApplication::translate("tandivo::purchasing::SupplierPayments", text);
}

// Half a hundredth, so a tiny remainder from subtracting doubles does not mark a bill as part
// paid, while a payment of 0.01 does.
constexpr double kPartPaidFrom = 0.005;

} // namespace

SupplierPayment SupplierPayment::fromJson(const bj::value &v)
{
    // A value that is not an object becomes a default payment: amount 0, no currency and not a
    // credit.
    const bj::object *o = v.if_object();
    return o ? fromJson(*o) : SupplierPayment{};
}

SupplierPayment SupplierPayment::fromJson(const bj::object &object)
{
    SupplierPayment p;
    const bj::object *o = &object;
    p.amount = leniently(o->if_contains("amount"));
    if (const bj::value *m = o->if_contains("method"); m && !m->is_null())
        p.method = json::textForm(*m);
    if (const bj::value *c = o->if_contains("createdAt"); c && !c->is_null())
        p.createdAt = json::textForm(*c);
    // Only a string counts as a currency here, while the method and the date take the text form of
    // whatever non-null value was sent. Trimming turns a blank code into an empty one, so the
    // bill's code below can still fill it.
    if (const bj::value *c = o->if_contains("currency"); c && c->is_string())
        p.currency = json::textForm(*c).trimmed();
    if (const bj::value *bill = o->if_contains("purchase"); bill && bill->is_object()) {
        if (const bj::value *no = bill->get_object().if_contains("purchaseNo"); no && !no->is_null())
            p.purchaseNo = json::textForm(*no);
        // The bill's code is a fallback: a payment sent with "USD" keeps it even when its bill
        // says "EUR".
        const bj::value *c = bill->get_object().if_contains("currency");
        if (p.currency.isEmpty() && c && c->is_string())
            p.currency = json::textForm(*c).trimmed();
    }
    // Only a JSON boolean can set this; a 1 or a "true" text leaves the payment an ordinary one,
    // so it adds nothing to the credit.
    if (const bj::value *c = o->if_contains("credit"); c && c->is_bool())
        p.credit = c->get_bool();
    return p;
}

QList<SupplierPayment> supplierPayments(const bj::array &answer)
{
    return recordList<SupplierPayment>(answer, "the payments", BadRow::skip);
}

QString billCurrency(const PurchaseRecord &bill, const QString &businessCurrency)
{
    // No code, an empty one and one of spaces all mean the business currency. The result is
    // compared exactly elsewhere, so "usd" and "USD" would be two currencies.
    const QString code = bill.currency.value_or(QString()).trimmed();
    return code.isEmpty() ? businessCurrency : code;
}

OwedInOne owedInOneCurrency(const QList<PurchaseRecord> &bills, const QList<SupplierPayment> &payments,
                            const QString &businessCurrency)
{
    OwedInOne out;
    out.currency = businessCurrency;
    // One bill in the business currency is enough to choose it. With GHS as the business currency
    // and bills of USD 50 and GHS 20, the result is GHS with a total of 20 and one bill left out,
    // although the USD bill comes first.
    const bool anyInBusiness = std::any_of(bills.cbegin(), bills.cend(), [&](const PurchaseRecord &b) {
        return billCurrency(b, businessCurrency) == businessCurrency;
    });
    // With no bills the business currency stays, and the isEmpty test keeps first() from being
    // called on an empty list.
    if (!anyInBusiness && !bills.isEmpty())
        out.currency = billCurrency(bills.first(), businessCurrency);
    for (const PurchaseRecord &b : bills) {
        const QString code = billCurrency(b, businessCurrency);
        if (code != out.currency) {
            // Each bill left out is counted, but its code is listed once: bills in USD, USD and
            // EUR give 3 and "USD, EUR".
            ++out.billsLeftOut;
            if (!out.currenciesLeftOut.contains(code))
                out.currenciesLeftOut.append(code);
            continue;
        }
        ++out.bills;
        out.total += b.billBalance();
    }
    // Ordinary payments are passed over, because the bills above were added by their balance and
    // not by their total.
    for (const SupplierPayment &p : payments) {
        if (p.credit && p.currencyCode(businessCurrency) == out.currency)
            out.credit += p.amount;
    }
    return out;
}

QString leftOutText(const OwedInOne &owed)
{
    if (owed.billsLeftOut == 0)
        return {};
    const QString currencies = owed.currenciesLeftOut.join(QStringLiteral(", "));
    return owed.billsLeftOut == 1
               ? payText("1 bill in %1 not counted").arg(currencies)
               : payText("%1 bills in %2 not counted").arg(owed.billsLeftOut).arg(currencies);
}

OwedBillRow owedBillRow(const PurchaseRecord &bill, const QString &businessCurrency, const QDateTime &now)
{
    const QString currency = billCurrency(bill, businessCurrency);
    OwedBillRow row;
    // The paid part is derived and not read: a total of 100 with a balance of 60 gives 40.
    const double balance = bill.billBalance();
    const double paid = bill.total - balance;
    row.partPaid = paid > kPartPaidFrom;
    row.title = bill.purchaseNo;
    if (bill.reference && !bill.reference->isEmpty())
        row.title += QStringLiteral(" • ") + *bill.reference;
    QString subtitle = writtenDate(bill.createdAt);
    if (const std::optional<QDateTime> created = bill.created()) {
        // Integer division drops the started day, so 47 hours give 1 day. Less than a day, or a
        // creation time after `now`, adds no age at all.
        const qint64 days = created->secsTo(now) / 86400;
        if (days >= 1)
            subtitle += payText(" (%1 days)").arg(days);
    }
    subtitle += payText(" • Total %1").arg(format::money(currency, bill.total));
    subtitle += payText(" · Paid %1").arg(format::money(currency, paid));
    row.subtitle = subtitle;
    row.due = format::money(currency, balance);
    row.balance = balance;
    return row;
}

QList<OwedBillRow> owedBillRows(const QList<PurchaseRecord> &bills, const QString &businessCurrency,
                                const QDateTime &now)
{
    QList<OwedBillRow> rows;
    rows.reserve(bills.size());
    for (const PurchaseRecord &bill : bills)
        rows.append(owedBillRow(bill, businessCurrency, now));
    return rows;
}

QString paymentSubtitle(const SupplierPayment &payment)
{
    QStringList parts;
    // A date that does not parse is left out together with its separator, so the subtitle may be
    // the bill number alone or empty.
    const QDateTime at = QDateTime::fromString(payment.createdAt, Qt::ISODateWithMs);
    if (at.isValid())
        parts << at.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    if (payment.purchaseNo)
        parts << payText("against %1").arg(*payment.purchaseNo);
    return parts.join(QStringLiteral(" • "));
}

namespace {

// More than a thousandth above the limit, compared in whole thousandths: in
// doubles 1.131 reads as more than 1.13 + 0.001.
bool beyondLimit(double amount, double limit)
{
    // With a limit of 1.13, an amount of 1.131 compares 1131 with 1131 and passes, while 1.132
    // gives 1132 and is refused.
    return std::llround(amount * 1000) > std::llround(limit * 1000) + 1;
}

} // namespace

std::optional<QString> billAmountProblem(const QString &typed, double balance)
{
    const std::optional<double> amount = json::parseDecimal(typed.trimmed().toStdString());
    if (!amount || *amount <= 0)
        return payText("Enter a valid amount");
    if (beyondLimit(*amount, balance))
        return payText("Cannot exceed the balance");
    return std::nullopt;
}

double typedAmount(const QString &typed)
{
    // The 0 also stands for text that does not read, so a caller that must tell the two apart has
    // to parse the text itself, as settleProblem does.
    return json::parseDecimal(typed.trimmed().toStdString()).value_or(0);
}

std::optional<QString> settleProblem(const QString &typed, double payable, const QString &currency,
                                     double credit)
{
    const std::optional<double> read = json::parseDecimal(typed.trimmed().toStdString());
    const double amount = read.value_or(0);
    // A typed 0 passes only when there is credit to pay with; text that does not read is refused
    // even then. For example, "0" with a credit of 25 and nothing payable goes through, since the
    // credit covers the bills.
    if (amount < 0 || (amount == 0 && !(read && credit > 0)))
        return payText("Enter an amount greater than zero.");
    if (beyondLimit(amount, payable))
        return credit > 0 ? payText("That is more than you owe this supplier after the credit (%1).")
                                .arg(format::money(currency, payable))
                          : payText("That is more than you owe this supplier (%1).")
                                .arg(format::money(currency, payable));
    return std::nullopt;
}

bj::object billPaymentBody(const PurchaseRecord &bill, double amount, const QString &method)
{
    // The amount is sent as given, so the typed text must have passed billAmountProblem before
    // this is called.
    return bj::object{{"supplierId", json::toJsonString(bill.supplierId)},
                      {"purchaseId", json::toJsonString(bill.id)},
                      {"amount", amount},
                      {"method", json::toJsonString(method)}};
}

bj::object settleBody(const QString &supplierId, double amount, const QString &method,
                      const QString &currency)
{
    // No bill is named here, so the currency has to be the one in which the payable amount was
    // worked out.
    return bj::object{{"supplierId", json::toJsonString(supplierId)},
                      {"amount", amount},
                      {"method", json::toJsonString(method)},
                      {"currency", json::toJsonString(currency)}};
}

Settled settledOf(const bj::value &answer)
{
    Settled out;
    if (const bj::object *o = answer.if_object()) {
        out.creditUsed = leniently(o->if_contains("creditUsed"));
        if (const bj::value *list = o->if_contains("applied"); list && list->is_array()) {
            for (const bj::value &entry : list->get_array()) {
                // Every entry counts as applied, even one that is not an object, but only a
                // boolean true in "nowSettled" counts as settled. So `settled` cannot exceed
                // `applied`.
                ++out.applied;
                const bj::object *e = entry.if_object();
                const bj::value *now = e ? e->if_contains("nowSettled") : nullptr;
                if (now && now->is_bool() && now->get_bool())
                    ++out.settled;
            }
        }
    }
    return out;
}

QString settleMessage(const QString &currency, double amount, const Settled &settled)
{
    // The optional parts are added before the closing full stop. With 3 bills, 1 of them settled
    // and a credit of 20, the text ends "3 bill(s), 1 fully settled, with GHS 20.00 of credit."
    QString text =
        payText("%1 paid across %2 bill(s)").arg(format::money(currency, amount)).arg(settled.applied);
    if (settled.settled > 0)
        text += payText(", %1 fully settled").arg(settled.settled);
    if (settled.creditUsed > 0.005)
        text += payText(", with %1 of credit").arg(format::money(currency, settled.creditUsed));
    return text + u'.';
}

} // namespace tandivo::purchasing
