/*
 * Builds three forms on the shared dialog frame and sends what they hold through ShipmentService.
 * The constructors lay out the fields, then register a check that decides whether a confirm may go
 * on and a coroutine that does the sending. Costs travel to the service as the typed text, while
 * the payment amount is turned into a number here. The coroutines copy the field values into a
 * local struct before they first wait, so the request does not depend on widgets later. Creating a
 * shipment and paying pass an action key along; saving costs passes none.
 */
#include "features/purchasing/shipments/shipment_dialogs.h"

#include "core/format.h"
#include "services/purchasing/payment_methods.h"
#include "services/purchasing/shipment_service.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/ui/form_field.h"
#include "shared/ui/kept_notice.h"
#include "shared/ui/labels.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>

#include <array>

namespace tandivo::purchasing {

namespace {

// The input hint steers on-screen keyboards and does not restrict what can be typed or pasted, so
// the confirm checks still have to parse the text.
ui::FormField *decimalField(const QString &name, const QString &label, QWidget *parent,
                            const QString &text = {})
{
    auto *field = new ui::FormField(name, label, parent);
    field->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    field->edit()->setText(text);
    return field;
}

// Every cost field checked; false when one cannot be read (each shows why).
bool costsReadable(std::initializer_list<ui::FormField *> fields)
{
    // The loop runs through all fields even after one has failed. With "abc" in freight and a
    // negative clearing cost, both show their message in the same attempt. A field without a
    // problem is handed an empty one rather than being skipped, so its earlier message is not left
    // standing.
    bool ok = true;
    for (ui::FormField *f : fields) {
        const std::optional<QString> problem = costProblem(f->edit()->text());
        f->setError(problem);
        ok = ok && !problem;
    }
    return ok;
}

// Adding the widgets to the row makes them children of the new pair, whatever parent they were
// created with. The equal stretch of 1 shares the width between them.
QWidget *sideBySide(QWidget *parent, QWidget *left, QWidget *right)
{
    auto *pair = new QWidget(parent);
    auto *row = new QHBoxLayout(pair);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(left, 1);
    row->addWidget(right, 1);
    return pair;
}

// The order the shipment payment offers its methods in.
constexpr std::array<QStringView, 5> kShipmentPayOrder{u"cash", u"mobile_money", u"bank", u"card", u"cheque"};

} // namespace

std::optional<QString> costProblem(const QString &typed)
{
    // Blank is settled before parsing, so spaces alone count as no cost instead of running into
    // the number message below.
    if (typed.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<double> n = typedNumber(typed);
    if (!n)
        return QObject::tr("Enter a number, or leave it blank for none.");
    // Zero passes: a parsed 0 gives no problem, a parsed -5 is refused.
    if (*n < 0)
        return QObject::tr("A cost cannot be below 0.");
    return std::nullopt;
}

NewShipmentDialog::NewShipmentDialog(QWidget *parent, AppScope &scope, const QList<Branch> &branches,
                                     const std::optional<QString> &branchId)
    : ui::DialogFrame(parent,
                      {.objectName = QStringLiteral("newShipmentDialog"), .title = tr("New Shipment")}),
      m_scope(scope), m_reference(new ui::FormField(QStringLiteral("shipmentReference"),
                                                    tr("Reference (e.g. \"Feb 2026 Container\")"), this)),
      m_destination(new QComboBox(this)),
      m_freight(decimalField(QStringLiteral("shipmentFreight"), tr("Freight"), this)),
      m_clearing(decimalField(QStringLiteral("shipmentClearing"), tr("Clearing / Duty"), this)),
      m_other(decimalField(QStringLiteral("shipmentOther"), tr("Other costs"), this))
{
    m_destination->setObjectName(QStringLiteral("shipmentDestination"));
    for (const Branch &b : branches)
        m_destination->addItem(b.name, b.id);
    // The branch goods are received into, else the first.
    const int at = branchId ? m_destination->findData(*branchId) : -1;
    // With branches A, B and C and the id of B, findData gives 1 and B is selected. An id that is
    // not in the list gives -1, which falls back to 0. With no branches the index stays -1, and
    // the confirm check then refuses to go on.
    m_destination->setCurrentIndex(at >= 0 ? at : (branches.isEmpty() ? -1 : 0));
    body()->addWidget(m_reference);
    body()->addWidget(new ui::FormField(m_destination, QStringLiteral("shipmentDestination"),
                                        tr("Destination (main shop)"), this));
    body()->addWidget(sideBySide(this, m_freight, m_clearing));
    body()->addWidget(m_other);
    body()->addWidget(
        ui::wrappedLabel(tr("Freight, clearing & other costs are spread across the items by value when "
                            "you receive the shipment — giving each product its true landed cost."),
                         ui::TextRole::helper, this, QStringLiteral("shipmentNote")));
    addDismissButton(QStringLiteral("cancelShipment"), tr("Cancel"));
    addConfirmButton(QStringLiteral("createShipment"), tr("Create"));
    // The && stops at a missing destination, so the cost fields are not checked or marked until
    // there is one.
    setConfirmCheck([this] {
        // Nothing happens without a destination.
        return m_destination->currentIndex() >= 0 && costsReadable({m_freight, m_clearing, m_other});
    });
    setConfirmAction([this] { return create(); }, ui::OnFailure::snackBar());
    ui::tellKeptOnClose(this, m_key);
    m_reference->edit()->setFocus();
}

QCoro::Task<> NewShipmentDialog::create()
{
    // The dialog may be destroyed while the service call is pending. The guarded pointer turns
    // null in that case, and it is tested before a member is written after the wait.
    QPointer<NewShipmentDialog> self(this);
    NewShipment shipment{.reference = m_reference->edit()->text(),
                         .branchId = m_destination->currentData().toString(),
                         .freight = m_freight->edit()->text(),
                         .clearing = m_clearing->edit()->text(),
                         .other = m_other->edit()->text()};
    // The service is a local of the coroutine, so it stays alive across the wait below.
    ShipmentService service(m_scope.api(), m_scope.syncEngine());
    QCoro::Task<QString> creating = service.create(std::move(shipment), m_key);
    const QString id = co_await std::move(creating);
    // If the wait ends in an exception this is not reached, and createdId() stays empty. On
    // success the id is stored before the task finishes, so whoever continues after the task can
    // read it.
    if (self)
        m_createdId = id;
}

// Copies the id and fills the fields from the shipment, so the shipment passed in need not outlive
// the constructor.
ShipmentCostsDialog::ShipmentCostsDialog(QWidget *parent, AppScope &scope, const Shipment &shipment)
    : ui::DialogFrame(parent,
                      {.objectName = QStringLiteral("shipmentCostsDialog"), .title = tr("Shipment costs")}),
      m_scope(scope), m_shipmentId(shipment.id),
      m_reference(new ui::FormField(QStringLiteral("costsReference"), tr("Reference"), this)),
      m_freight(decimalField(QStringLiteral("costsFreight"), tr("Freight"), this,
                             shipmentNumText(shipment.freightCost))),
      m_clearing(decimalField(QStringLiteral("costsClearing"), tr("Clearing / Duty"), this,
                              shipmentNumText(shipment.clearingCost))),
      m_other(decimalField(QStringLiteral("costsOther"), tr("Other costs"), this,
                           shipmentNumText(shipment.otherCost)))
{
    m_reference->edit()->setText(shipment.reference.value_or(QString()));
    body()->addWidget(m_reference);
    body()->addWidget(sideBySide(this, m_freight, m_clearing));
    body()->addWidget(m_other);
    addDismissButton(QStringLiteral("cancelCosts"), tr("Cancel"));
    addConfirmButton(QStringLiteral("saveCosts"), tr("Save"));
    // The reference is free text and takes no part in the check.
    setConfirmCheck([this] { return costsReadable({m_freight, m_clearing, m_other}); });
    setConfirmAction([this] { return save(); }, ui::OnFailure::snackBar());
}

// Sends all four values, so a field nobody touched goes out with the text it was filled with. No
// member is used after the wait, which is why there is no guarded pointer here as in create().
QCoro::Task<> ShipmentCostsDialog::save()
{
    ShipmentCosts costs{.reference = m_reference->edit()->text(),
                        .freight = m_freight->edit()->text(),
                        .clearing = m_clearing->edit()->text(),
                        .other = m_other->edit()->text()};
    ShipmentService service(m_scope.api(), m_scope.syncEngine());
    QCoro::Task<> saving = service.updateCosts(m_shipmentId, std::move(costs));
    co_await std::move(saving);
}

// The order of initialization matters. The base is built first, so the title reads the supplier
// name before order is moved into m_order. m_order is declared ahead of m_amount in the class, so
// its balance is already there when the amount field is filled. From the move on, the code has to
// use m_order.
ShipmentPayDialog::ShipmentPayDialog(QWidget *parent, AppScope &scope, ActionKey key, ShipmentOrder order)
    : ui::DialogFrame(parent,
                      {.objectName = QStringLiteral("shipmentPayDialog"),
                       .title = tr("Pay · %1").arg(format::isolated(order.supplierName.value_or(QString()))),
                       .width = ui::DialogWidth::narrow}),
      m_scope(scope), m_key(std::move(key)), m_order(std::move(order)),
      m_amount(decimalField(QStringLiteral("shipmentPayAmount"), tr("Amount"), this,
                            shipmentNumText(m_order.balance))),
      m_method(new QComboBox(this))
{
    const QString currency = m_scope.settings().settings().currency;
    body()->addWidget(ui::label(tr("Balance %1").arg(format::money(currency, m_order.balance)),
                                ui::TextRole::helper, this, QStringLiteral("shipmentPayBalance")));
    body()->addWidget(m_amount);
    m_method->setObjectName(QStringLiteral("shipmentPayMethod"));
    // The code is stored as item data, and pay() sends that rather than the translated label. The
    // first entry added becomes the current one, so cash is preselected. A code added to the array
    // must be one paymentMethod() knows, as its result is dereferenced directly.
    for (QStringView code : kShipmentPayOrder)
        m_method->addItem(paymentMethod(code)->label(), code.toString());
    body()->addWidget(new ui::FormField(m_method, QStringLiteral("shipmentPayMethod"), tr("Method"), this));
    addDismissButton(QStringLiteral("cancelShipmentPay"), tr("Cancel"));
    addConfirmButton(QStringLiteral("recordShipmentPay"), tr("Record payment"));
    setConfirmCheck([this] {
        const std::optional<double> amount = typedNumber(m_amount->edit()->text());
        std::optional<QString> problem;
        // Blank, unreadable, zero and negative amounts share one message. An amount above zero
        // goes on to be judged against the balance of the order.
        if (!amount || *amount <= 0)
            problem = tr("Enter an amount greater than zero.");
        else
            problem = shipmentPaymentProblem(*amount, m_order.balance);
        m_amount->setError(problem);
        return !problem;
    });
    setConfirmAction([this] { return pay(); }, ui::OnFailure::snackBar());
    ui::tellKeptOnClose(this, m_key);
    m_amount->edit()->setFocus();
    // The field starts with the full balance; selecting it lets a partial amount be typed straight
    // over it.
    m_amount->edit()->selectAll();
}

QCoro::Task<> ShipmentPayDialog::pay()
{
    // The order is copied, not moved, so m_order is still whole if the payment fails and is
    // confirmed again from this dialog. The confirm check has already refused text that does not
    // parse, so the 0 is a mere fallback for the empty optional.
    ShipmentPayment payment{.order = m_order,
                            .amount = typedNumber(m_amount->edit()->text()).value_or(0),
                            .method = m_method->currentData().toString()};
    ShipmentService service(m_scope.api(), m_scope.syncEngine());
    QCoro::Task<> paying = service.pay(std::move(payment), m_key);
    co_await std::move(paying);
}

} // namespace tandivo::purchasing
