/*
 * Collects a transfer of stock to a branch and asks the service to create it. Confirming goes
 * through check(), which validates each field and compares the two branches, and submit(), which
 * sends what draft() reads along with m_key. Success is reported by the created signal, not by a
 * stored result. An unselected source is a valid choice and travels as an empty optional.
 */
#include "features/stock/movements/movement_dialog.h"

#include "features/stock/movements/stock_product_choice.h"

#include "shared/ui/combo.h"
#include "shared/ui/form_field.h"
#include "shared/ui/kept_notice.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

namespace tandivo::stock {

MovementDialog::MovementDialog(QWidget *parent, StockService service, const QList<Branch> &branches,
                               catalog::ProductList products)
    : DialogFrame(parent, {.objectName = QStringLiteral("movementDialog"),
                           .title = tr("Stock Movement"),
                           .width = ui::DialogWidth::wide}),
      m_service(std::move(service)), m_from(ui::comboBox(QStringLiteral("moveFrom"))),
      m_to(ui::comboBox(QStringLiteral("moveTo"))), m_product(new StockProductChoice(std::move(products)))
{
    for (const Branch &b : branches) {
        m_from->addItem(b.name, b.id);
        m_to->addItem(b.name, b.id);
    }
    // A combo box normally selects the first item added to it, which would name a source nobody
    // chose. Index -1 leaves it blank, and draft() reads that as no source branch.
    m_from->setCurrentIndex(-1);
    body()->addWidget(new ui::FormField(m_from, QStringLiteral("moveFrom"),
                                        tr("From Branch (optional, e.g. China supplier = blank)"), this));
    m_toField = new ui::FormField(m_to, QStringLiteral("moveTo"), tr("To Branch"), this);
    // check() sets this error directly, not through a field rule, so it has to be taken away here
    // once another destination is picked.
    connect(m_to, &QComboBox::currentIndexChanged, this, [this] { m_toField->setError(std::nullopt); });
    body()->addWidget(m_toField);
    body()->addWidget(m_product);
    m_quantity = new ui::FormField(QStringLiteral("moveQuantity"), tr("Quantity"), this);
    m_quantity->setLabel(tr("Quantity *"));
    m_quantity->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_quantity->addRule([](const QString &v) -> std::optional<QString> {
        const std::optional<double> q = typedQuantity(v);
        if (!q)
            return tr("Enter a valid quantity");
        // Direction comes from the two branches, so the quantity carries no sign: 0 and -2 are
        // refused, 0.5 passes this test.
        if (*q <= 0)
            return tr("Quantity must be positive");
        return std::nullopt;
    });
    body()->addWidget(m_quantity);
    m_reference = new ui::FormField(QStringLiteral("moveReference"), tr("Reference (e.g. shipment #)"), this);
    body()->addWidget(m_reference);

    addDismissButton(QStringLiteral("cancelMovement"), tr("Cancel"));
    addConfirmButton(QStringLiteral("createMovement"), tr("Create"));
    setConfirmCheck([this] { return check(); });
    setConfirmAction([this] { return submit(); });
    ui::tellKeptOnClose(this, m_key);
}

bool MovementDialog::check()
{
    // Each test runs before the results are combined, so one press shows the messages of all the
    // fields that fail. Joining the calls with && would stop at the first.
    const bool quantityReads = m_quantity->validate();
    const bool productChosen = m_product->validate();
    bool destination = m_to->currentIndex() >= 0;
    if (!destination) {
        m_toField->setError(tr("Select a destination branch"));
    } else if (m_from->currentIndex() >= 0 && m_from->currentData() == m_to->currentData()) {
        m_toField->setError(tr("Choose a branch other than the one it comes from"));
        destination = false;
    }
    return quantityReads && productChosen && destination;
}

// Reads the fields without judging them as a movement: a negative quantity or the same branch on
// both sides still gives a draft. Those cases are held back by check(), so a caller using draft()
// alone must not take a result as valid.
std::optional<MovementDraft> MovementDialog::draft() const
{
    const std::optional<double> quantity = typedQuantity(m_quantity->value());
    if (!quantity || !m_product->product() || m_to->currentIndex() < 0)
        return std::nullopt;
    return MovementDraft{.fromBranchId = m_from->currentIndex() >= 0
                                             ? std::optional<QString>(m_from->currentData().toString())
                                             : std::nullopt,
                         .toBranchId = m_to->currentData().toString(),
                         .productId = m_product->product()->id,
                         .variantId = m_product->variantId(),
                         .quantity = *quantity,
                         .reference = m_reference->edit()->text()};
}

QCoro::Task<> MovementDialog::submit()
{
    const std::optional<MovementDraft> now = draft();
    if (!now)
        co_return;
    // Guards against the dialog being destroyed during the wait; the signal is then not emitted.
    // An exception from the service also skips it, so created stands for a call that returned.
    QPointer<MovementDialog> self(this);
    QCoro::Task<bool> sending = m_service.createMovement(*now, m_key);
    const bool received = co_await std::move(sending);
    if (self)
        Q_EMIT created(received);
}

} // namespace tandivo::stock
