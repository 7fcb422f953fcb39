/*
 * Receives a delivery against an order that is already open. chooseOrder() fetches the open orders
 * and lets the user pick one, and fillFor() turns an order into the starting values of the receipt
 * form. Once the form is filled in, refusal() and send() match the receipt with m_order and leave
 * the posting rules to OrderDeliveryPosting. heading() and refusal() cope with no order being set;
 * send() requires one.
 */
#include "features/purchasing/goods_receipt/order_delivery_panel.h"

#include "features/purchasing/goods_receipt/order_choice_dialog.h"
#include "features/purchasing/goods_receipt/receipt_pick_items.h"

#include "services/purchasing/purchase_order_service.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/empty_state.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/guarded.h"

#include <QPointer>
#include <QPushButton>

#include <functional>
#include <utility>

namespace tandivo::purchasing {

namespace {

// A line for every product of the order still in the catalogue: what is
// still due, at the ordered cost, or the product's cost at the order's rate.
QList<ReceiptLine> orderedLines(const PurchaseOrder &order, const catalog::ProductList &products,
                                const QString &business)
{
    // All ids are collected first so that the catalogue is searched in one call. The result is
    // then read in the sequence of the order's lines, which the form keeps.
    QStringList ids;
    for (const PurchaseOrderLine &l : order.lines)
        ids.append(l.productId);
    const QHash<QString, const Product *> found = productsNamed(products, ids);
    QList<ReceiptLine> lines;
    for (const PurchaseOrderLine &l : order.lines) {
        const Product *product = found.value(l.productId, nullptr);
        if (!product)
            continue;
        ReceiptLine line;
        // The lookup holds pointers, so the product is copied and the line does not depend on the
        // product list staying alive.
        line.product = *product;
        line.qty = l.outstanding;
        // The product's cost price is in the business currency; the form is in the order's.
        line.unitCost = l.unitCostGiven ? l.unitCost : order.fromBusiness(product->costPrice, business);
        line.sellPrice = product->basePrice;
        lines.append(std::move(line));
    }
    return lines;
}

} // namespace

OrderDeliveryPanel::OrderDeliveryPanel(AppScope &scope, QWidget *parent)
    : ReceiptModePanel(ui::ButtonRole::text, QStringLiteral("notThisOrder"), tr("Not this order"),
                       Glyph::close, parent),
      m_scope(scope), m_posting(scope)
{
    connect(button(), &QPushButton::clicked, this, &OrderDeliveryPanel::leaveAsked);
}

ReceiptModePanel::Heading OrderDeliveryPanel::heading() const
{
    return {.title = tr("Receiving %1").arg(m_order ? m_order->purchaseNo : QString()),
            .tone = ui::ColorRole::info,
            .help = tr("Quantities are what was ordered - change any that came up short, and the rest "
                       "stays on order. Costs, prices, batch and expiry are as they arrived."),
            .receive = tr("Receive into Stock"),
            .receiving = tr("Receiving...")};
}

QCoro::Task<std::optional<PurchaseOrder>> OrderDeliveryPanel::chooseOrder()
{
    QPointer<OrderDeliveryPanel> self(this);
    // The service and the list it returns live in the coroutine's frame, so both last across the
    // waits below.
    PurchaseOrderService service(m_scope.api(), m_scope.syncEngine());
    const std::optional<QList<PurchaseOrder>> orders = co_await ui::guarded(this, service.openOrders());
    if (!self || !orders)
        co_return std::nullopt;
    if (orders->isEmpty()) {
        showErrorSnackBar(this, tr("Nothing is on order. Raise one under Orders first."));
        co_return std::nullopt;
    }
    const QString currency = m_scope.settings().settings().currency;
    auto *dialog = new OrderChoiceDialog(this, *orders, currency);
    std::function<std::optional<int>(const OrderChoiceDialog &)> answerOf = &OrderChoiceDialog::chosen;
    const std::optional<std::optional<int>> chosen = co_await ui::askDialog(dialog, std::move(answerOf));
    // Two levels can be empty: the outer one when the dialog gives no answer, the inner one when
    // it was answered without a choice. Both count as no order chosen, and the panel itself is
    // checked before either.
    if (!self || !chosen || !*chosen)
        co_return std::nullopt;
    co_return orders->at(**chosen);
}

std::optional<ReceiptFill> OrderDeliveryPanel::fillFor(const PurchaseOrder &order,
                                                       const catalog::ProductList &products)
{
    const QString business = m_scope.settings().settings().currency;
    // Must stay ahead of the rest: the order's fxRate is dereferenced further down without a test
    // of its own, which relies on the terms having passed here.
    if (const std::optional<QString> problem = order.termsProblem(business)) {
        showErrorSnackBar(this, *problem);
        return std::nullopt;
    }
    QList<ReceiptLine> lines = orderedLines(order, products, business);
    if (lines.isEmpty()) {
        showErrorSnackBar(this, tr("None of the products on that order are in the catalogue any more."));
        return std::nullopt;
    }
    // An order with a shipping cost of 120 brings 120 of carriage while it has no deliveries and 0
    // from then on, so the cost is not charged twice. An order in the business currency gets a
    // rate of 1.
    return ReceiptFill{.supplierId = order.supplierId,
                       .reference = order.reference.value_or(QString()),
                       // The order's transport is charged on its first delivery only.
                       .carriage = order.deliveries == 0 ? order.shippingCost : 0,
                       // The order's costs are in its own currency, at the rate it was placed at.
                       .currency = order.currencyCode(business),
                       .fxRate = order.isForeign(business) ? *order.fxRate : 1,
                       .lines = std::move(lines)};
}

std::optional<QString> OrderDeliveryPanel::refusal(const GoodsReceipt &receipt) const
{
    // Without an order there is nothing to compare the receipt with, so nothing is refused.
    if (!m_order)
        return std::nullopt;
    return OrderDeliveryPosting::refusal(*m_order, receipt);
}

// Dereferences m_order unchecked, so it may be called only while an order is set.
QCoro::Task<QString> OrderDeliveryPanel::send(GoodsReceipt receipt)
{
    return m_posting.send(*m_order, std::move(receipt));
}

} // namespace tandivo::purchasing
