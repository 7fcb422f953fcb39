/*
 * Collects one stock adjustment and sends it through the stock service. On confirm, check()
 * validates the fields and shows their messages, while submit() takes the values from draft() and
 * awaits the service. The same m_key goes along with each send. The way the service took the
 * adjustment is stored in m_outcome, which the caller reads through outcome().
 */
#include "features/stock/movements/adjustment_dialog.h"

#include "features/stock/movements/stock_product_choice.h"

#include "shared/ui/combo.h"
#include "shared/ui/form_field.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

namespace tandivo::stock {

AdjustmentDialog::AdjustmentDialog(QWidget *parent, StockService service, const QList<Branch> &branches,
                                   catalog::ProductList products)
    : DialogFrame(parent, {.objectName = QStringLiteral("adjustmentDialog"),
                           .title = tr("Stock Adjustment"),
                           .width = ui::DialogWidth::wide}),
      m_service(std::move(service)), m_branch(ui::comboBox(QStringLiteral("adjustBranch"))),
      m_product(new StockProductChoice(std::move(products))),
      m_type(ui::comboBox(QStringLiteral("adjustType")))
{
    for (const Branch &b : branches)
        m_branch->addItem(b.name, b.id);
    body()->addWidget(new ui::FormField(m_branch, QStringLiteral("adjustBranch"), tr("Branch"), this));
    body()->addWidget(m_product);
    // The second argument is the value that goes into the draft, so it stays untranslated while
    // the visible text follows the language.
    m_type->addItem(tr("Correction (+/-)"), QStringLiteral("CORRECTION"));
    m_type->addItem(tr("Waste"), QStringLiteral("WASTE"));
    m_type->addItem(tr("Expiry"), QStringLiteral("EXPIRY"));
    body()->addWidget(new ui::FormField(m_type, QStringLiteral("adjustType"), tr("Type"), this));
    m_quantity = new ui::FormField(QStringLiteral("adjustQuantity"), tr("Quantity"), this);
    m_quantity->setLabel(tr("Quantity *"));
    m_quantity->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Unlike a movement, an adjustment may be negative: -3 passes, while 0 and text that does not
    // read as a number are refused.
    m_quantity->addRule([](const QString &v) -> std::optional<QString> {
        const std::optional<double> q = typedQuantity(v);
        if (!q)
            return tr("Enter a valid quantity");
        if (*q == 0)
            return tr("Quantity cannot be zero");
        return std::nullopt;
    });
    body()->addWidget(m_quantity);
    m_reason = new ui::FormField(QStringLiteral("adjustReason"), tr("Reason"), this);
    body()->addWidget(m_reason);

    addDismissButton(QStringLiteral("cancelAdjustment"), tr("Cancel"));
    addConfirmButton(QStringLiteral("saveAdjustment"), tr("Save"));
    setConfirmCheck([this] { return check(); });
    setConfirmAction([this] { return submit(); });
}

bool AdjustmentDialog::check()
{
    // Both messages show together.
    const bool quantityReads = m_quantity->validate();
    const bool productChosen = m_product->validate();
    // A missing branch blocks the save without a message of its own; this happens when the branch
    // list is empty.
    return quantityReads && productChosen && m_branch->currentIndex() >= 0;
}

// Tests only that the fields can be read. A typed 0 still yields a draft here, because the rule
// against it belongs to the quantity field and is applied by check(). The variant may be absent
// without making the draft empty.
std::optional<AdjustmentDraft> AdjustmentDialog::draft() const
{
    const std::optional<double> quantity = typedQuantity(m_quantity->value());
    if (!quantity || !m_product->product() || m_branch->currentIndex() < 0)
        return std::nullopt;
    return AdjustmentDraft{.branchId = m_branch->currentData().toString(),
                           .productId = m_product->product()->id,
                           .variantId = m_product->variantId(),
                           .quantity = *quantity,
                           .type = m_type->currentData().toString(),
                           .reason = m_reason->edit()->text()};
}

QCoro::Task<> AdjustmentDialog::submit()
{
    // The dialog can be destroyed while the coroutine waits, so the guard is taken before the wait
    // and tested before m_outcome is written. If the awaited call throws, m_outcome keeps its
    // earlier value.
    QPointer<AdjustmentDialog> self(this);
    const std::optional<AdjustmentDraft> now = draft();
    if (!now)
        co_return;
    QCoro::Task<SubmitOutcome> sending = m_service.adjust(*now, m_key);
    const SubmitOutcome out = co_await std::move(sending);
    if (self)
        m_outcome = out.how;
}

} // namespace tandivo::stock
