#pragma once

// Recording a sale: the document written to the outbox through the
// sales-document service, then the receipt built and rendered. The outbox
// row is the sale: when its write fails nothing else happens and the caller
// is told why.

#include "features/pos/checkout/sale_document.h"
#include "services/sync/action_key.h"

#include <QCoro/QCoroTask>

namespace tandivo {
class SyncEngine;
}

namespace tandivo::pos {

struct SaleToRecord
{
    QList<CartLineRef> lines;
    QList<std::optional<SerialResult>> serials; // one per line
    PaymentResult payment;
    SaleContext context;
    ReceiptFacts facts;
    // Made when the cashier confirmed the payment.
    ActionKey key;
};

struct RecordedSale
{
    QString clientUuid;
    ReceiptTemplate receipt;
    QString receiptText;
};

// Throws the outbox's error when the row could not be written.
QCoro::Task<RecordedSale> recordSale(SyncEngine &engine, SaleToRecord sale);

} // namespace tandivo::pos
