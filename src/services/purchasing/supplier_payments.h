#pragma once

// What the Pay Supplier view shows and sends: a supplier's unpaid bills and
// recent payments as rows, the checks of a bill payment and of a
// settlement across bills, their bodies, and what a settlement reports.
//
//     if (const std::optional<QString> problem = billAmountProblem(typed, bill.billBalance()))
//     show(*problem); boost::json::object body = billPaymentBody(bill, amount, QStringLiteral("cash"));

#include "services/purchasing/purchase_record.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace tandivo::purchasing {

struct SupplierPayment
{
    double amount = 0;
    QString method;
    QString createdAt; // as written
    std::optional<QString> purchaseNo;
    QString
        currency; // empty: the business currency (a deposit may be in its order's, a payment in its bill's)
    // What a cancelled order left to the supplier's credit: money the supplier
    // holds, used first by a settlement in its currency.
    bool credit = false;

    static SupplierPayment fromJson(const boost::json::value &v);
    static SupplierPayment fromJson(const boost::json::object &o);
    // The code the amount is in.
    QString currencyCode(const QString &businessCurrency) const
    {
        return currency.isEmpty() ? businessCurrency : currency;
    }
};

QList<SupplierPayment> supplierPayments(const boost::json::array &answer);

// The code a bill's amounts are in.
QString billCurrency(const PurchaseRecord &bill, const QString &businessCurrency);

// What the supplier is owed in one currency (the business's when a bill is
// in it, else that of the first bill), with the credit held in it. Bills in
// other currencies are left out and counted apart: money is never added
// across currencies.
struct OwedInOne
{
    QString currency;
    double total = 0;
    int bills = 0;
    double credit = 0;
    int billsLeftOut = 0;
    QStringList currenciesLeftOut; // each once, in the order met

    double creditUsed() const { return std::min(credit, total); }
    // What a settlement may still pay once the credit is used.
    double payable() const { return total - creditUsed(); }
};
OwedInOne owedInOneCurrency(const QList<PurchaseRecord> &bills, const QList<SupplierPayment> &payments,
                            const QString &businessCurrency);
// "1 bill in USD not counted", "2 bills in USD, EUR not counted"; empty when none.
QString leftOutText(const OwedInOne &owed);

struct OwedBillRow
{
    bool partPaid = false;
    QString title;    // "PUR-0001 • INV-9"
    QString subtitle; // "2026-03-01 (3 days) • Total GHS 100.00 · Paid GHS 40.00"
    QString due;      // money text of the balance
    double balance = 0;
};

// In the bill's own currency. `now` is when the age in whole days is counted to.
OwedBillRow owedBillRow(const PurchaseRecord &bill, const QString &businessCurrency, const QDateTime &now);
// A row a bill, in the bills' order, all aged to the same `now`.
QList<OwedBillRow> owedBillRows(const QList<PurchaseRecord> &bills, const QString &businessCurrency,
                                const QDateTime &now);

// "Bank Transfer" with "2026-03-01 09:30 • against PUR-0001"
QString paymentSubtitle(const SupplierPayment &payment);

// Why the typed amount cannot pay a bill with this balance; none when it can.
std::optional<QString> billAmountProblem(const QString &typed, double balance);

// Why this amount cannot be settled across bills of which `payable` is left
// to pay once `credit` is used; none when it can. More than that is refused,
// as it is for one bill; nothing is taken only when a credit pays.
std::optional<QString> settleProblem(const QString &typed, double payable, const QString &currency,
                                     double credit = 0);

// The amount a settlement's field holds: 0 when it does not read.
double typedAmount(const QString &typed);

// POST "/purchases/pay" (the client UUID is added when it is sent).
boost::json::object billPaymentBody(const PurchaseRecord &bill, double amount, const QString &method);
// POST "/purchases/settle" over the bills in `currency` (the client UUID is added when it is sent).
boost::json::object settleBody(const QString &supplierId, double amount, const QString &method,
                               const QString &currency);

// What a settlement's answer says it did: how many bills it paid into, and
// how many of them it settled.
struct Settled
{
    int applied = 0;
    int settled = 0;
    double creditUsed = 0;
};
Settled settledOf(const boost::json::value &answer);

// "GHS 150.00 paid across 3 bill(s), 1 fully settled.", and the credit used.
QString settleMessage(const QString &currency, double amount, const Settled &settled);
inline QString settleMessage(const QString &currency, double amount, const boost::json::value &answer)
{
    return settleMessage(currency, amount, settledOf(answer));
}

} // namespace tandivo::purchasing
