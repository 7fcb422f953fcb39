#pragma once

// The three ways "Receive into Stock" sends the form, each holding the key
// of its own action, so a retry after a failure carries the same client UUID
// and a press after success is a new action:
// - a plain receipt, to "/purchases/receive", queued when no answer comes;
// - a delivery against an open order: its lines alone, straight; money typed
//   on the form is refused (it would never reach the supplier's account);
// - the correction of a recorded receipt, straight, with the reason given.
// Each answers the text the user is told once it went, or throws as its
// service does.
//
//     const QString told = co_await m_plain.send(receipt());

#include "data/models/business_records.h"
#include "services/purchasing/goods_receipt.h"
#include "services/purchasing/purchase_order.h"
#include "services/purchasing/purchase_record.h"
#include "services/sync/action_key.h"

#include <QCoro/QCoroTask>

#include <QString>

#include <optional>

namespace tandivo {
class AppScope;
}

namespace tandivo::purchasing {

class PlainReceiptPosting
{
public:
    explicit PlainReceiptPosting(AppScope &scope) : m_scope(scope) {}

    QCoro::Task<QString> send(GoodsReceipt receipt);

private:
    AppScope &m_scope;
    ActionKey m_key;
};

class OrderDeliveryPosting
{
public:
    explicit OrderDeliveryPosting(AppScope &scope) : m_scope(scope) {}

    // Why the form cannot go against the order as it stands; none when it can.
    static std::optional<QString> refusal(const PurchaseOrder &order, const GoodsReceipt &receipt);
    QCoro::Task<QString> send(PurchaseOrder order, GoodsReceipt receipt);

private:
    AppScope &m_scope;
    // Kept when the order mode is left: the same order and lines taken in
    // again after a lost answer are the same delivery.
    ActionKey m_key;
};

class CorrectionPosting
{
public:
    explicit CorrectionPosting(AppScope &scope) : m_scope(scope) {}

    QCoro::Task<QString> send(PurchaseRecord corrected, GoodsReceipt receipt, QString reason);

private:
    AppScope &m_scope;
    ActionKey m_key;
};

// True for the supplier named exactly "Cash Purchase".
bool isCashSupplier(const QList<Supplier> &suppliers, const std::optional<QString> &supplierId);

// What the user is told once a receipt went: queued, paid in full, or what is owing.
QString postedMessage(const GoodsReceipt &receipt, bool queued);

} // namespace tandivo::purchasing
