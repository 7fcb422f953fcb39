/*
 * Shows the open purchase orders as cards and runs the actions a user can take on one. load()
 * reads the orders into the record model and ends in show(), which picks the empty page or the
 * list and writes the totals; the card list calls card() back for its rows. pay(), edit(),
 * cancel() and track() are coroutines that ask in a dialog and, on success, reload the list and
 * emit changed() for the owner. They hold a QPointer across each wait, since the widget can be
 * destroyed meanwhile. setLists() comes before edit() and track(), which pass those products and
 * suppliers on.
 */
#include "features/purchasing/orders/purchase_orders_list.h"

#include "features/purchasing/orders/deposit_dialog.h"
#include "features/purchasing/orders/order_edit_dialog.h"
#include "features/purchasing/orders/track_dialog.h"
#include "features/purchasing/rows/card_list_view.h"
#include "features/purchasing/shipments/shipment_detail_screen.h"

#include "core/async.h"
#include "core/format.h"
#include "core/off_thread.h"
#include "services/purchasing/purchase_order_service.h"
#include "services/purchasing/purchase_record.h"
#include "services/purchasing/shipment_service.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/empty_state.h"
#include "shared/navigation/navigator.h"
#include "shared/snack_bar.h"
#include "shared/ui/buttons.h"
#include "shared/ui/card.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/guarded.h"
#include "shared/ui/labels.h"
#include "shared/ui/load_stack.h"
#include "shared/ui/roles.h"
#include "shared/ui/rows.h"
#include "shared/ui/user_message.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace tandivo::purchasing {

namespace {

// "GHS 1,300.00" or, with orders in other currencies, "GHS 800.00 + USD 500.00".
QString moneyByCurrency(const QList<CurrencyAmount> &sums)
{
    // An empty list gives an empty string, and a single currency comes out with no plus sign.
    QStringList parts;
    for (const CurrencyAmount &c : sums)
        parts.append(format::money(c.currency, c.amount));
    return parts.join(QStringLiteral(" + "));
}

} // namespace

// Works from whole days as daysWaiting() counts them, with the date shown in local time. An order
// from 5 March with a count of 3 reads "5 Mar · 3 days ago".
QString orderAgeText(const PurchaseOrder &order, const QDateTime &now)
{
    const std::optional<QDateTime> created = order.created();
    if (!created)
        return QObject::tr("Ordered today");
    const int days = daysWaiting(*created, now);
    // The C locale keeps the month names in English whatever the system's language.
    const QString date = QLocale::c().toString(created->toLocalTime().date(), QStringLiteral("d MMM"));
    // A count below zero, from a creation time later than now, also reads as today.
    if (days <= 0)
        return QObject::tr("%1 · today").arg(date);
    if (days == 1)
        return QObject::tr("%1 · 1 day ago").arg(date);
    return QObject::tr("%1 · %2 days ago").arg(date).arg(days);
}

// Members are initialised in the order the header declares them: m_cards is built on m_content, so
// m_content must stay declared ahead of it. m_empty starts without a parent and gets one when it
// is added to the stack.
PurchaseOrdersList::PurchaseOrdersList(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope),
      m_stack(new ui::LoadStack({QStringLiteral("ordersLoading"), QStringLiteral("ordersError")}, this)),
      m_empty(new EmptyState(Glyph::inventory, tr("Nothing on order"),
                             tr("Orders you place appear here until the goods arrive, with what you have paid and what "
                                "is still owed to you."))),
      m_content(new QWidget(this)),
      m_model(new ui::RecordModel<PurchaseOrder>(
          {{.title = tr("Order"),
            .text = [](const PurchaseOrder &o) -> QString { return o.purchaseNo + u"  ·  " + o.supplierName; }}},
          this)),
      m_cards(new CardListView(QStringLiteral("orderCards"), m_content))
{
    setObjectName(QStringLiteral("ordersList"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_stack);
    connect(m_stack, &ui::LoadStack::retryRequested, this, [this] { startDetached(load()); });
    m_empty->setObjectName(QStringLiteral("ordersEmpty"));
    m_stack->addWidget(m_empty);

    auto *summaryRow = new QWidget(m_content);
    auto *sr = new QHBoxLayout(summaryRow);
    sr->setContentsMargins(0, 0, 0, 0);
    m_summary = ui::label(QString(), ui::TextRole::body, summaryRow, QStringLiteral("ordersSummary"));
    ui::setEmphasis(m_summary, true);
    m_advance = ui::label(QString(), ui::TextRole::warning, summaryRow, QStringLiteral("paidInAdvance"));
    sr->addWidget(m_summary);
    sr->addWidget(m_advance);
    sr->addStretch(1);
    m_cards->setModel(m_model);
    // The list keeps these callbacks and passes a row number, so the order is looked up in the
    // model at the time of the call. The second one answers how many goods lines the order has,
    // which is how many line rows card() would add, without building the card.
    m_cards->setCards([this](int row) { return card(m_model->at(row)); },
                      [this](int row) { return int(m_model->at(row).lines.size()); });
    auto *cl = new QVBoxLayout(m_content);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->addWidget(summaryRow);
    cl->addWidget(m_cards, 1);
    m_stack->addWidget(m_content);
}

void PurchaseOrdersList::setLists(catalog::ProductList products, QList<Supplier> suppliers)
{
    m_products = std::move(products);
    m_suppliers = std::move(suppliers);
}

// Each call takes a new number, and only the call holding the latest one may touch the view. When
// two loads overlap, the first answer is dropped, whether it succeeds or fails, and the second
// decides what is shown.
QCoro::Task<> PurchaseOrdersList::load()
{
    const int number = m_loads.next();
    m_loading = true;
    m_stack->showLoading();
    PurchaseOrderService service(m_scope.api(), m_scope.syncEngine());
    auto onFailure = ui::OnFailure::handle([this, number](const ui::Failure &f) {
        // An older load that fails must not put its error over the newer load's spinner, nor clear
        // m_loading while that one still runs.
        if (!m_loads.isCurrent(number))
            return;
        m_loading = false;
        m_stack->showFailure(tr("Could not load orders"), f.message);
    });
    std::optional<QList<PurchaseOrder>> orders = co_await ui::guarded(this, service.openOrders(), std::move(onFailure));
    // m_loading is left alone here: on failure the handler has dealt with it, and after a newer
    // load began it belongs to that one.
    if (!orders || !m_loads.isCurrent(number))
        co_return;
    m_loading = false;
    m_model->setRecords(std::move(*orders));
    show();
}

// This hides QWidget::show() inside the class: a plain show() here fills in the totals and picks
// the page, and does not make the widget visible. It reads the model, so the records must be set
// first.
void PurchaseOrdersList::show()
{
    const QList<PurchaseOrder> &orders = m_model->records();
    if (orders.isEmpty()) {
        m_stack->setCurrentWidget(m_empty);
        return;
    }
    // Each order's amounts are in its own currency: summed per currency, never mixed.
    const QString currency = m_scope.settings().settings().currency;
    const QList<CurrencyAmount> outstanding = sumByCurrency(orders, &PurchaseOrder::outstandingValue, currency);
    const QList<CurrencyAmount> paid = sumByCurrency(orders, &PurchaseOrder::unusedDeposit, currency);
    // Count and sums cover all the records in the model, not just the orders whose cards are
    // built.
    m_summary->setText(tr("%1 order(s) awaiting delivery - %2 of goods")
                           .arg(orders.size())
                           .arg(moneyByCurrency(outstanding)));
    m_advance->setText(tr("%1 paid in advance").arg(moneyByCurrency(paid)));
    // One currency above zero is enough to show the label: with GHS 0 and USD 50 paid it appears,
    // with nothing paid in any currency it stays hidden.
    m_advance->setVisible(std::any_of(paid.cbegin(), paid.cend(), [](const CurrencyAmount &c) { return c.amount > 0; }));
    m_stack->setCurrentWidget(m_content);
    // Comes last, when the model holds the new records and the content page is the current one.
    m_cards->fillView();
}

// Builds one card and returns its holder without a parent, so the caller has to take ownership.
// Everything else hangs below the holder and goes with it.
QWidget *PurchaseOrdersList::card(const PurchaseOrder &order)
{
    const QString currency = order.currencyCode(m_scope.settings().settings().currency);
    // The card stands in the middle of a row no wider than a page.
    auto *holder = new QWidget;
    auto *hl = new QHBoxLayout(holder);
    hl->setContentsMargins(0, 4, 0, 4);
    auto *c = new ui::Card(holder, QStringLiteral("orderCard"));
    // In a 1500 pixel row the card stops at 1100 and the two stretches share what is left; in a
    // narrower one the card takes the width.
    c->setMaximumWidth(1100);
    hl->addStretch(0);
    hl->addWidget(c, 1);
    hl->addStretch(0);
    auto *first = new QWidget(c);
    auto *fl = new QHBoxLayout(first);
    fl->setContentsMargins(0, 0, 0, 0);
    QLabel *title = ui::label(tr("%1  ·  %2").arg(order.purchaseNo, order.supplierName), ui::TextRole::body, first,
                              QStringLiteral("orderTitle"));
    ui::setEmphasis(title, true);
    QLabel *value = ui::label(format::money(currency, order.outstandingValue), ui::TextRole::body, first,
                              QStringLiteral("orderValue"));
    ui::setEmphasis(value, true);
    fl->addWidget(title, 1);
    fl->addWidget(value);
    c->add(first);

    auto *second = new QWidget(c);
    auto *sl = new QHBoxLayout(second);
    sl->setContentsMargins(0, 0, 0, 0);
    const std::optional<QDateTime> created = order.created();
    // Strictly more than the limit: with the 20 days the header gives, day 20 still has the quiet
    // style and day 21 is the first in red. An order without a creation date is never overdue.
    const bool overdue = created && daysWaiting(*created, m_scope.clock().now()) > kOverdueAfterDays;
    QLabel *age = ui::label(orderAgeText(order, m_scope.clock().now()), overdue ? ui::TextRole::error : ui::TextRole::helper, second,
                            QStringLiteral("orderAge"));
    ui::setEmphasis(age, overdue);
    sl->addWidget(age);
    if (const QString ref = order.reference.value_or(QString()).trimmed(); !ref.isEmpty()) {
        QLabel *r = ui::label(ref, ui::TextRole::helper, second, QStringLiteral("orderReference"));
        // A QLabel left to itself guesses the format and would render text that looks like HTML; a
        // reference has to appear as it was written.
        r->setTextFormat(Qt::PlainText);
        sl->addWidget(r);
    }
    if (order.partlyDelivered)
        sl->addWidget(ui::label(tr("%1 part-delivery(ies)").arg(order.deliveries), ui::TextRole::helper, second,
                                QStringLiteral("orderDeliveries")));
    // Shows what deliveries have not used yet, while the Pay button further down goes by the total
    // paid. An order whose deposit is used up therefore loses this label but still offers "Pay
    // more".
    if (order.unusedDeposit > 0)
        sl->addWidget(ui::label(tr("%1 paid").arg(format::money(currency, order.unusedDeposit)), ui::TextRole::success, second,
                                QStringLiteral("orderPaid")));
    sl->addStretch(1);
    c->add(second);

    for (const PurchaseOrderLine &l : order.lines) {
        auto *row = new QWidget(c);
        row->setObjectName(QStringLiteral("orderLine"));
        auto *rl = new QHBoxLayout(row);
        rl->setContentsMargins(0, 0, 0, 0);
        // The product code follows the name only when there is one, so a line without it has no
        // trailing spaces.
        const QString name = l.sku.isEmpty() ? l.displayName() : l.displayName() + QStringLiteral("  ") + l.sku;
        QLabel *n = ui::label(name, ui::TextRole::body, row);
        n->setTextFormat(Qt::PlainText);
        rl->addWidget(n, 1);
        rl->addWidget(ui::label(tr("%1 due").arg(quantityText(l.outstanding)), ui::TextRole::body, row));
        c->add(row);
    }

    QPointer<PurchaseOrdersList> self(this);
    QPushButton *edit = ui::button(ui::ButtonRole::text, QStringLiteral("editOrder"), tr("Edit"), c, Glyph::edit);
    QPushButton *cancel = ui::button(ui::ButtonRole::text, QStringLiteral("cancelOrder"), tr("Cancel"), c, Glyph::close);
    QPushButton *pay = ui::button(ui::ButtonRole::outlined, QStringLiteral("payOrder"),
                                  order.paid > 0 ? tr("Pay more") : tr("Pay"), c, Glyph::payments);
    QPushButton *receive =
        ui::button(ui::ButtonRole::filled, QStringLiteral("receiveOrder"), tr("Receive"), c, Glyph::inventory);
    // Each handler captures its own copy of the order, because the reference belongs to the model
    // and the next load replaces the records there. The this-> is needed: inside this function
    // edit, cancel and pay name the buttons, not the methods.
    connect(edit, &QPushButton::clicked, this, [this, order] { startDetached(this->edit(order)); });
    connect(cancel, &QPushButton::clicked, this, [this, order] { startDetached(this->cancel(order)); });
    connect(pay, &QPushButton::clicked, this, [this, order] { startDetached(this->pay(order)); });
    connect(receive, &QPushButton::clicked, this, [this, order] { Q_EMIT receiveRequested(order); });
    QList<QPushButton *> actions{edit, cancel};
    // The setting is read while the card is being built, so a card already made keeps its set of
    // buttons until it is built again.
    if (m_scope.settings().settings().shipmentsEnabled) {
        QPushButton *track =
            ui::button(ui::ButtonRole::text, QStringLiteral("trackOrder"), tr("Track"), c, Glyph::localShipping);
        connect(track, &QPushButton::clicked, this, [this, order] { startDetached(this->track(order)); });
        actions << track;
    }
    // Added after the optional Track, so Pay and Receive stay at the right-hand end with or
    // without it.
    actions << pay << receive;
    c->add(ui::buttonRow(actions, Qt::AlignRight));
    return holder;
}

// Refuses before opening the dialog when the order's terms have a problem, and shows that problem
// in the error bar.
QCoro::Task<> PurchaseOrdersList::pay(PurchaseOrder order)
{
    QPointer<PurchaseOrdersList> self(this);
    const QString business = m_scope.settings().settings().currency;
    if (const std::optional<QString> problem = order.termsProblem(business)) {
        showErrorSnackBar(this, *problem);
        co_return;
    }
    // Currency and number are taken now because the order itself is moved into the dialog, and the
    // message after the wait still needs both.
    const QString currency = order.currencyCode(business);
    const QString number = order.purchaseNo;
    auto *dialog = new DepositDialog(this, m_scope, m_depositKeys[order.id], std::move(order));
    std::function<std::optional<double>(const DepositDialog &)> answerOf = &DepositDialog::paid;
    // There are two layers: the outer optional is empty when the dialog gave no answer, the inner
    // one when it closed without a payment. Only when both hold a value is the amount announced
    // and the list reloaded.
    const std::optional<std::optional<double>> paid = co_await ui::askDialog(dialog, std::move(answerOf));
    if (!self || !paid || !*paid)
        co_return;
    SnackBar::show(window(), tr("Paid %1 against %2.").arg(format::money(currency, **paid), number));
    startDetached(load());
    Q_EMIT changed();
}

// The dialog gets its own copy of the order, as the number is still read here for the message
// after it closes.
QCoro::Task<> PurchaseOrdersList::edit(PurchaseOrder order)
{
    QPointer<PurchaseOrdersList> self(this);
    auto *dialog = new OrderEditDialog(this, m_scope, order, m_products, m_suppliers);
    std::function<bool(const OrderEditDialog &)> answerOf = &OrderEditDialog::saved;
    const std::optional<bool> saved = co_await ui::askDialog(dialog, std::move(answerOf));
    if (!self || !saved || !*saved)
        co_return;
    SnackBar::show(window(), tr("%1 updated.").arg(order.purchaseNo));
    startDetached(load());
    Q_EMIT changed();
}

// Asks first, with a warning that depends on the money: an unused deposit is named with its
// amount, otherwise the text says that stock does not change. The service is called only after a
// yes.
QCoro::Task<> PurchaseOrdersList::cancel(PurchaseOrder order)
{
    QPointer<PurchaseOrdersList> self(this);
    const QString currency = order.currencyCode(m_scope.settings().settings().currency);
    const QString message =
        order.unusedDeposit > 0
            ? tr("This order has %1 paid against it that no delivery has used. Cancelling stops the delivery being "
                 "expected; that money stays with the supplier as a credit, used by your next payment to them.")
                  .arg(format::money(currency, order.unusedDeposit))
                       : tr("The goods stop being expected. Nothing in stock changes.");
    QCoro::Task<bool> asking = ui::confirm(this, {.title = tr("Cancel %1?").arg(order.purchaseNo),
                                                  .message = message,
                                                  .confirmLabel = tr("Cancel order"),
                                                  .cancelLabel = tr("Keep it"),
                                                  .destructive = true});
    const bool confirmed = co_await std::move(asking);
    if (!self || !confirmed)
        co_return;
    PurchaseOrderService service(m_scope.api(), m_scope.syncEngine());
    const bool done = co_await ui::guarded(this, service.cancel(order.id));
    // A cancellation that failed leaves the list as it is and tells nobody, since nothing changed.
    if (!self || !done)
        co_return;
    startDetached(load());
    Q_EMIT changed();
}

// Runs in three steps: read the open shipments, let the dialog attach the order to one, then open
// that shipment and reload this list on the way back.
QCoro::Task<> PurchaseOrdersList::track(PurchaseOrder order)
{
    QPointer<PurchaseOrdersList> self(this);
    // The open shipments; when they cannot be read, only a new one is offered.
    QList<Shipment> open;
    // A failed read is swallowed on purpose: open stays empty and the dialog then leaves out its
    // choice of shipments. The check on self comes after the catch so that it covers both
    // outcomes.
    try {
        ShipmentService service(m_scope.api(), m_scope.syncEngine());
        QCoro::Task<QList<Shipment>> listing = service.list();
        open = openShipments(co_await std::move(listing));
    } catch (...) {
    }
    if (!self)
        co_return;
    auto *dialog =
        new TrackDialog(this, m_scope, m_trackKeys[order.id], order.id, order.purchaseNo, order.reference, open);
    std::function<QString(const TrackDialog &)> answerOf = &TrackDialog::shipmentId;
    const std::optional<QString> shipmentId = co_await ui::askDialog(dialog, std::move(answerOf));
    // An empty id means the dialog closed without the order having gone into a shipment.
    if (!self || !shipmentId || shipmentId->isEmpty())
        co_return;
    // The key is dropped only once the order is in a shipment. After a failed or dismissed attempt
    // it stays, so a retry on this order uses the same key.
    m_trackKeys.erase(order.id);
    startDetached(load());
    Q_EMIT changed();
    Navigator *nav = Navigator::of(this);
    if (!nav)
        co_return;
    // Taken before the push, while the page that holds this list is still on top; afterwards top()
    // would no longer name the page to come back to.
    QWidget *host = nav->top();
    auto *screen = new ShipmentDetailScreen(m_scope, *shipmentId, m_products, m_suppliers);
    // Back from the shipment: this list and the screen's again.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(nav, &Navigator::pageChanged, this, [this, host, once](QWidget *page) {
        if (page != host)
            return;
        // Cut on the first return, or each later visit to the page would reload the list again.
        // The handle is shared because the lambda is made before connect() has returned it.
        disconnect(*once);
        startDetached(load());
        Q_EMIT changed();
    });
    nav->push(screen);
}

} // namespace tandivo::purchasing
