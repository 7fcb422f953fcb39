/*
 * Shows one shipment and runs the actions on it. load fetches the record and showRecord builds the
 * whole content from it anew, so no widget is ever patched after a change. The buttons start
 * detached coroutines, which check that an action may run, ask the user, and then go through
 * runAction, or through afterDialog where the dialog does the sending itself. Both end in another
 * load. m_busy spans the change and its reload, and setBusy carries it to the buttons marked by
 * markAction.
 */
#include "features/purchasing/shipments/shipment_detail_screen.h"

#include "features/purchasing/shipments/shipment_chip.h"
#include "features/purchasing/shipments/shipment_dialogs.h"
#include "features/purchasing/shipments/shipment_order_card.h"
#include "features/purchasing/shipments/shipment_order_dialog.h"

#include "core/async.h"
#include "core/format.h"
#include "services/purchasing/shipment_service.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/app_bar.h"
#include "shared/empty_state.h"
#include "shared/navigation/navigator.h"
#include "shared/snack_bar.h"
#include "shared/ui/buttons.h"
#include "shared/ui/card.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/guarded.h"
#include "shared/ui/kept_notice.h"
#include "shared/ui/labels.h"
#include "shared/ui/load_stack.h"
#include "shared/ui/roles.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo::purchasing {

namespace {

// Marks a button as one of the screen's actions: disabled while one runs,
// and while `allowed` is false.
void markAction(QAbstractButton *button, bool allowed = true)
{
    // Kept as properties on the buttons, so setBusy finds them by searching the content and there
    // is no list to update when showRecord replaces them.
    button->setProperty("shipmentAction", true);
    button->setProperty("actionAllowed", allowed);
}

// The layout makes `right` a child of the row, whatever parent it was created with. The left label
// takes the stretch and so pushes the value to the right edge.
QWidget *summaryRow(QWidget *parent, const QString &left, QLabel *right)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ui::label(left, ui::TextRole::body, row), 1);
    layout->addWidget(right);
    return row;
}

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    return line;
}

} // namespace

// Members are initialised in the order the class declares them. m_chip takes m_bar as its parent,
// so m_bar has to stay declared before it.
ShipmentDetailScreen::ShipmentDetailScreen(AppScope &scope, QString shipmentId, catalog::ProductList products,
                                           QList<Supplier> suppliers, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_shipmentId(std::move(shipmentId)), m_products(std::move(products)),
      m_suppliers(std::move(suppliers)), m_bar(new AppBar(tr("Shipment"), this)), m_chip(new QLabel(m_bar)),
      m_body(new ui::LoadStack({QStringLiteral("loading"), QStringLiteral("loadError")}, this))
{
    setObjectName(QStringLiteral("shipmentDetailScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar->addBackButton();
    // A desktop has no pull-down: the same reload from the bar.
    QToolButton *refresh = m_bar->addAction(Glyph::refresh, QStringLiteral("refreshShipment"), tr("Refresh"));
    // Refresh is ignored while an action runs, since a successful action ends in a load of its
    // own. This button sits in the bar, outside the content setBusy searches, so it has to look at
    // m_busy itself.
    connect(refresh, &QToolButton::clicked, this, [this] {
        if (!m_busy)
            startDetached(load());
    });
    // The status label follows the title.
    if (auto *barRow = qobject_cast<QHBoxLayout *>(m_bar->layout())) {
        QLabel *title = m_bar->findChild<QLabel *>(QStringLiteral("appBarTitle"));
        const int at = barRow->indexOf(title);
        // The title gives up its stretch so that the chip can stand right beside it, and a new
        // stretch behind the chip takes the free width. With the title at index 1, the chip goes
        // to 2 and the stretch to 3.
        barRow->setStretch(at, 0);
        barRow->insertWidget(at + 1, m_chip, 0, Qt::AlignVCenter);
        barRow->insertStretch(at + 2, 1);
    }
    m_chip->setObjectName(QStringLiteral("shipmentChip"));
    // Hidden until showRecord has a status to show.
    m_chip->hide();
    column->addWidget(m_bar);
    column->addWidget(m_body, 1);

    connect(m_body, &ui::LoadStack::retryRequested, this, [this] { startDetached(load()); });
    startDetached(load());
    // The lambda reads the keys when it is called, so it reports their state at that moment and
    // not the one at construction.
    ui::tellKeptOnClose(this, [this] { return QList<ActionKey>{m_payKey, m_orderKey, m_receiveKey}; });
}

// Falls back to the plain word both before the first record and for a record whose own title is
// empty.
QString ShipmentDetailScreen::title() const
{
    if (!m_record)
        return tr("Shipment");
    const QString t = m_record->title();
    return t.isEmpty() ? tr("Shipment") : t;
}

// Each load takes a number, and an answer counts only while its number is the current one. If a
// second load starts while the first is still out, the first one's answer is dropped, good or bad,
// and only the second changes the screen. A record from an earlier load stays in m_record until a
// new one replaces it.
QCoro::Task<> ShipmentDetailScreen::load()
{
    const int number = m_loads.next();
    m_loading = true;
    m_error.reset();
    m_body->showLoading();
    ShipmentService service(m_scope.api(), m_scope.syncEngine());
    auto onFailure = ui::OnFailure::handle([this, number](const ui::Failure &f) {
        // A late failure must not clear m_loading or cover the page, as both now belong to the
        // newer load.
        if (!m_loads.isCurrent(number))
            return;
        m_loading = false;
        m_error = f.message;
        m_body->showFailure(tr("Could not load"), *m_error);
    });
    std::optional<Shipment> loaded = co_await ui::guarded(this, service.load(m_shipmentId), std::move(onFailure));
    // Without a result there is nothing to store, and a failure has already been shown by the
    // handler above.
    if (!loaded || !m_loads.isCurrent(number))
        co_return;
    m_loading = false;
    m_record = std::move(loaded);
    showRecord();
}

// Needs m_record to be set, as it is read without a check; load calls this right after storing
// one. It replaces the content page and ends by bringing the new buttons into the current busy
// state.
void ShipmentDetailScreen::showRecord()
{
    const Shipment &s = *m_record;
    const QString text = title();
    QLabel *titleLabel = m_bar->findChild<QLabel *>(QStringLiteral("appBarTitle"));
    // A long title is cut at 640 px to leave the bar room for the chip and the buttons; the
    // tooltip keeps the full text.
    m_bar->setTitle(titleLabel ? titleLabel->fontMetrics().elidedText(text, Qt::ElideRight, 640) : text);
    if (titleLabel)
        titleLabel->setToolTip(text);
    showShipmentChip(m_chip, s.status);

    // The old page leaves the stack at once but is deleted only when control is back in the event
    // loop, so no button is destroyed while its own signal may still be running.
    if (m_content) {
        m_body->removeWidget(m_content);
        m_content->deleteLater();
    }
    const QString currency = m_scope.settings().settings().currency;
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("shipmentContent"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *inner = new QWidget(scroll);
    // A column of at most 900 px, centred across, from the top down.
    auto *across = new QHBoxLayout(inner);
    across->setContentsMargins(16, 16, 16, 16);
    auto *holder = new QWidget(inner);
    holder->setMaximumWidth(900);
    // The stretches 1, 100 and 1 let the holder fill a narrow window and centre it in a wide one.
    // At 1400 px, 1368 remain inside the margins: the holder stops at 900 and each side gets 234.
    // At 400 px it gets about 361 of 368.
    across->addStretch(1);
    across->addWidget(holder, 100);
    across->addStretch(1);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(summaryCard(s, inner));
    // A locked shipment gets no actions bar, and further down no way to add an order or edit the
    // costs.
    if (!s.locked())
        column->addWidget(actionsBar(s, inner));

    auto *heading = new QHBoxLayout;
    QLabel *ordersTitle =
        ui::label(tr("Supplier orders"), ui::TextRole::title, inner, QStringLiteral("ordersHeading"));
    heading->addWidget(ordersTitle, 1);
    if (!s.locked()) {
        QPushButton *add =
            ui::button(ui::ButtonRole::text, QStringLiteral("addOrder"), tr("Add order"), inner, Glyph::add);
        markAction(add);
        connect(add, &QPushButton::clicked, this, [this] { startDetached(addOrder()); });
        heading->addWidget(add);
    }
    column->addLayout(heading);
    for (const ShipmentOrder &o : s.orders) {
        auto *card = new ShipmentOrderCard(o, currency, s.locked(), inner);
        // The cards are new after each load, so which ones are open is kept by order id in
        // m_unfolded; otherwise a reload would forget it.
        card->setUnfolded(m_unfolded.contains(o.id));
        // The id is captured by copy because `o` refers into m_record, which the next load
        // replaces while the connection may still be alive.
        connect(card, &ShipmentOrderCard::foldChanged, this, [this, id = o.id](bool on) {
            if (on)
                m_unfolded.insert(id);
            else
                m_unfolded.remove(id);
        });
        // The card may come without a pay or remove button, and then there is nothing to mark or
        // connect. The order itself is captured by copy, for the same reason as the id.
        if (card->payButton()) {
            markAction(card->payButton());
            connect(card, &ShipmentOrderCard::payRequested, this, [this, o] { startDetached(pay(o)); });
        }
        if (card->removeButton()) {
            markAction(card->removeButton());
            connect(card, &ShipmentOrderCard::removeRequested, this,
                    [this, o] { startDetached(removeOrder(o)); });
        }
        column->addWidget(card);
    }
    if (s.orders.isEmpty()) {
        QLabel *none = ui::label(tr("No orders yet. Add a supplier order to this shipment."),
                                 ui::TextRole::helper, inner, QStringLiteral("noOrders"));
        column->addWidget(none, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    scroll->setWidget(inner);
    m_content = scroll;
    m_body->addWidget(m_content);
    m_body->setCurrentWidget(m_content);
    // New buttons start out enabled. This disables the ones not allowed and, when the rebuild
    // happens inside an action's reload, all marked ones until that action ends.
    setBusy(m_busy);
}

// Builds the card from the record alone. The totals are printed as the record holds them and are
// not added up here, so they cannot drift from the figures that were loaded.
QWidget *ShipmentDetailScreen::summaryCard(const Shipment &s, QWidget *parent)
{
    const QString currency = m_scope.settings().settings().currency;
    auto *card = new ui::Card(parent, QStringLiteral("summaryCard"));
    auto *top = new QWidget(card);
    auto *topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(0, 0, 0, 0);
    topRow->addWidget(icons::label(Glyph::localShipping, 20, ui::color(ui::ColorRole::primary), top));
    topRow->addWidget(ui::label(tr("Destination: %1").arg(format::isolated(s.branchName())),
                                ui::TextRole::body, top, QStringLiteral("destination")),
                      1);
    if (!s.locked()) {
        auto *edit = new QToolButton(top);
        edit->setObjectName(QStringLiteral("editCosts"));
        edit->setToolTip(tr("Edit costs"));
        edit->setIcon(icons::icon(Glyph::edit, 20));
        edit->setAutoRaise(true);
        markAction(edit);
        connect(edit, &QToolButton::clicked, this, [this] { startDetached(editCosts()); });
        topRow->addWidget(edit);
    }
    card->add(top);
    // The C locale gives English day and month names whatever the user's locale is. Without an
    // expected date the line is left out.
    if (const std::optional<QDate> eta = s.expected()) {
        card->add(ui::label(tr("ETA %1").arg(QLocale::c().toString(*eta, QStringLiteral("ddd, dd MMM yyyy"))),
                            ui::TextRole::helper, card, QStringLiteral("eta")));
    }
    card->add(divider(card));
    const auto money = [&](double amount, const QString &name, ui::TextRole role, bool strong) {
        QLabel *l = ui::label(format::money(currency, amount), role, card, name);
        ui::setEmphasis(l, strong);
        return l;
    };
    card->add(summaryRow(card, tr("Goods (ordered)"),
                         money(s.orderedTotal, QStringLiteral("orderedTotal"), ui::TextRole::body, false)));
    card->add(summaryRow(card, tr("Freight + clearing + other"),
                         money(s.extraCost, QStringLiteral("extraCost"), ui::TextRole::body, false)));
    card->add(divider(card));
    card->add(summaryRow(card, tr("Landed total"),
                         money(s.landedTotal, QStringLiteral("landedTotal"), ui::TextRole::body, true)));
    card->add(summaryRow(card, tr("Paid to suppliers"),
                         money(s.paidTotal, QStringLiteral("paidTotal"), ui::TextRole::success, false)));
    // The balance changes colour with owing(): the warning role while something is owed, the
    // success role otherwise.
    card->add(summaryRow(card, tr("Balance owing"),
                         money(s.balanceTotal, QStringLiteral("balanceTotal"),
                               s.owing() ? ui::TextRole::warning : ui::TextRole::success, true)));
    return card;
}

// Which buttons appear depends on shipmentActions for the status alone. Their handlers capture
// only the screen, so each action reads the record that is current at the click.
QWidget *ShipmentDetailScreen::actionsBar(const Shipment &s, QWidget *parent)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("actionsBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    const ShipmentActions offered = shipmentActions(s.status);
    if (offered.markInTransit) {
        QPushButton *b = ui::button(ui::ButtonRole::outlined, QStringLiteral("markInTransit"),
                                    tr("Mark in transit"), bar, Glyph::flightTakeoff);
        markAction(b);
        connect(b, &QPushButton::clicked, this,
                [this] { startDetached(setStatus(QStringLiteral("IN_TRANSIT"))); });
        row->addWidget(b);
    }
    if (offered.markArrived) {
        QPushButton *b = ui::button(ui::ButtonRole::outlined, QStringLiteral("markArrived"),
                                    tr("Mark arrived"), bar, Glyph::flag);
        markAction(b);
        connect(b, &QPushButton::clicked, this,
                [this] { startDetached(setStatus(QStringLiteral("ARRIVED"))); });
        row->addWidget(b);
    }
    if (offered.receive) {
        QPushButton *b = ui::button(ui::ButtonRole::filled, QStringLiteral("receiveShipment"),
                                    tr("Receive into stock"), bar, Glyph::inventory);
        // Without orders the button stays visible but disabled, and receive() makes the same check
        // again.
        markAction(b, !s.orders.isEmpty());
        connect(b, &QPushButton::clicked, this, [this] { startDetached(receive()); });
        row->addWidget(b);
    }
    if (offered.cancel) {
        QPushButton *b = ui::button(ui::ButtonRole::text, QStringLiteral("cancelShipment"), tr("Cancel"), bar,
                                    Glyph::block);
        ui::setTone(b, ui::Tone::error);
        markAction(b);
        connect(b, &QPushButton::clicked, this,
                [this] { startDetached(setStatus(QStringLiteral("CANCELLED"))); });
        row->addWidget(b);
    }
    row->addStretch(1);
    return bar;
}

// The one place that changes m_busy. A button is enabled only when nothing runs and its own
// actionAllowed is true, so Receive on a shipment without orders stays disabled after
// setBusy(false) too.
void ShipmentDetailScreen::setBusy(bool busy)
{
    m_busy = busy;
    // Before the first record there are no buttons, but the flag is already stored and showRecord
    // applies it later.
    if (!m_content)
        return;
    for (QAbstractButton *b : m_content->findChildren<QAbstractButton *>()) {
        if (b->property("shipmentAction").toBool())
            b->setEnabled(!busy && b->property("actionAllowed").toBool());
    }
}

// The order is: busy, the change, the reload, the message, free again. The buttons stay disabled
// through the reload, so no second action can start from figures the first has just made old.
QCoro::Task<> ShipmentDetailScreen::runAction(std::function<QCoro::Task<>()> call, std::optional<QString> ok)
{
    // The screen may be closed while the coroutine waits. A QPointer turns null then, so it is
    // tested after the reload before any member is used.
    QPointer<ShipmentDetailScreen> self(this);
    setBusy(true);
    QCoro::Task<> running = call();
    // After a failure there is no reload: the record on screen stays, and the buttons are freed
    // for another try.
    auto onFailure = ui::OnFailure::handle([this](const ui::Failure &f) {
        showErrorSnackBar(this, f.message);
        setBusy(false);
    });
    const bool ran = co_await ui::guarded(this, std::move(running), std::move(onFailure));
    if (!ran)
        co_return;
    QCoro::Task<> reloading = load();
    co_await std::move(reloading);
    if (!self)
        co_return;
    // The message speaks of the change and not of the reload, so it appears even if the reload
    // failed. Without a text nothing is shown.
    if (ok)
        SnackBar::show(window(), *ok);
    setBusy(false);
}

QCoro::Task<> ShipmentDetailScreen::afterDialog(bool accepted, QString ok)
{
    QPointer<ShipmentDetailScreen> self(this);
    // A dismissed dialog changed nothing, so there is no reload and the busy state is left alone.
    if (!accepted)
        co_return;
    setBusy(true);
    QCoro::Task<> reloading = load();
    co_await std::move(reloading);
    if (!self)
        co_return;
    SnackBar::show(window(), ok);
    setBusy(false);
}

QCoro::Task<> ShipmentDetailScreen::setStatus(QString status)
{
    QPointer<ShipmentDetailScreen> self(this);
    // Every action opens with this check of its own, because these methods are public and can be
    // called without a button that setBusy would have disabled.
    if (m_busy || !m_record || m_record->locked())
        co_return;
    const bool cancelling = status == u"CANCELLED";
    // Only cancelling asks first; the other status changes go out at once.
    if (cancelling) {
        ui::Question question{
            .title = tr("Cancel shipment?"),
            .message = tr("The shipment and its orders will be marked cancelled. Stock is not affected."),
            .confirmLabel = tr("Cancel shipment"),
            .cancelLabel = tr("No"),
            .destructive = true};
        QCoro::Task<bool> asking = ui::confirm(this, std::move(question));
        const bool yes = co_await std::move(asking);
        if (!self || !yes)
            co_return;
    }
    // Nothing is sent here. runAction calls this once the screen is busy, so the status is
    // captured by copy.
    std::function<QCoro::Task<>()> call = [this, status]() -> QCoro::Task<> {
        ShipmentService service(m_scope.api(), m_scope.syncEngine());
        return service.setStatus(m_shipmentId, status);
    };
    // Only cancelling has a message; for the other steps the reloaded chip and buttons show the
    // result.
    std::optional<QString> ok = cancelling ? std::optional<QString>(tr("Shipment cancelled")) : std::nullopt;
    QCoro::Task<> running = runAction(std::move(call), std::move(ok));
    co_await std::move(running);
}

QCoro::Task<> ShipmentDetailScreen::editCosts()
{
    QPointer<ShipmentDetailScreen> self(this);
    if (m_busy || !m_record || m_record->locked())
        co_return;
    auto *dialog = new ShipmentCostsDialog(this, m_scope, *m_record);
    // The dialog sends the costs itself, so all that is needed back is whether it was accepted.
    // Acceptance answers true, and no answer becomes false through value_or below.
    std::function<bool(const ShipmentCostsDialog &)> answerOf = [](const ShipmentCostsDialog &) {
        return true;
    };
    const std::optional<bool> saved = co_await ui::askDialog(dialog, std::move(answerOf));
    if (!self)
        co_return;
    QCoro::Task<> after = afterDialog(saved.value_or(false), tr("Costs updated"));
    co_await std::move(after);
}

// The order is taken by value, so the coroutine has its own copy while it waits, even if a reload
// replaces m_record meanwhile.
QCoro::Task<> ShipmentDetailScreen::pay(ShipmentOrder order)
{
    QPointer<ShipmentDetailScreen> self(this);
    if (m_busy || !m_record || m_record->locked())
        co_return;
    // The key belongs to the screen and so outlives this dialog. The one m_payKey serves the pay
    // dialogs of all orders.
    auto *dialog = new ShipmentPayDialog(this, m_scope, m_payKey, std::move(order));
    std::function<bool(const ShipmentPayDialog &)> answerOf = [](const ShipmentPayDialog &) { return true; };
    const std::optional<bool> paid = co_await ui::askDialog(dialog, std::move(answerOf));
    if (!self)
        co_return;
    QCoro::Task<> after = afterDialog(paid.value_or(false), tr("Payment recorded"));
    co_await std::move(after);
}

QCoro::Task<> ShipmentDetailScreen::removeOrder(ShipmentOrder order)
{
    QPointer<ShipmentDetailScreen> self(this);
    if (m_busy || !m_record || m_record->locked())
        co_return;
    // An order without a supplier name still reads as a sentence: "Remove this supplier's order
    // (...) from the shipment?"
    ui::Question question{
        .title = tr("Remove order?"),
        .message =
            tr("Remove %1's order (%2) from the shipment?")
                .arg(format::isolated(order.supplierName.value_or(tr("this supplier"))), order.purchaseNo),
        .confirmLabel = tr("Remove"),
        .cancelLabel = tr("Keep"),
        .destructive = true};
    QCoro::Task<bool> asking = ui::confirm(this, std::move(question));
    const bool yes = co_await std::move(asking);
    if (!self || !yes)
        co_return;
    // Only the id is needed for the call, so the rest of the order is not carried along.
    std::function<QCoro::Task<>()> call = [this, id = order.id]() -> QCoro::Task<> {
        ShipmentService service(m_scope.api(), m_scope.syncEngine());
        return service.removeOrder(m_shipmentId, id);
    };
    QCoro::Task<> running = runAction(std::move(call), tr("Order removed"));
    co_await std::move(running);
}

QCoro::Task<> ShipmentDetailScreen::addOrder()
{
    QPointer<ShipmentDetailScreen> self(this);
    if (m_busy || !m_record || m_record->locked())
        co_return;
    // The product and supplier lists are the ones given to the constructor; load does not renew
    // them.
    auto *dialog = new ShipmentOrderDialog(this, m_scope, m_orderKey, m_shipmentId, m_products, m_suppliers);
    std::function<bool(const ShipmentOrderDialog &)> answerOf = [](const ShipmentOrderDialog &) {
        return true;
    };
    const std::optional<bool> added = co_await ui::askDialog(dialog, std::move(answerOf));
    if (!self)
        co_return;
    QCoro::Task<> after = afterDialog(added.value_or(false), tr("Order added"));
    co_await std::move(after);
}

QCoro::Task<> ShipmentDetailScreen::receive()
{
    QPointer<ShipmentDetailScreen> self(this);
    // Besides the usual check, a shipment without orders is turned away, as it has nothing to put
    // into stock.
    if (m_busy || !m_record || m_record->locked() || m_record->orders.isEmpty())
        co_return;
    const QString currency = m_scope.settings().settings().currency;
    const double extra = m_record->extraCost;
    // Only the wording is chosen here: an extra cost of 150 announces the spreading with that
    // amount, while 0 says the item costs stay as they are. The spreading itself is not calculated
    // in this class.
    const QString spread =
        extra > 0
            ? tr("%1 of freight/clearing will be spread across the items by value, so each product's cost "
                 "price becomes its true landed cost.")
                  .arg(format::money(currency, extra))
            : tr("No extra costs to spread — item costs are used as-is.");
    ui::Question question{
        .title = tr("Receive shipment into stock?"),
        .message =
            tr("All ordered items will be added to %1.").arg(format::isolated(m_record->branchName())) +
            QStringLiteral("\n\n") + spread + QStringLiteral("\n\n") + tr("This cannot be undone."),
        .confirmLabel = tr("Receive"),
        .cancelLabel = tr("Not yet")};
    QCoro::Task<bool> asking = ui::confirm(this, std::move(question));
    const bool yes = co_await std::move(asking);
    // The screen is tested before the answer is used, since it may have been closed while the
    // question was open.
    if (!self || !yes)
        co_return;
    // The same shipment received again after a lost answer is the same action.
    std::function<QCoro::Task<>()> call = [this]() -> QCoro::Task<> {
        ShipmentService service(m_scope.api(), m_scope.syncEngine());
        return service.receive(m_shipmentId, m_receiveKey);
    };
    QCoro::Task<> running = runAction(std::move(call), tr("Shipment received into stock"));
    co_await std::move(running);
}

} // namespace tandivo::purchasing
