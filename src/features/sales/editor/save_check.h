#pragma once

// The checks a sales document passes before it is sent, in order, and the
// body that is sent when it passes. What is checked is what is sent: a line
// without a product is refused while it has an amount, so the totals that
// the deposit and the amount paid are held to are those of the lines sent.

#include "features/sales/editor/editor_line.h"

#include "data/models/customer.h"
#include "services/sales/sales_document_draft.h"

#include <QList>
#include <QString>

#include <optional>

namespace tandivo::sales {

struct SaveInput
{
    QString type; // "QUOTATION", "INVOICE", "LAYBY"; any other is saved as typed, paid nothing
    QList<EditorLine> lines;
    std::optional<Customer> customer;
    double amountPaid = 0; // as typed (a lay-by's deposit)
    QString method = QStringLiteral("cash");
    std::optional<QString> branchId;
};

struct SaveCheck
{
    std::optional<QString> refusal; // the message; none when the document may be sent
    SalesDocumentDraft draft;       // what is sent (without a reason)
};

SaveCheck checkSave(const SaveInput &input);

// The editor's name of a document type: "Quotation", "Layby Order", else "Invoice".
QString docLabel(const QString &type);

} // namespace tandivo::sales
