#pragma once

// What the sales document editor sends: a quotation, invoice or lay-by as
// the request body of "/sales-orders" (new), its PUT (a quotation edited)
// and "/correct" (a recorded document reversed and issued again).
//
//     SalesDocumentDraft d{.type = u"INVOICE"_s, .branchId = session.branchId()};
//     d.lines.append({.productId = p.id, .description = p.name, .quantity = 2, .unitPrice = 5});
//     boost::json::object body = d.toJson();

#include <boost/json/object.hpp>

#include <QList>
#include <QString>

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

    bool operator==(const SalesDocumentLine &) const = default;
};

struct SalesDocumentDraft
{
    QString type;
    std::optional<QString> branchId;
    std::optional<QString> customerId; // none: a walk-in, sent as null
    QList<SalesDocumentLine> lines;
    double amountPaid = 0;
    QString method = QStringLiteral("cash"); // sent only with an amount paid above 0.001
    std::optional<QString> reason;           // a correction's

    // "type", "branchId", "customerId", "lines" (each "productId",
    // "description", "quantity", "unitPrice", "discountPct", "taxRate", then
    // "variantId" when known), "amountPaid", "method" when paid, "reason"
    // when given; in that order.
    boost::json::object toJson() const;

    bool operator==(const SalesDocumentDraft &) const = default;
};

// Above this an amount counts as paid, a balance as unpaid.
inline constexpr double kPaidEpsilon = 0.001;

} // namespace tandivo
