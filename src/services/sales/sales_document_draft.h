#pragma once

// The one writer of a sales document's "/sales-orders" body: what the sales
// document editor sends (a quotation, invoice or lay-by, new, a quotation's
// PUT, a "/correct"), and the sale the till records and uploads.
//
//     SalesDocumentDraft d{.type = u"INVOICE"_s, .branchId = session.branchId()};
//     d.lines.append({.productId = p.id, .description = p.name, .quantity = 2, .unitPrice = 5});
//     boost::json::object body = d.toJson();

#include <boost/json/object.hpp>

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tandivo {

struct SalesDocumentLine
{
    QString productId;
    QString description;
    double quantity = 1;
    double unitPrice = 0;
    double discountPct = 0;
    double taxRate = 0;
    // Only a corrected line carries the variant its recorded line had.
    std::optional<QString> variantId;
    // A serial-tracked line of the till: the serials taken, and the warranty when known.
    std::optional<QStringList> serials;
    std::optional<qint64> warrantyMonths;
    // A till line: the part of `discountPct` that running offers took (the
    // rest is the cashier's own discount, which the user's limit bounds).
    std::optional<double> offerPct;

    bool operator==(const SalesDocumentLine &) const = default;
};

// Where a line names its variant: the editor's lines only when known, after
// the rest; the till's and a refund's always, right after "productId" (null
// without one), as the service records its lines.
enum class VariantKey { whenKnown, always };

// A line's object: "productId", "description", "quantity", "unitPrice",
// "discountPct", "taxRate", "offerPct" when offers took part, with
// "variantId" where `variant` says, then "serials" and "warrantyMonths" when
// taken.
boost::json::object salesLineJson(const SalesDocumentLine &line, VariantKey variant);

// A tender of the till's sale, in cents.
struct SalesDocumentSplit
{
    QString method;
    double amount = 0;

    bool operator==(const SalesDocumentSplit &) const = default;
};

struct SalesDocumentDraft
{
    QString type;
    std::optional<QString> branchId;
    std::optional<QString> customerId; // none: a walk-in, sent as null
    // A restaurant's sale: "DINE_IN", "TAKEAWAY" or "DELIVERY", and its table.
    std::optional<QString> serviceType;
    std::optional<QString> tableId;
    // The till's tenders; a sale with them sends no "method".
    std::optional<QList<SalesDocumentSplit>> splits;
    QList<SalesDocumentLine> lines;
    VariantKey variantKey = VariantKey::whenKnown;
    double amountPaid = 0;
    QString method = QStringLiteral("cash"); // sent only with an amount paid above 0.001
    std::optional<QString> reason;           // a correction's
    std::optional<QString> shiftId;          // the till's open shift

    // "type", "branchId", "customerId", "serviceType" and "tableId" when set,
    // "splits" when set, "lines" (salesLineJson), "amountPaid", "method" when
    // paid without splits, "reason" when given, "shiftId" when set; in that
    // order.
    boost::json::object toJson() const;

    bool operator==(const SalesDocumentDraft &) const = default;
};

// Above this an amount counts as paid, a balance as unpaid.
inline constexpr double kPaidEpsilon = 0.001;

} // namespace tandivo
