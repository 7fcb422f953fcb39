/*
 * Shows which server the till talks to and lets a manager or above change it. The whole view is
 * derived in refresh() from the saved address, the API client's base URL and a few state members,
 * so the coroutines scan() and use() first set those members and then call refresh(). A search
 * fills the list of found servers, and their rows, the typed address and the cloud button all lead
 * into use(). That method probes and asks when there is an address, then saves the choice,
 * resolves it and points the client at the result. Both coroutines are started detached, so the
 * screen may be gone when a wait ends.
 */
#include "features/settings/shop_server/shop_server_screen.h"

#include "core/async.h"
#include "data/remote/api_client.h"
#include "services/net/server_locator.h"
#include "services/net/shop_server_search.h"
#include "services/scope/app_scope.h"
#include "services/session/session.h"
#include "shared/app_bar.h"
#include "shared/empty_state.h"
#include "shared/icons.h"
#include "shared/snack_bar.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/card.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/form_field.h"
#include "shared/ui/form_page.h"
#include "shared/ui/guarded.h"
#include "shared/ui/labels.h"
#include "shared/ui/notice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tandivo::settings {

namespace {

// Marks a switch to the cloud in m_switchTarget, which would otherwise be empty and look idle. The
// code here tests only whether a target is set, not which one.
const QString kCloud = QStringLiteral("cloud");

QString hostOf(const QString &address)
{
    // QUrl finds a host only when the text has a scheme; a bare machine name parses as a path and
    // gives an empty host. The whole text is then shown, so the question in use() still names
    // something.
    const QString host = QUrl(address).host();
    return host.isEmpty() ? address : host;
}

} // namespace

// Notices, fields and buttons are made without a parent here and get one when a layout takes them.
// Texts and icons that never change are set once in this body; whatever depends on state is left
// to refresh().
ShopServerScreen::ShopServerScreen(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_status(new ui::Notice(ui::Tone::info, QStringLiteral("serverStatus"))),
      m_error(new ui::Notice(ui::Tone::error, QStringLiteral("serverError"))),
      m_notAllowed(new ui::Notice(ui::Tone::info, QStringLiteral("askManager"))),
      m_noneFound(new ui::Notice(ui::Tone::warning, QStringLiteral("noServerFound"))),
      m_controls(new QWidget), m_find(new ui::BusyButton(QStringLiteral("findServer"), tr("Find the shop server"))),
      m_foundBox(new QWidget), m_foundRows(new QVBoxLayout(m_foundBox)),
      m_address(new ui::FormField(QStringLiteral("serverAddress"), tr("Address of the shop server"))),
      m_use(ui::button(ui::ButtonRole::filled, QStringLiteral("useAddress"), tr("Use"))),
      m_backToCloud(ui::button(ui::ButtonRole::outlined, QStringLiteral("backToCloud"),
                               tr("Go back to using the cloud"), nullptr, Glyph::cloud))
{
    setObjectName(QStringLiteral("shopServerScreen"));
    ui::FormPageParts parts = ui::layoutFormPage(this, tr("Shop server"), 720);
    QVBoxLayout *column = parts.column;
    column->setSpacing(12);

    column->addWidget(m_status);
    column->addWidget(ui::wrappedLabel(
        tr("A shop server is this same program running on one machine in the shop \u2014 usually the back "
           "office PC. Tills on the same network use it instead of the internet, so the shop keeps selling "
           "when the line goes down, and every till sees the same stock as it happens."),
        ui::TextRole::helper, this, QStringLiteral("serverExplained")));
    m_error->setGlyph(Glyph::errorOutline);
    column->addWidget(m_error);

    // Choosing a server hands it this till's sign-in: only a manager or above may.
    m_notAllowed->setText(tr("Ask a manager to change the shop server."));
    column->addWidget(m_notAllowed);

    auto *controls = new QVBoxLayout(m_controls);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(12);
    m_find->setIcon(icons::icon(Glyph::search, 20, ui::contentColor(ui::ButtonRole::filled)));
    m_find->setBusyLabel(tr("Looking on this network..."));
    // A click handler cannot wait for a coroutine, so the task runs detached; scan() itself turns
    // down a second start while one is running.
    connect(m_find, &QPushButton::clicked, this, [this] { startDetached(scan()); });
    controls->addWidget(m_find, 0, Qt::AlignLeft);
    controls->addWidget(ui::wrappedLabel(tr("This takes a few seconds. It only looks at this shop's own network."),
                                         ui::TextRole::helper, m_controls, QStringLiteral("findHint")));
    m_noneFound->setTitle(tr("No shop server found"));
    m_noneFound->setText(tr("Either none is running, or it is on a different network from this till \u2014 a "
                            "till on mobile data cannot see one on the shop wifi. You can also type its "
                            "address below if you know it."));
    controls->addWidget(m_noneFound);
    m_foundRows->setContentsMargins(0, 0, 0, 0);
    m_foundRows->setSpacing(8);
    controls->addWidget(m_foundBox);

    controls->addWidget(ui::label(tr("Or type the address"), ui::TextRole::title, m_controls));
    auto *typed = new QHBoxLayout;
    typed->setSpacing(8);
    m_address->setHint(tr("192.168.1.50"));
    typed->addWidget(m_address, 1);
    typed->addWidget(m_use, 0, Qt::AlignBottom);
    controls->addLayout(typed);
    // The text goes in as typed, because use() normalises it before anything else looks at it.
    connect(m_use, &QPushButton::clicked, this, [this] { startDetached(use(m_address->edit()->text())); });
    // Enter goes through the button's click(), which does nothing on a disabled button, so it
    // cannot start a second switch while one is under way.
    connect(m_address->edit(), &QLineEdit::returnPressed, m_use, &QPushButton::click);
    controls->addWidget(m_backToCloud, 0, Qt::AlignLeft);
    connect(m_backToCloud, &QPushButton::clicked, this, [this] { startDetached(use(std::nullopt)); });
    column->addWidget(m_controls);
    column->addStretch(1);

    // setTabOrder() needs both widgets in the same window, so these calls come after the layouts
    // have adopted them.
    setTabOrder(m_find, m_address->edit());
    setTabOrder(m_address->edit(), m_use);
    setTabOrder(m_use, m_backToCloud);
    // Comes last because refresh() touches the widgets set up above and decides which of them are
    // visible at first.
    refresh();
}

// Asks the session on each call instead of keeping the answer. refresh() uses it to hide the
// controls, and scan() and use() test it again because they are public and can be called without a
// click.
bool ShopServerScreen::mayChange() const
{
    return m_scope.session().isManagerOrAbove();
}

// Redraws everything from the current state and changes none of it, so it can be called after any
// change, in any order and more than once. A new state member that affects the view has to be read
// here.
void ShopServerScreen::refresh()
{
    const ServerLocator &locator = m_scope.serverLocator();
    const std::optional<QString> saved = locator.shopServerUrl();
    const QString base = m_scope.api().baseUrl();
    // Gives three cases: no saved address means the cloud by choice, a saved address equal to the
    // client's base means the shop server is in use, and a saved address that differs means the
    // till fell back. The comparison is of exact text, so both must be written in the same form.
    const bool onShopServer = saved && base == *saved;
    m_status->setTone(onShopServer ? ui::Tone::success : ui::Tone::info);
    m_status->setGlyph(onShopServer ? Glyph::lan : Glyph::cloud);
    m_status->setTitle(onShopServer ? tr("Using the shop server") : tr("Using the cloud"));
    QString line;
    if (onShopServer)
        line = tr("Everything works here even with no internet.");
    else if (!saved)
        line = tr("This till talks to the internet directly.");
    else
        line = tr("The shop server at %1 did not answer, so this till fell back to the cloud. It will use the "
                  "shop server again as soon as it is back.")
                   .arg(*saved);
    m_status->setText(base + QLatin1Char('\n') + line);

    ui::showText(m_error->textLabel(), m_errorText);
    m_error->setVisible(m_errorText.has_value());

    const bool allowed = mayChange();
    m_notAllowed->setVisible(!allowed);
    m_controls->setVisible(allowed);

    const bool switching = m_switchTarget.has_value();
    m_find->setBusy(m_searching);
    // The notice needs a finished search that found nothing. A failed search also sets m_searched,
    // and m_errorText then keeps this notice away so that a failure is not reported as an empty
    // network.
    m_noneFound->setVisible(m_searched && !m_searching && m_found.isEmpty() && !m_errorText);
    m_use->setEnabled(!switching);
    // Depends on the saved address, not on the server in use, so a till that has fallen back can
    // still drop its shop server for good.
    m_backToCloud->setVisible(saved.has_value());
    m_backToCloud->setEnabled(!switching);
    rebuildFound();
}

// Builds all rows afresh, because the "in use" mark and the state of the buttons can change even
// when m_found has not.
void ShopServerScreen::rebuildFound()
{
    // Rows go later: this may run inside the click of one of their buttons.
    while (QLayoutItem *item = m_foundRows->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            // Deletion waits for the event loop, so the old card is hidden now; otherwise it could
            // show beside its replacement until then.
            w->hide();
            w->deleteLater();
        }
        // takeAt() hands the layout item over to the caller, and deleting the item does not delete
        // its widget.
        delete item;
    }
    const std::optional<QString> saved = m_scope.serverLocator().shopServerUrl();
    for (const QString &address : std::as_const(m_found)) {
        auto *card = new ui::Card(m_foundBox, QStringLiteral("foundServer"));
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(icons::label(Glyph::lan, 22, QColor(), card));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(ui::label(address, ui::TextRole::body, card, QStringLiteral("serverAddressText")));
        // Compares with the saved address, not with the client's base, so a server that the till
        // has fallen back from is still marked here.
        const bool inUse = saved && *saved == address;
        if (inUse)
            texts->addWidget(ui::label(tr("In use by this till"), ui::TextRole::helper, card,
                                       QStringLiteral("inUseText")));
        row->addLayout(texts, 1);
        if (inUse) {
            row->addWidget(icons::label(Glyph::checkCircle, 22, ui::toneColor(ui::Tone::success), card));
        } else {
            QPushButton *useThis = ui::button(ui::ButtonRole::text, QStringLiteral("useThis"), tr("Use this"), card);
            useThis->setEnabled(!m_switchTarget);
            // The address is captured by value because the row can outlive the list it came from:
            // a later search replaces m_found.
            connect(useThis, &QPushButton::clicked, this, [this, address] { startDetached(use(address)); });
            row->addWidget(useThis);
        }
        card->column()->addLayout(row);
        m_foundRows->addWidget(card);
    }
    m_foundBox->setVisible(!m_found.isEmpty());
}

// Runs one search at a time. Rows from an earlier search stay visible meanwhile, and they also
// stay when the new search fails, since m_found is replaced only by a result.
QCoro::Task<> ShopServerScreen::scan()
{
    if (m_searching || !mayChange())
        co_return;
    QPointer<ShopServerScreen> self(this);
    m_searching = true;
    m_searched = false;
    m_errorText.reset();
    // Redraws before the wait, so the button shows as busy and the old error and "none found"
    // notices go away while the search runs.
    refresh();
    QCoro::Task<QStringList> searching = m_scope.shared<ShopServerSearch>().run();
    auto onFailure = ui::OnFailure::handle(
        [this](const ui::Failure &f) { m_errorText = tr("Could not search this network: ") + f.message; });
    std::optional<QStringList> found = co_await ui::guarded(this, std::move(searching), std::move(onFailure));
    // The screen may have been closed during the search, so no member may be touched before this
    // test.
    if (!self)
        co_return;
    if (found)
        m_found = std::move(*found);
    m_searching = false;
    m_searched = true;
    refresh();
}

// Makes one switch at a time, with m_switchTarget as the lock: it is set before the first wait,
// and each way out that leaves the screen open has to clear it, or the buttons stay disabled.
QCoro::Task<> ShopServerScreen::use(std::optional<QString> typed)
{
    if (m_switchTarget || !mayChange())
        co_return;
    QPointer<ShopServerScreen> self(this);
    // The scope outlives the screen: what comes after a wait reaches it through these.
    ServerLocator &locator = m_scope.serverLocator();
    ApiClient &api = m_scope.api();
    const std::optional<QString> address = ServerLocator::normalise(typed);
    // The target is set and drawn before the first wait, which disables the buttons that could
    // start another switch.
    m_switchTarget = address.value_or(kCloud);
    m_errorText.reset();
    refresh();
    // True once the client follows the new choice; false when it stopped on the way (said there).
    auto attempt = [this, &self, &locator, &api, &address]() -> QCoro::Task<bool> {
        if (address) {
            // The probe carries no token: nothing of this till reaches the
            // address before the user has said yes.
            QCoro::Task<std::optional<ServerLocator::Health>> probing =
                ServerLocator::probe(*address, nullptr, useProbeTimeout);
            const std::optional<ServerLocator::Health> health = co_await std::move(probing);
            if (!self)
                co_return false;
            if (!health) {
                m_errorText = tr("Nothing answered at %1. Check the machine is on and on this same network.")
                                  .arg(*address);
                // The lock is released before refresh(), which reads it to enable the buttons
                // again. Nothing has been saved yet, so the till keeps its present server.
                m_switchTarget.reset();
                refresh();
                co_return false;
            }
            ui::Question question{
                .title = tr("Use the shop server at %1?").arg(hostOf(*address)),
                .message = tr("This till will send its sign-in and all its work to %1 from now on. Choose it "
                              "only if that machine belongs to this shop.")
                               .arg(*address),
                .confirmLabel = tr("Use it")};
            QCoro::Task<bool> asking = ui::confirm(this, std::move(question));
            const bool yes = co_await std::move(asking);
            if (!self)
                co_return false;
            if (!yes) {
                m_switchTarget.reset();
                refresh();
                co_return false;
            }
        }
        // The choice is saved before resolve() runs, so that resolving works from the new choice.
        // From here on only the locator and the client are used, not the screen.
        locator.setShopServer(address);
        QCoro::Task<QString> resolving = locator.resolve();
        const QString base = co_await std::move(resolving);
        // The choice is saved: the client follows it even when the screen went meanwhile.
        api.setBaseUrl(base);
        co_return true;
    };
    // The lambda is a named local because a coroutine reads its captures through the lambda
    // object; called as a temporary, it would be gone after the first suspension.
    QCoro::Task<bool> attempting = attempt();
    auto onFailure = ui::OnFailure::handle([this](const ui::Failure &f) {
        // A failure can come from any step of the attempt, so the lock is released here as well as
        // on the attempt's own early exits.
        m_errorText = f.message;
        m_switchTarget.reset();
        refresh();
    });
    const std::optional<bool> switched = co_await ui::guarded(this, std::move(attempting), std::move(onFailure));
    // An empty result means the attempt failed and the handler above dealt with it; false means it
    // stopped early and already cleaned up. Only a completed switch goes on to the message below.
    if (!switched || !*switched)
        co_return;
    m_switchTarget.reset();
    refresh();
    const QString done = address ? tr("This till now uses the shop server at %1.").arg(*address)
                                 : tr("This till now uses the cloud.");
    SnackBar::show(this, done);
}

} // namespace tandivo::settings
