#pragma once

// A refund against an earlier invoice as it is posted to "/sales-orders":
// the lines that come back, each copied from the invoice line but for its
// quantity, and how the money goes back.

#include "core/json.h"
#include "services/sales/sales_document_draft.h"

#include <QList>
#include <QString>

#include <optional>

namespace tandivo {

struct RefundDraft
{
    std::optional<QString> branchId;
    // Null for a walk-in sale; always sent.
    std::optional<QString> customerId;
    QString refundOfId;
    // The word on the chosen chip: "Cash", "Card", "Mobile Money" or "Bank".
    QString method;
    // Each with its variant, null when none.
    QList<SalesDocumentLine> lines;

    bool operator==(const RefundDraft &) const = default;

    // {"type":"REFUND","branchId","customerId","refundOfId","method","lines":[...],"clientUuid"}.
    boost::json::object toJson(const QString &clientUuid) const;
};

} // namespace tandivo
