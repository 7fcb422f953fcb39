#include "features/purchasing/goods_receipt/receipt_form.h"

#include "features/purchasing/goods_receipt/order_choice_dialog.h"
#include "features/purchasing/goods_receipt/receipt_pick_items.h"

#include "services/purchasing/purchase_order_service.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/currency_rate_field.h"
#include "shared/empty_state.h"
#include "shared/snack_bar.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/form_field.h"
#include "shared/ui/guarded.h"
#include "shared/ui/money_field.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>

namespace tandivo::purchasing {

void ReceiptForm::leaveOrderMode()
{
    m_receivingOrder.reset();
    restorePlainTerms();
    // The delivery's key stays: the same order and lines taken in again after
    // a lost answer are the same delivery (the key holds both).
    m_model->setLines({});
    m_reference->edit()->clear();
    if (m_scope.settings().settings().shipmentsEnabled) {
        m_carriage->clear();
        m_head.carriage = 0;
    }
    showMode();
    refresh();
}

bool ReceiptForm::fillFromOrder(const PurchaseOrder &order)
{
    if (m_busy)
        return false; // a posting is under way: what it sends stays as it was
    const QString business = m_scope.settings().settings().currency;
    if (const std::optional<QString> problem = order.termsProblem(business)) {
        showErrorSnackBar(this, *problem);
        return false;
    }
    QStringList ids;
    for (const PurchaseOrderLine &l : order.lines)
        ids.append(l.productId);
    const QHash<QString, const Product *> found = productsNamed(m_products, ids);
    QList<ReceiptLine> lines;
    for (const PurchaseOrderLine &l : order.lines) {
        const Product *product = found.value(l.productId, nullptr);
        if (!product)
            continue;
        ReceiptLine line;
        line.product = *product;
        line.qty = l.outstanding;
        // The product's cost price is in the business currency; the form is in the order's.
        line.unitCost = l.unitCostGiven ? l.unitCost : order.fromBusiness(product->costPrice, business);
        line.sellPrice = product->basePrice;
        lines.append(std::move(line));
    }
    if (lines.isEmpty()) {
        showErrorSnackBar(this, tr("None of the products on that order are in the catalogue any more."));
        return false;
    }
    keepPlainTerms();
    m_receivingOrder = order;
    m_correcting.reset();
    m_head.supplierId = order.supplierId;
    m_head.paidInFull = false;
    {
        const QSignalBlocker quiet(m_paidInFull);
        m_paidInFull->setChecked(false);
    }
    m_amount->clear();
    m_head.amountPaidInput = 0;
    m_reference->edit()->setText(order.reference.value_or(QString()));
    // The order's transport is charged on its first delivery only.
    const double carriage = order.deliveries == 0 ? order.shippingCost : 0;
    m_head.carriage = carriage;
    if (carriage > 0)
        m_carriage->setText(QString::number(carriage, 'f', 2));
    else
        m_carriage->clear();
    // The order's costs are in its own currency, at the rate it was placed at.
    const double rate = order.isForeign(business) ? *order.fxRate : 1;
    setCurrency(order.currencyCode(business), rate);
    m_currency->showRate(rate);
    m_model->setLines(std::move(lines));
    bindSupplierPicker();
    showMode();
    refresh();
    Q_EMIT orderTaken();
    return true;
}

QCoro::Task<> ReceiptForm::loadFromOrder()
{
    QPointer<ReceiptForm> self(this);
    PurchaseOrderService service(m_scope.api(), m_scope.syncEngine());
    const std::optional<QList<PurchaseOrder>> orders = co_await ui::guarded(this, service.openOrders());
    if (!self || !orders)
        co_return;
    if (orders->isEmpty()) {
        showErrorSnackBar(this, tr("Nothing is on order. Raise one under Orders first."));
        co_return;
    }
    const QString currency = m_scope.settings().settings().currency;
    auto *dialog = new OrderChoiceDialog(this, *orders, currency);
    std::function<std::optional<int>(const OrderChoiceDialog &)> answerOf = &OrderChoiceDialog::chosen;
    const std::optional<std::optional<int>> chosen = co_await ui::askDialog(dialog, std::move(answerOf));
    if (!self || !chosen || !*chosen)
        co_return;
    fillFromOrder(orders->at(**chosen));
}

} // namespace tandivo::purchasing
