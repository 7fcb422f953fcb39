/*
 * Shows the owner's cash books with their total and leads to the pages that change them. A load
 * fetches the books, draws them and then checks in the background whether the nudge is due, which
 * may draw the list again. Each load takes a number from m_loads, and an answer that comes back
 * under an older number is dropped. Drawing works from m_books and m_nudgeShown alone, so a
 * settings change or a dismissed nudge redraws without asking the service. Pages that may change
 * the books trigger a new load when they are destroyed.
 */
#include "features/cash/cash_screen.h"

#include "features/cash/book_card.h"
#include "features/cash/book_dialog.h"
#include "features/cash/cash_book_screen.h"
#include "features/cash/owner_gate.h"

#include "core/async.h"
#include "core/clock.h"
#include "core/format.h"
#include "services/cash/cash_bodies.h"
#include "services/cash/cash_service.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/app_bar.h"
#include "shared/empty_state.h"
#include "shared/navigation/navigator.h"
#include "shared/navigation/open_route.h"
#include "shared/navigation/routes/cash_route_types.h"
#include "shared/snack_bar.h"
#include "shared/ui/buttons.h"
#include "shared/ui/card.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/guarded.h"
#include "shared/ui/labels.h"
#include "shared/ui/list_page.h"
#include "shared/ui/load_stack.h"
#include "shared/ui/notice.h"
#include "shared/ui/roles.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

namespace tandivo::cash {

namespace {

// Read afresh at each drawing, so a changed business currency shows without a new load.
QString currencyOf(AppScope &scope)
{
    return scope.settings().settings().currency;
}

// The dismiss callback is tied to the notice as its context, so it cannot run once the card is
// gone. The caller has to clear its own flag and redraw, since the card does not remove itself.
QWidget *nudgeCard(QWidget *parent, std::function<void()> dismiss)
{
    auto *notice = new ui::Notice(ui::Tone::warning, QStringLiteral("nudgeCard"), parent);
    notice->setGlyph(Glyph::notifications);
    notice->setTitle(QCoreApplication::translate("tandivo::cash", "Today isn't written up yet"));
    notice->setText(QCoreApplication::translate(
        "tandivo::cash", "Record what came in and what went out while you still remember it."));
    auto *close = new QToolButton(notice);
    close->setObjectName(QStringLiteral("dismissNudge"));
    close->setToolTip(QCoreApplication::translate("tandivo::cash", "Dismiss"));
    close->setIcon(icons::icon(Glyph::close, 18, ui::toneColor(ui::Tone::warning)));
    close->setAutoRaise(true);
    QObject::connect(close, &QToolButton::clicked, notice, std::move(dismiss));
    // The close button gets its place at the end of the notice's row when that layout is a box
    // layout; in another kind of layout it would stay a child without a place.
    if (auto *row = qobject_cast<QBoxLayout *>(notice->layout()))
        row->addWidget(close, 0, Qt::AlignTop);
    return notice;
}

} // namespace

CashScreen::CashScreen(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope),
      m_pages(new ui::LoadStack({QStringLiteral("booksLoading"), QStringLiteral("booksFailed")}, this, 40))
{
    setObjectName(QStringLiteral("cashScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new AppBar(tr("Cash Tracker"), this);
    bar->addBackButton();
    layout->addWidget(bar);
    layout->addWidget(m_pages, 1);
    m_pages->setObjectName(QStringLiteral("cashPages"));

    // Anyone but the owner stops here, before an action, the list or a load exists. The page
    // pointers have no initial values, so they are nulled, and m_permitted stays false, which
    // makes the public load() return at once.
    if (!admitOwner(scope, m_pages)) {
        m_empty = m_listPage = m_scroll = nullptr;
        m_list = nullptr;
        return;
    }

    connect(bar->addAction(Glyph::sell, QStringLiteral("openCategories"), tr("Categories")),
            &QToolButton::clicked, this,
            [this] { reloadAfter(openRoute(this, m_scope, CashCategoriesRoute{})); });
    // Unlike its neighbours, this page is opened without a reload afterwards: it reports on
    // entries and exports them, so the balances shown here stay as they were.
    connect(bar->addAction(Glyph::barChart, QStringLiteral("openReports"), tr("Reports")),
            &QToolButton::clicked, this, [this] { openRoute(this, m_scope, CashReportsRoute{}); });
    connect(bar->addAction(Glyph::fileUpload, QStringLiteral("openImport"), tr("Import from another app")),
            &QToolButton::clicked, this,
            [this] { reloadAfter(openRoute(this, m_scope, CashImportRoute{})); });
    connect(bar->addAction(Glyph::notifications, QStringLiteral("openReminder"), tr("Daily reminder")),
            &QToolButton::clicked, this,
            [this] { reloadAfter(openRoute(this, m_scope, CashReminderRoute{})); });
    connect(bar->addAction(Glyph::refresh, QStringLiteral("refreshBooks"), tr("Refresh")),
            &QToolButton::clicked, this, [this] { startDetached(load()); });

    // Has to be set before the first load at the end of the constructor, which would otherwise
    // return without fetching.
    m_permitted = true;
    connect(m_pages, &ui::LoadStack::retryRequested, this, [this] { startDetached(load()); });

    m_empty = new EmptyState(
        Glyph::wallet, tr("No cash books yet"),
        tr("Create a book for each pot of money you keep — shop float, a project, savings."),
        tr("Create the first book"), [this] { startDetached(editBook(std::nullopt)); }, m_pages);
    m_empty->setObjectName(QStringLiteral("noBooks"));
    m_pages->addWidget(m_empty);

    auto *scroll = new QScrollArea(m_pages);
    scroll->setObjectName(QStringLiteral("booksList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Made without a parent because setWidget() below hands it to the scroll area, which then owns
    // it.
    m_listPage = new QWidget;
    m_list = new QVBoxLayout(m_listPage);
    m_list->setContentsMargins(16, 12, 16, 96); // room under the last card for the floating button
    m_list->setSpacing(10);
    scroll->setWidget(m_listPage);
    m_pages->addWidget(scroll);
    m_scroll = scroll;

    // A child of the screen rather than of the pages, and in no layout, so it must be given its
    // own size and is kept in position by keepFloating().
    QPushButton *add =
        ui::button(ui::ButtonRole::filled, QStringLiteral("newBook"), tr("New book"), this, Glyph::add);
    add->setMinimumHeight(48);
    add->adjustSize();
    ui::keepFloating(add, this);
    connect(add, &QPushButton::clicked, this, [this] { startDetached(editBook(std::nullopt)); });

    // While loading or after a failure a redraw would switch away from that page and show old
    // books, so the change is passed over. The next successful load picks up the new currency when
    // it draws.
    connect(&m_scope.settings(), &SettingsProvider::changed, this, [this] {
        if (!m_pages->isShowingLoading() && !m_pages->isShowingFailure())
            showBooks();
    });
    startDetached(load());
}

// The number taken here decides whether this call may still touch the screen after waiting. If
// Refresh is pressed twice, the first call's answer finds itself no longer current, and neither
// its books nor its failure replaces what the second one shows.
QCoro::Task<> CashScreen::load()
{
    if (!m_permitted)
        co_return;
    const int load = m_loads.next();
    m_pages->showLoading();
    CashService cash(m_scope.api(), m_scope.syncEngine());
    auto onFailure = ui::OnFailure::handle([this, load](const ui::Failure &f) {
        if (m_loads.isCurrent(load))
            m_pages->showFailure(tr("Could not load"), f.message);
    });
    // No value means the call did not deliver; the handler above has then dealt with the failure,
    // so there is nothing left to draw.
    std::optional<QList<CashBook>> books = co_await ui::guarded(this, cash.books(), std::move(onFailure));
    if (!books || !m_loads.isCurrent(load))
        co_return;
    m_books = std::move(*books);
    showBooks();
    // Started only after the books are shown, so a slow or failed reminder check never holds them
    // back.
    startDetached(checkNudge(load));
}

// Asks for the reminder settings, works out from them and the current time the day to look from,
// and then asks whether anything was recorded since. No day means the nudge is not due and the
// second request is saved. The number is that of the load that started the check.
QCoro::Task<> CashScreen::checkNudge(int load)
{
    // The screen may be destroyed during either wait, and these calls do not go through
    // ui::guarded, so the pointer is tested after each one before a member is touched.
    QPointer<CashScreen> self(this);
    CashService cash(m_scope.api(), m_scope.syncEngine());
    try {
        const json::bj::value reminder = co_await cash.reminder();
        if (!self)
            co_return;
        const std::optional<QString> from = nudgeFromDay(reminder, m_scope.clock().now());
        if (!from)
            co_return;
        const bool recorded = co_await cash.hasEntriesFrom(*from);
        if (!self || !m_loads.isCurrent(load))
            co_return;
        m_nudgeShown = !recorded;
        showBooks();
    } catch (...) {
        // The nudge is a reminder only: when it cannot be checked it keeps its state.
    }
}

// Rebuilds the whole list from the members, so it can be called at any time after a successful
// load. With no books it shows the empty page and leaves the nudge out, even when m_nudgeShown is
// set.
void CashScreen::showBooks()
{
    if (m_books.isEmpty()) {
        m_pages->setCurrentWidget(m_empty);
        return;
    }
    // takeAt() hands over the layout item but not its widget, so both are released here; the
    // closing stretch has no widget. The widgets go by deleteLater() because this can run inside a
    // click on the nudge's own close button, which an immediate delete would destroy in the middle
    // of its signal.
    while (QLayoutItem *item = m_list->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    const QString currency = currencyOf(m_scope);
    if (m_nudgeShown)
        m_list->addWidget(nudgeCard(m_listPage, [this] {
            // The flag goes first, or the redraw would put the card back. It is not stored, so a
            // later load whose check still finds nothing recorded shows the nudge again.
            m_nudgeShown = false;
            showBooks();
        }));

    auto *summary = new ui::Card(m_listPage, QStringLiteral("cashSummary"));
    summary->add(ui::label(tr("Total cash on hand"), ui::TextRole::label, summary));
    const CashOnHand onHand = cashOnHand(m_books, currency);
    summary->add(ui::label(format::signedMoney(currency, onHand.total), ui::TextRole::figure, summary,
                           QStringLiteral("totalOnHand")));
    const qsizetype count = m_books.size();
    summary->add(ui::label(count == 1 ? tr("across 1 book") : tr("across %1 books").arg(count),
                           ui::TextRole::caption, summary, QStringLiteral("bookCount")));
    if (const QString leftOut = leftOutText(onHand); !leftOut.isEmpty())
        summary->add(ui::label(leftOut, ui::TextRole::warning, summary, QStringLiteral("booksLeftOut")));
    m_list->addWidget(summary);

    for (const CashBook &book : m_books) {
        auto *card = new BookCard(book, currency, m_listPage);
        // The lambdas hold their own copy of the book, as m_books is replaced by the next load.
        connect(card, &BookCard::opened, this, [this, book] { openBook(book); });
        connect(card, &BookCard::editRequested, this, [this, book] { startDetached(editBook(book)); });
        m_list->addWidget(card);
    }
    m_list->addStretch(1);
    m_pages->setCurrentWidget(m_scroll);
}

// Without a book the dialog creates one. The books are loaded again after any answer, with or
// without a text to show, but not after a dismissal.
QCoro::Task<> CashScreen::editBook(std::optional<CashBook> existing)
{
    QPointer<CashScreen> self(this);
    auto *dialog = new BookDialog(this, m_scope, std::move(existing));
    std::function<std::optional<QString>(const BookDialog &)> closedText = &BookDialog::closedText;
    // Two levels: the outer one is empty when the dialog closed without an answer, the inner one
    // when it was answered but has no text for the snack bar.
    const std::optional<std::optional<QString>> answer =
        co_await ui::askDialog(dialog, std::move(closedText));
    if (!self || !answer)
        co_return;
    if (*answer)
        SnackBar::show(this, **answer);
    co_await load();
}

// A book without an id is not opened. The ledger is built without a parent, so when there is no
// navigator to push it to, it has to be deleted here.
void CashScreen::openBook(const CashBook &book)
{
    if (!book.id)
        return;
    auto *ledger = new CashBookScreen(m_scope, book);
    if (Navigator *nav = Navigator::of(this)) {
        nav->push(ledger);
        reloadAfter(ledger);
    } else {
        delete ledger;
    }
}

// Hangs on destruction rather than on a close signal, so it works for a page of any kind and
// however it goes. Null, when no page was opened, is ignored. With this screen as context, the
// connection ends if the screen goes first.
void CashScreen::reloadAfter(QWidget *page)
{
    if (page)
        connect(page, &QObject::destroyed, this, [this] { startDetached(load()); });
}

} // namespace tandivo::cash
