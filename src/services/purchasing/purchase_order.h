#pragma once

// An open purchase order as GET "/purchases/orders" answers it, read
// leniently like every purchase record: numbers as JSON numbers or numeric
// text, 0 for what is missing or unreadable; reading never fails. The record
// as the service sent it stays with it, for the screens that hand it on.
//
//     const QList<PurchaseOrder> orders = purchaseOrders(answer.get_array());
//     if (daysWaiting(*orders[0].created(), QDateTime::currentDateTime()) > kOverdueAfterDays) ...

#include "core/json.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <boost/json/object.hpp>

#include <optional>

namespace tandivo::purchasing {

struct PurchaseOrderLine
{
    QString productId;
    std::optional<QString> name;
    QString sku;
    double outstanding = 0; // still due
    // "unitCost" was there and not null; its value, none when it does not read.
    bool unitCostGiven = false;
    std::optional<double> unitCost;

    QString displayName() const { return name.value_or(QStringLiteral("Product")); }
};

struct PurchaseOrder
{
    QString id;
    QString purchaseNo;
    std::optional<QString> supplierId; // none without a supplier object
    QString supplierName;              // empty without one
    QString createdAt;                 // as written
    std::optional<QString> reference;
    double shippingCost = 0;
    bool shippingCostGiven = false; // "shippingCost" was in the answer
    double paid = 0; // every deposit paid on it
    // What of the deposits a delivery has not taken yet: what the order
    // still holds, and what a cancelled one leaves to the supplier's credit.
    double unusedDeposit = 0;
    double balance = 0;
    double outstandingValue = 0;
    bool partlyDelivered = false;
    int deliveries = 0;
    QList<PurchaseOrderLine> lines;
    // The currency the order was placed in and its rate (business currency
    // per unit of it), as placed; none when missing or unreadable.
    std::optional<QString> currency;
    bool currencyReadable = true; // false: given, but not as a code
    std::optional<double> fxRate;

    static PurchaseOrder fromJson(const boost::json::value &v);
    static PurchaseOrder fromJson(const boost::json::object &o);
    // In the zone it was written in; none when it does not read.
    std::optional<QDateTime> created() const;

    // Placed in a currency other than the business's.
    bool isForeign(const QString &businessCurrency) const;
    // The code the order's amounts are in.
    QString currencyCode(const QString &businessCurrency) const;
    // Why money cannot move on this order (a deposit, a delivery): a foreign
    // order without a rate above 0, or a currency that does not read. An
    // order in the business currency needs no rate.
    std::optional<QString> termsProblem(const QString &businessCurrency) const;
    // A business-currency amount in the order's currency, to the cent: what
    // a line without its own cost takes from the product's cost price. None
    // on a foreign order without a rate above 0.
    std::optional<double> fromBusiness(double amount, const QString &businessCurrency) const;
};

QList<PurchaseOrder> purchaseOrders(const boost::json::array &answer);

// A purchase document (an order, a receipt) in a foreign currency whose rate
// is missing or not above 0: why money cannot move on it. None in the
// business currency, which needs no rate.
std::optional<QString> foreignRateProblem(const QString &documentNo, const std::optional<QString> &currency,
                                          std::optional<double> fxRate, const QString &businessCurrency);

// A sum in one currency.
struct CurrencyAmount
{
    QString currency;
    double amount = 0;
};

// One field of the orders summed in each order's own currency, never mixed:
// the business currency first, then the others as they first appear; sums
// of 0 are left out, and nothing at all is the business currency's 0.
QList<CurrencyAmount> sumByCurrency(const QList<PurchaseOrder> &orders, double PurchaseOrder::*field,
                                    const QString &businessCurrency);

// An order waiting more days than this is overdue.
inline constexpr int kOverdueAfterDays = 20;

// Calendar days between the local dates of two instants: 23:50 to 00:10 the
// next day is one day, and a day of 23 or 25 hours is still one.
int daysWaiting(const QDateTime &created, const QDateTime &now);

// GET "/purchases/last-suppliers": product id to supplier id; entries that
// are not text are left out.
QHash<QString, QString> lastSuppliersOf(const boost::json::value &answer);

// One line proposed by GET "/purchases/suggestions".
struct OrderSuggestion
{
    QString productId;
    QString quantityText; // "suggestedQty" in its usual text form
    double unitCost = 0;
    std::optional<QString> supplierId;
    bool countFirst = false;

    static OrderSuggestion fromJson(const boost::json::value &v);
};

QList<OrderSuggestion> orderSuggestions(const boost::json::array &answer);

} // namespace tandivo::purchasing
