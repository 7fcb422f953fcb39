#pragma once

// A goods receipt as the form holds it, what it comes to, whether it can be
// posted, and the body that posts it to "/purchases/receive".
//
//     GoodsReceipt r;  r.supplierId = ...; r.lines = ...;
//     if (const std::optional<QString> refusal = receiptRefusal(r)) { show(*refusal); return; }
//     const boost::json::object body = receiptBody(r);   // submitOrQueue adds "clientUuid"

#include "core/json.h"
#include "data/models/product.h"
#include "services/purchasing/carriage.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace tandivo::purchasing {

struct ReceiptLine
{
    std::optional<Product> product;
    double qty = 1;
    std::optional<double> unitCost; // in the receipt's currency
    // The cost came with the product (its cost price at the receipt's rate),
    // not typed: it follows a change of the receipt's currency or rate.
    bool costFromProduct = false;
    std::optional<double> sellPrice; // in the business currency
    QString batchNo;                 // as typed; trimmed when posted
    std::optional<QDate> expiry;     // a local calendar day
    std::optional<double> shippingCost; // fixed carriage of the whole line, receipt's currency
    // Tier prices set on this receipt (pricing category id, price), in order.
    QList<std::pair<QString, double>> tierPrices;

    // Posted: a product and a quantity above 0.
    bool taken() const { return product && qty > 0; }
    double value() const { return qty * unitCost.value_or(0); }
};

struct GoodsReceipt
{
    QString businessCurrency;
    std::optional<QString> supplierId;
    std::optional<QString> branchId;
    QString reference;
    QString currency; // empty: the business currency
    double fxRate = 1;
    bool updatePrices = true;
    bool paidInFull = false;
    double amountPaidInput = 0;
    double carriage = 0;
    // A delivery against an order: the order's deposit still unused, which
    // the delivery's bill takes as far as its total goes.
    double deposit = 0;
    QList<ReceiptLine> lines{ReceiptLine{}};

    bool isForeign() const { return !currency.isEmpty() && currency != businessCurrency; }
    // The code its costs, carriage and payment are in.
    QString receiptCurrency() const { return isForeign() ? currency : businessCurrency; }
    double total() const;
    // Held within 0 and the total (0 when the total is below 0).
    double amountPaid() const;
    // What of the deposit the bill takes.
    double depositApplied() const;
    double owing() const { return total() - amountPaid() - depositApplied(); }
    double totalUnits() const;
    // One landed unit cost per line, in the receipt's currency.
    QList<double> landedUnitCosts() const;
    // Empties what one delivery holds; supplier, branch, currency, rate and
    // the two ticks stay for the next one.
    void resetForNext();
};

// An amount still owed counts from above 0.001.
inline bool isOwing(double owing)
{
    return owing > 0.001;
}

// The margin of a selling price (business currency) over a landed cost
// (receipt's currency, turned into the business currency by the rate), in
// whole percent; none when there is no price or no landed cost above 0.
std::optional<double> marginPercent(std::optional<double> sellPrice, double landed, double fxRate);

// The first reason the receipt cannot be posted, in the order the user
// meets them; none when it can.
std::optional<QString> receiptRefusal(const GoodsReceipt &receipt);

// The body of POST "/purchases/receive", keys in the service's order, the
// optional ones only when they apply.
boost::json::object receiptBody(const GoodsReceipt &receipt);

// The lines of a receipt as their own array (what a delivery against an order sends).
boost::json::array receiptLines(const GoodsReceipt &receipt);

} // namespace tandivo::purchasing
