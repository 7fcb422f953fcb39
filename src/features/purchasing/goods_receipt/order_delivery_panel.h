#pragma once

// The goods receipt's order mode: an open purchase order taken into the form
// - its supplier, reference, carriage on its first delivery, and for every
// line still due what is outstanding at the ordered cost, in the order's own
// currency and rate. Posting sends the lines alone against the order
// (straight, under one client UUID per confirmed delivery); anything short
// stays on order. "Not this order" asks the form to go back to a plain
// receipt.
//
// Object names: "notThisOrder".

#include "features/purchasing/goods_receipt/receipt_mode_panel.h"
#include "features/purchasing/goods_receipt/receipt_postings.h"

#include "services/catalog/product_list.h"
#include "services/purchasing/purchase_order.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace tandivo {
class AppScope;
}

namespace tandivo::purchasing {

class OrderDeliveryPanel : public ReceiptModePanel
{
    Q_OBJECT
public:
    OrderDeliveryPanel(AppScope &scope, QWidget *parent);

    Heading heading() const override;

    // The open orders, then "Which order arrived?": the one chosen, none
    // when there is none or the user let it be (a failure is shown).
    QCoro::Task<std::optional<PurchaseOrder>> chooseOrder();
    // What the order puts on the form, its lines from the catalogue's
    // products; none, with the reason shown, when its currency has no rate
    // or none of its products is in the catalogue any more.
    std::optional<ReceiptFill> fillFor(const PurchaseOrder &order, const catalog::ProductList &products);

    void hold(PurchaseOrder order) { m_order = std::move(order); }
    // The delivery's key stays: the same order and lines taken in again after
    // a lost answer are the same delivery (the key holds both).
    void release() { m_order.reset(); }
    const std::optional<PurchaseOrder> &order() const { return m_order; }
    // What the delivery's bill will take of the order's deposit.
    double deposit() const { return m_order ? m_order->unusedDeposit : 0; }

    // A delivery against an order carries its lines only: money typed on
    // the form would never reach the supplier's account, so it is refused.
    std::optional<QString> refusal(const GoodsReceipt &receipt) const;
    QCoro::Task<QString> send(GoodsReceipt receipt);

Q_SIGNALS:
    // "Not this order" was pressed.
    void leaveAsked();

private:
    AppScope &m_scope;
    OrderDeliveryPosting m_posting;
    std::optional<PurchaseOrder> m_order;
};

} // namespace tandivo::purchasing
