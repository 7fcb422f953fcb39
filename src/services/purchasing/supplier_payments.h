#pragma once

// What the Pay Supplier view shows and sends: a supplier's unpaid bills and
// recent payments as rows, the checks of a bill payment and of a
// settlement across bills, their bodies, and what a settlement reports.
//
//     if (const std::optional<QString> problem = billAmountProblem(typed, bill.billBalance())) show(*problem);
//     boost::json::object body = billPaymentBody(bill, amount, QStringLiteral("cash"));

#include "services/purchasing/purchase_record.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tandivo::purchasing {

struct SupplierPayment
{
    double amount = 0;
    QString method;
    QString createdAt; // as written
    std::optional<QString> purchaseNo;
    QString currency; // empty: the business currency (a deposit may be in its order's)

    static SupplierPayment fromJson(const boost::json::value &v);
    // The code the amount is in.
    QString currencyCode(const QString &businessCurrency) const
    {
        return currency.isEmpty() ? businessCurrency : currency;
    }
};

QList<SupplierPayment> supplierPayments(const boost::json::array &answer);

// What the supplier is owed across the bills.
double owedTotal(const QList<PurchaseRecord> &bills);

struct OwedBillRow
{
    bool partPaid = false;
    QString title;    // "PUR-0001 • INV-9"
    QString subtitle; // "2026-03-01 (3 days) • Total GHS 100.00 · Paid GHS 40.00"
    QString due;      // money text of the balance
};

// `now` is when the age in whole days is counted to.
OwedBillRow owedBillRow(const PurchaseRecord &bill, const QString &currency, const QDateTime &now);

// "Bank Transfer" with "2026-03-01 09:30 • against PUR-0001"
QString paymentSubtitle(const SupplierPayment &payment);

// Why the typed amount cannot pay a bill with this balance; none when it can.
std::optional<QString> billAmountProblem(const QString &typed, double balance);

// Why this amount cannot be settled across bills owing `owed`; none when it
// can. More than is owed is refused, as it is for one bill.
std::optional<QString> settleProblem(const QString &typed, double owed, const QString &currency);

// The amount a settlement's field holds: 0 when it does not read.
double typedAmount(const QString &typed);

// POST "/purchases/pay" (the client UUID is added when it is sent).
boost::json::object billPaymentBody(const PurchaseRecord &bill, double amount, const QString &method);
// POST "/purchases/settle" (the client UUID is added when it is sent).
boost::json::object settleBody(const QString &supplierId, double amount, const QString &method);

// What a settlement's answer says it did: how many bills it paid into, and
// how many of them it settled.
struct Settled
{
    int applied = 0;
    int settled = 0;
};
Settled settledOf(const boost::json::value &answer);

// "GHS 150.00 paid across 3 bill(s), 1 fully settled."
QString settleMessage(const QString &currency, double amount, const Settled &settled);
inline QString settleMessage(const QString &currency, double amount, const boost::json::value &answer)
{
    return settleMessage(currency, amount, settledOf(answer));
}

} // namespace tandivo::purchasing
