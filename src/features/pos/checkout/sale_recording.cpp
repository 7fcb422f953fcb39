/*
 * Turns a confirmed sale into a queued document and then a receipt. The order is the rule to keep:
 * a failed write throws out of the wait, so no receipt exists for a sale that was not queued.
 */
#include "features/pos/checkout/sale_recording.h"

#include "services/sales/sales_document_service.h"
#include "services/sync/sync_engine.h"

namespace tandivo::pos {

QCoro::Task<RecordedSale> recordSale(SyncEngine &engine, SaleToRecord sale)
{
    SalesDocumentDraft document =
        saleDocument(sale.lines, sale.serials, sale.payment, sale.facts.total, sale.context);
    SalesDocumentService sales(engine.client(), engine);
    QCoro::Task<QString> written = sales.enqueue(std::move(document), sale.key);
    RecordedSale recorded;
    recorded.clientUuid = co_await std::move(written);
    recorded.receipt = saleReceipt(sale.lines, sale.payment, sale.facts);
    recorded.receiptText = recorded.receipt.render();
    co_return recorded;
}

} // namespace tandivo::pos
