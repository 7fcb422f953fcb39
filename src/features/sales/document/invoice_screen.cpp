/*
 * Loads one sales order by its id and shows it as a card under a bar of actions, with separate
 * pages for loading and failure. Actions that wait for a dialog or a service go through runAction,
 * which holds m_busy and switches the controls off until the task ends. After a change is accepted
 * the order is loaded again and the page rebuilt, rather than edited in place. Since the screen
 * can be closed during a wait, coroutines that touch it afterwards check a QPointer first.
 */
#include "features/sales/document/invoice_screen.h"

#include "features/sales/document/delete_document_dialog.h"
#include "features/sales/document/document_actions.h"
#include "features/sales/document/document_card.h"
#include "features/sales/document/document_output.h"
#include "features/sales/document/email_receipt_dialog.h"
#include "features/sales/list/sales_list_rules.h"
#include "features/sales/payments/balance_payment_dialog.h"
#include "features/sales/payments/document_payment.h"
#include "services/payments/pay_gateway.h"

#include "core/async.h"
#include "core/format.h"
#include "core/outcome.h"
#include "services/sales/sales_documents_service.h"
#include "services/scope/app_scope.h"
#include "services/session/session.h"
#include "services/settings/settings_provider.h"
#include "shared/app_bar.h"
#include "shared/empty_state.h"
#include "shared/navigation/navigator.h"
#include "shared/navigation/open_route.h"
#include "shared/navigation/routes/sales_route_types.h"
#include "shared/snack_bar.h"
#include "shared/spinner.h"
#include "shared/ui/buttons.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/guarded.h"
#include "shared/ui/labels.h"
#include "shared/ui/menu.h"
#include "shared/ui/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo::sales {

namespace {

// Ten seconds, for the notice shown while the conversion request is under way.
constexpr std::chrono::milliseconds kConvertingNotice{10000};

// Maps a tone to the text stored in the label's "pill" property. Warning leaves the switch and
// shares the final return, which also covers a value outside the enum.
QString pillRole(PillTone tone)
{
    switch (tone) {
    case PillTone::success:
        return QStringLiteral("success");
    case PillTone::neutral:
        return QStringLiteral("neutral");
    case PillTone::warning:
        break;
    }
    return QStringLiteral("warning");
}

} // namespace

InvoiceScreen::InvoiceScreen(AppScope &scope, QString orderId, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_orderId(std::move(orderId)),
      m_bar(new AppBar(tr("Loading..."), this)), m_pages(new QStackedWidget(this)),
      m_loadingPage(new QWidget(this))
{
    setObjectName(QStringLiteral("invoiceScreen"));
    m_bar->addBackButton();
    auto *spin = new QVBoxLayout(m_loadingPage);
    spin->addStretch(1);
    spin->addWidget(new Spinner(36, m_loadingPage), 0, Qt::AlignHCenter);
    spin->addStretch(1);
    m_pages->addWidget(m_loadingPage);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_pages, 1);
    // Must come last: a QCoro task runs at once up to its first suspension, so load() already uses
    // the bar, the stack and the loading page before the constructor returns.
    startDetached(load());
}

// Serves the first opening, Retry and the refresh after a change. m_order is replaced only when a
// new order has arrived, so a failed reload keeps the earlier one.
QCoro::Task<> InvoiceScreen::load()
{
    showLoading();
    SalesDocumentsService documents(m_scope.api());
    auto onFailure = ui::OnFailure::handle([this](const ui::Failure &f) { showFailure(f.error); });
    std::optional<SalesOrder> got =
        co_await ui::guarded(this, documents.get(m_orderId), std::move(onFailure));
    if (!got)
        co_return;
    m_order = std::move(got);
    showDocument();
}

// On a reload the title keeps the known order number; only the first load shows "Loading...".
void InvoiceScreen::showLoading()
{
    m_pages->setCurrentWidget(m_loadingPage);
    m_bar->setTitle(m_order ? m_order->orderNo : tr("Loading..."));
}

void InvoiceScreen::showFailure(std::exception_ptr error)
{
    const QString text =
        ui::prefixed(ui::failureFrom(error), tr("Could not load order: "), ui::Prefix::exceptRefusals);
    auto *failed = new EmptyState(
        Glyph::errorOutline, tr("Could not load this order"), text, tr("Retry"),
        [this] { startDetached(load()); }, m_pages);
    failed->setObjectName(QStringLiteral("documentLoadFailed"));
    // Deletion is left to the event loop, because the old page may hold the very button whose
    // click led here.
    if (m_current)
        m_current->deleteLater();
    m_current = failed;
    // These pointers belong to the page being deleted. When a reload fails inside an action,
    // runAction still calls setActionsEnabled afterwards and would otherwise touch dead widgets.
    m_actions.clear();
    m_pages->addWidget(failed);
    m_pages->setCurrentWidget(failed);
}

// Needs m_order to be set. Builds a whole new page from it, so the status, the card and the
// allowed actions come from the same order.
void InvoiceScreen::showDocument()
{
    const SalesOrder &order = *m_order;
    m_bar->setTitle(order.orderNo);
    auto *page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("documentPage"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(actionBar(order));
    auto *rule = new QFrame(page);
    rule->setFrameShape(QFrame::HLine);
    column->addWidget(rule);
    auto *scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *holder = new QWidget(scroll);
    auto *centre = new QHBoxLayout(holder);
    centre->setContentsMargins(16, 16, 16, 16);
    centre->addWidget(documentCard(order, m_scope.settings().settings(), holder), 1, Qt::AlignTop);
    scroll->setWidget(holder);
    column->addWidget(scroll, 1);
    if (m_current)
        m_current->deleteLater();
    m_current = page;
    m_pages->addWidget(page);
    m_pages->setCurrentWidget(page);
    // When the reload is part of an action, m_busy is still true here and the new buttons start
    // disabled; runAction enables them once its task ends.
    setActionsEnabled(!m_busy);
}

// Decides the controls from the order and the user's role, and refills m_actions with the ones to
// switch on and off. The bar is created without a parent; adding it to the page's layout gives it
// one.
QWidget *InvoiceScreen::actionBar(const SalesOrder &order)
{
    const DocumentActions can = documentActions(order, m_scope.session().isManagerOrAbove());
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("documentActions"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(8);
    const StatusPill pill = statusPill(order.status);
    QLabel *status = ui::label(pill.text, ui::TextRole::body, bar, QStringLiteral("documentStatus"));
    status->setProperty("pill", pillRole(pill.tone));
    row->addWidget(status);
    row->addStretch(1);
    // The earlier page's buttons must leave the list before the new ones enter, as that page is
    // about to be deleted.
    m_actions.clear();

    // Creates a button, connects it and registers it in m_actions in one step, so a button added
    // this way is covered by setActionsEnabled. It captures locals by reference and must not
    // outlive this call.
    const auto add = [&](ui::ButtonRole role, const char *name, const QString &text,
                         std::optional<Glyph> glyph, std::function<void()> run) {
        QPushButton *b = ui::button(role, QLatin1String(name), text, bar, glyph);
        connect(b, &QPushButton::clicked, this, std::move(run));
        row->addWidget(b);
        m_actions.push_back(b);
        return b;
    };
    // A page rebuilt during a conversion shows the running label again, since the state is read
    // from m_converting and not from the old button.
    if (can.convert) {
        QPushButton *convert =
            add(ui::ButtonRole::filled, "documentConvert",
                m_converting ? tr("Converting...") : tr("Convert to Invoice"), std::nullopt,
                [this] { runAction([this] { return convertToInvoice(); }); });
        ui::setTone(convert, ui::Tone::success);
    }
    if (can.receivePayment)
        add(ui::ButtonRole::filled, "documentReceivePayment", tr("Receive Payment"), Glyph::payments,
            [this] { runAction([this] { return receivePayment(); }); });
    // Both print buttons start the same printing; they differ in label, role and the condition
    // that shows them.
    if (can.printSavePdf)
        add(ui::ButtonRole::filled, "documentPrintPdf", tr("Print / Save PDF"), Glyph::print,
            [this] { runAction([this] { return printSalesDocument(this, m_scope, *m_order); }); });
    if (can.print)
        add(ui::ButtonRole::outlined, "documentPrint", tr("Print"), Glyph::print,
            [this] { runAction([this] { return printSalesDocument(this, m_scope, *m_order); }); });
    // Edit and the menu's Correct both lead to correct(), which does its own busy check instead of
    // going through runAction.
    if (can.edit)
        add(ui::ButtonRole::outlined, "documentEdit", tr("Edit"), Glyph::edit, [this] { correct(); });

    auto *send = new QToolButton(bar);
    send->setObjectName(QStringLiteral("documentSend"));
    send->setText(tr("Send"));
    send->setIcon(icons::icon(Glyph::send, 18));
    send->setToolTip(tr("Send to customer"));
    send->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    send->setPopupMode(QToolButton::InstantPopup);
    auto *sendMenu = new ui::Menu(send);
    // E-mail and WhatsApp return at once and so do not set m_busy. The entries below await a task
    // and go through runAction.
    connect(sendMenu->addEntry(QStringLiteral("email"), tr("Email")), &QAction::triggered, this,
            [this] { emailSalesDocument(this, m_scope, *m_order); });
    connect(sendMenu->addEntry(QStringLiteral("whatsapp"), tr("WhatsApp")), &QAction::triggered, this,
            [this] { whatsAppSalesDocument(this, m_scope, *m_order); });
    if (can.paymentLink)
        connect(sendMenu->addEntry(QStringLiteral("link"), tr("Payment link")), &QAction::triggered, this,
                [this] { runAction([this] { return paymentLink(); }); });
    if (can.emailReceipt)
        connect(sendMenu->addEntry(QStringLiteral("receipt"), tr("Email receipt")), &QAction::triggered, this,
                [this] { runAction([this] { return emailReceipt(); }); });
    send->setMenu(sendMenu);
    row->addWidget(send);
    // Registering the button that opens the menu is enough: while it is disabled, its entries
    // cannot be reached through it.
    m_actions.push_back(send);

    if (can.more) {
        auto *more = new QToolButton(bar);
        more->setObjectName(QStringLiteral("documentMore"));
        more->setIcon(icons::icon(Glyph::moreVert, 20));
        more->setToolTip(tr("More actions"));
        more->setPopupMode(QToolButton::InstantPopup);
        auto *menu = new ui::Menu(more);
        if (can.cardPayment)
            connect(menu->addEntry(QStringLiteral("expresspay"), tr("Take card payment"), Glyph::creditCard),
                    &QAction::triggered, this, [this] { runAction([this] { return cardPayment(); }); });
        if (can.correct)
            connect(
                menu->addEntry(QStringLiteral("correct"), tr("Correct"), Glyph::edit, ui::ColorRole::warning),
                &QAction::triggered, this, [this] { correct(); });
        if (can.remove) {
            menu->addSeparator();
            connect(menu->addEntry(QStringLiteral("delete"), tr("Delete"), Glyph::deleteOutline,
                                   ui::ColorRole::error),
                    &QAction::triggered, this, [this] { runAction([this] { return remove(); }); });
        }
        more->setMenu(menu);
        row->addWidget(more);
        m_actions.push_back(more);
    }
    return bar;
}

// Allows one action at a time. The action is passed as a function and not as a task, because
// calling it already starts the work, which must not happen when the check below refuses it.
void InvoiceScreen::runAction(std::function<QCoro::Task<>()> action)
{
    if (m_busy || !m_order)
        return;
    m_busy = true;
    setActionsEnabled(false);
    QPointer<InvoiceScreen> self(this);
    // The lambda captures nothing on purpose. Captures would live in the closure, which is
    // destroyed when this function returns, while parameters are kept in the coroutine frame until
    // the task ends.
    auto run = [](QPointer<InvoiceScreen> self, std::function<QCoro::Task<>()> action) -> QCoro::Task<> {
        QCoro::Task<> task = action();
        // Holding a failure as a value lets the lines below release the busy state after success
        // and failure alike; the exception is then thrown on to the detached task.
        const Outcome<void> done = co_await outcomeOf(std::move(task));
        // The action may have closed the screen, as a deletion does, so its members are touched
        // only while it exists.
        if (self) {
            self->m_busy = false;
            self->setActionsEnabled(true);
        }
        if (done.error)
            std::rethrow_exception(done.error);
    };
    startDetached(run(self, std::move(action)));
}

// Convert stays off while m_converting is set, even when the other controls are switched on.
void InvoiceScreen::setActionsEnabled(bool enabled)
{
    for (QWidget *w : std::as_const(m_actions)) {
        const bool converting = m_converting && w->objectName() == QLatin1String("documentConvert");
        w->setEnabled(enabled && !converting);
    }
}

// Asks first, then sends the request and loads the resulting document. Declining the question
// changes nothing.
QCoro::Task<> InvoiceScreen::convertToInvoice()
{
    QPointer<InvoiceScreen> self(this);
    ui::Question question{
        .title = tr("Convert to Invoice"),
        .message =
            tr("This turns the quotation into a confirmed invoice: it gets an invoice number, stock is "
               "deducted, and you can then receive payment. Continue?"),
        .confirmLabel = tr("Convert")};
    const bool yes = co_await ui::confirm(this, std::move(question));
    if (!yes || !self)
        co_return;
    m_converting = true;
    // Looked up by name at the time of use, because a reload replaces the buttons and the new bar
    // may have no Convert button.
    if (auto *convert = findChild<QPushButton *>(QStringLiteral("documentConvert")))
        convert->setText(tr("Converting..."));
    SnackBar::show(this, tr("Converting to invoice..."), SnackBar::defaultBackground, kConvertingNotice);
    SalesDocumentsService documents(m_scope.api());
    const bool done = co_await ui::guarded(this, documents.convertToInvoice(m_orderId));
    if (!self)
        co_return;
    // Cleared before load(), so that the rebuilt bar no longer shows a conversion under way.
    m_converting = false;
    // A failed conversion does not reload the page, so the label has to be put back by hand.
    if (!done) {
        if (auto *convert = findChild<QPushButton *>(QStringLiteral("documentConvert")))
            convert->setText(tr("Convert to Invoice"));
        co_return;
    }
    SnackBar::show(this, tr("Converted to invoice"));
    // Awaited rather than detached, which keeps m_busy set until the new document or the failure
    // page is in place.
    co_await load();
}

QCoro::Task<> InvoiceScreen::receivePayment()
{
    QPointer<InvoiceScreen> self(this);
    // A copy, since load() can replace m_order while the dialog is open; the balance asked about
    // and the order paid must belong together.
    const SalesOrder order = *m_order;
    const double balance = balanceOf(order);
    PaymentQuestion question{.title = tr("Receive Payment"),
                             .balanceLine = QString(),
                             .confirmLabel = tr("Confirm"),
                             .tooMuch = tr("Cannot exceed balance of %1").arg(listAmount(balance)),
                             .balance = balance};
    const std::optional<PaymentAnswer> answer = co_await askPayment(this, std::move(question));
    if (!answer || !self)
        co_return;
    // The key is a member, so a further attempt from this screen passes the same object and not a
    // fresh one.
    QCoro::Task<std::optional<Submitted>> recording =
        recordPayment(this, m_scope.syncEngine(), order, *answer, m_paymentKey);
    const std::optional<Submitted> how = co_await std::move(recording);
    if (!how || !self)
        co_return;
    // A queued payment has not reached the service yet. Reloading would bring no new balance, so
    // the page is left alone and the message explains why.
    if (*how == Submitted::queued) {
        SnackBar::show(this,
                       tr("No connection - the payment is saved here and sent when the line returns. The "
                          "balance shown will not change until then."));
        co_return;
    }
    SnackBar::show(this, tr("Payment received"));
    co_await load();
}

// Asks for a reason, deletes the document and leaves the screen. Giving up, or a failed request,
// keeps the screen open with the order as it was.
QCoro::Task<> InvoiceScreen::remove()
{
    QPointer<InvoiceScreen> self(this);
    const SalesOrder order = *m_order;
    const std::optional<QString> reason = co_await askDeletionReason(this, order.orderNo);
    if (!reason || !self)
        co_return;
    // A reason that is too short ends the action before any request is sent; the user has to start
    // the deletion again.
    if (reason->size() < kMinReasonLength) {
        showErrorSnackBar(
            this, tr("A reason is needed \u2014 it is the only record left of why this was deleted."));
        co_return;
    }
    SalesDocumentsService documents(m_scope.api());
    const bool done = co_await ui::guarded(this, documents.remove(order.id, *reason));
    if (!done || !self)
        co_return;
    SnackBar::show(this, tr("%1 deleted.").arg(order.orderNo));
    // Pops only when this screen is on top, as otherwise another screen would be closed in its
    // place.
    if (Navigator *nav = Navigator::of(this); nav && nav->top() == this)
        nav->pop();
}

QCoro::Task<> InvoiceScreen::emailReceipt()
{
    QPointer<InvoiceScreen> self(this);
    const SalesOrder order = *m_order;
    // Only a suggestion for the dialog; it is empty when there is no customer or no e-mail on
    // record.
    const QString to = order.customer ? order.customer->email.value_or(QString()) : QString();
    const std::optional<QString> address = co_await askReceiptAddress(this, order.orderNo, to);
    // Sending a blank address counts as giving up, without a message.
    if (!address || address->isEmpty() || !self)
        co_return;
    SalesDocumentsService documents(m_scope.api());
    const bool done = co_await ui::guarded(this, documents.emailReceipt(order.id, *address));
    if (!done || !self)
        co_return;
    SnackBar::show(this, tr("Receipt emailed to %1.").arg(*address));
}

QCoro::Task<> InvoiceScreen::cardPayment()
{
    QPointer<InvoiceScreen> self(this);
    const SalesOrder order = *m_order;
    const std::optional<Customer> &c = order.customer;
    // The gateway gets a plain callback, so the reload is started detached. The QPointer covers a
    // call that comes after the screen has closed.
    std::function<void()> onPaid = [self] {
        if (self)
            startDetached(self->load());
    };
    // An order without a customer passes no e-mail or name and an empty phone. The amount is the
    // open balance, not the order's total.
    QCoro::Task<> paying = payments::PayGateway(m_scope).pay(
        this, order.orderNo, c ? c->email : std::nullopt, c ? std::optional<QString>(c->name) : std::nullopt,
        std::move(onPaid), c ? c->phone.value_or(QString()) : QString(), balanceOf(order), order.customerId,
        order.id);
    co_await std::move(paying);
}

// Nothing of the screen is used after the wait, so no QPointer is needed here.
QCoro::Task<> InvoiceScreen::paymentLink()
{
    const SalesOrder order = *m_order;
    const std::optional<Customer> &c = order.customer;
    QCoro::Task<> sharing = payments::PayGateway(m_scope).shareLink(
        this, order.customerId, order.orderNo, c ? c->email : std::nullopt,
        c ? std::optional<QString>(c->name) : std::nullopt, c ? c->phone.value_or(QString()) : QString(),
        balanceOf(order), order.id, m_scope.settings().settings().shopName);
    co_await std::move(sharing);
}

// Opens the editor on this order for both quotations and issued documents. It does not wait for
// the editor; the saved callback does the rest.
void InvoiceScreen::correct()
{
    if (!m_order || m_busy)
        return;
    QPointer<InvoiceScreen> self(this);
    const SalesOrder order = *m_order;
    const bool quotation = order.type == QLatin1String("QUOTATION");
    // The order number is captured by value because m_order may have changed by the time of
    // saving. A quotation is simply edited, so the message about reversal is left out for it.
    std::function<void()> onSaved = [self, quotation, number = order.orderNo] {
        if (!self)
            return;
        if (!quotation)
            SnackBar::show(self, tr("%1 corrected \u2014 it has been reversed and replaced.").arg(number));
        startDetached(self->load());
    };
    openRoute(this, m_scope,
              SalesEditorRoute{.type = order.type, .source = order, .onSaved = std::move(onSaved)});
}

} // namespace tandivo::sales
