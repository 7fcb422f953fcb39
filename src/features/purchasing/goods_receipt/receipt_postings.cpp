/*
 * Sends a receipt in one of three ways, as a plain purchase, as a delivery against an order or as
 * a correction, and returns the sentence to show the user. Each send builds its service for the
 * one call, passes m_key along with the request and words its message once the service has
 * answered. The arguments are taken by value because the coroutines still use them after the wait.
 */
#include "features/purchasing/goods_receipt/receipt_postings.h"

#include "core/format.h"
#include "services/purchasing/purchase_order_service.h"
#include "services/purchasing/purchasing_service.h"
#include "services/scope/app_scope.h"

#include <QCoreApplication>

namespace tandivo::purchasing {

namespace {

// A free function has no tr() of its own, so the texts are looked up under the form's class name.
// That name must match the context in the translation files.
QString postingText(const char *text)
{
    return QCoreApplication::translate("tandivo::purchasing::ReceiptForm", text);
}

} // namespace

bool isCashSupplier(const QList<Supplier> &suppliers, const std::optional<QString> &supplierId)
{
    if (!supplierId)
        return false;
    for (const Supplier &s : suppliers) {
        // The cash supplier is known by this exact name, so renaming it makes it an ordinary one.
        if (s.id == *supplierId)
            return s.name == u"Cash Purchase";
    }
    return false;
}

QString postedMessage(const GoodsReceipt &r, bool queued)
{
    // Queued comes first: a delivery still waiting on the device must not be announced as
    // recorded, paid or not.
    if (queued)
        return postingText(
            "No connection - the delivery is saved on this device and sent when the line returns.");
    if (r.paidInFull)
        return postingText("Cash purchase recorded.");
    // What is owed is in the currency the supplier bills in.
    return postingText("Purchase recorded (%1 owing).").arg(format::money(r.receiptCurrency(), r.owing()));
}

QCoro::Task<QString> PlainReceiptPosting::send(GoodsReceipt receipt)
{
    PurchasingService service(m_scope.api(), m_scope.syncEngine());
    // The receipt is passed without a move, as the message below still reads it.
    QCoro::Task<Submitted> sending = service.receive(receipt, m_key);
    const Submitted how = co_await std::move(sending);
    co_return postedMessage(receipt, how == Submitted::queued);
}

std::optional<QString> OrderDeliveryPosting::refusal(const PurchaseOrder &order, const GoodsReceipt &receipt)
{
    // Either sign of payment refuses the delivery: the paid in full mark, or an amount above 0.
    if (receipt.paidInFull || receipt.amountPaidInput > 0)
        return postingText("A delivery against %1 records no payment: pay the supplier with the order's "
                           "Pay button, and leave the amount paid here empty.")
            .arg(order.purchaseNo);
    return std::nullopt;
}

QCoro::Task<QString> OrderDeliveryPosting::send(PurchaseOrder order, GoodsReceipt receipt)
{
    PurchaseOrderService service(m_scope.api(), m_scope.syncEngine());
    OrderDelivery delivery{.orderId = order.id, .receipt = std::move(receipt)};
    QCoro::Task<> sending = service.receive(std::move(delivery), m_key);
    co_await std::move(sending);
    co_return postingText("Received against %1. Anything short stays on order.").arg(order.purchaseNo);
}

QCoro::Task<QString> CorrectionPosting::send(PurchaseRecord corrected, GoodsReceipt receipt, QString reason)
{
    PurchasingService service(m_scope.api(), m_scope.syncEngine());
    ReceiptCorrection correction{
        .purchaseId = corrected.id, .receipt = std::move(receipt), .reason = std::move(reason)};
    QCoro::Task<> sending = service.correct(std::move(correction), m_key);
    co_await std::move(sending);
    // The receipt has been moved away by now, so the message takes its number from the corrected
    // record.
    co_return postingText("%1 corrected — it has been reversed and replaced.").arg(corrected.purchaseNo);
}

} // namespace tandivo::purchasing
