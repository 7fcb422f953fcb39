#include "features/pos/checkout/sale_recording.h"

#include "services/sync/sync_engine.h"

namespace tandivo::pos {

QCoro::Task<RecordedSale> recordSale(SyncEngine &engine, SaleToRecord sale)
{
    json::bj::object document =
        saleDocument(sale.lines, sale.serials, sale.payment, sale.facts.total, sale.context);
    QCoro::Task<QString> written = engine.enqueue(documents::salesOrder, std::move(document));
    RecordedSale recorded;
    recorded.clientUuid = co_await std::move(written);
    recorded.receipt = saleReceipt(sale.lines, sale.payment, sale.facts);
    recorded.receiptText = recorded.receipt.render();
    co_return recorded;
}

} // namespace tandivo::pos
