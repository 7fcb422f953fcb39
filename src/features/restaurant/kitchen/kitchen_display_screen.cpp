/*
 * Shows the kitchen board as a stack of four pages (spinner, failure, no tickets, cards) and keeps
 * it current with a repeating timer. load() asks the service, lays the answer into the ticket
 * model and lets redraw() choose the page; setStatus() changes the model first and sends
 * afterwards. These coroutines can overlap, so they share the counters m_reads, m_shown and
 * m_changeMark to decide which answers may still be shown. redraw() only reads the state, so it
 * has to come after the flags and the model are set.
 */
#include "features/restaurant/kitchen/kitchen_display_screen.h"

#include "features/restaurant/kitchen/ticket_delegate.h"
#include "features/restaurant/kitchen/ticket_model.h"
#include "features/restaurant/kitchen/ticket_rules.h"
#include "features/restaurant/card_grid/card_grid_view.h"

#include "core/async.h"
#include "services/restaurant/restaurant_service.h"
#include "services/scope/app_scope.h"
#include "shared/app_bar.h"
#include "shared/empty_state.h"
#include "shared/offline_bar.h"
#include "shared/spinner.h"
#include "shared/ui/guarded.h"
#include "shared/ui/labels.h"
#include "shared/ui/notice.h"

#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo::restaurant {

namespace {

// Cards at most 300 wide, 0.82 as wide as they are high.
constexpr int kMostCardWidth = 300;
constexpr double kCardRatio = 0.82;

} // namespace

KitchenDisplayScreen::KitchenDisplayScreen(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_bar(new AppBar(boardTitle(0), this)), m_pages(new QStackedWidget),
      m_model(new TicketModel(this)), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("kitchenDisplay"));
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar->addBackButton();
    QToolButton *refresh = m_bar->addAction(Glyph::refresh, QStringLiteral("refreshTickets"), tr("Refresh"));
    connect(refresh, &QToolButton::clicked, this, [this] { startDetached(load()); });
    layout->addWidget(m_bar);

    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("kitchenBoard"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    m_offline = new ui::Notice(ui::Tone::warning, QStringLiteral("kitchenOffline"), body);
    m_offline->setGlyph(Glyph::cloudOff);
    m_offline->hide();
    column->addWidget(m_offline);
    column->addWidget(m_pages, 1);
    layout->addWidget(body, 1);

    m_loading = new QWidget(m_pages);
    auto *spinning = new QVBoxLayout(m_loading);
    spinning->addWidget(new Spinner(40, m_loading, ui::color(ui::ColorRole::onKitchen)), 0, Qt::AlignCenter);
    m_pages->addWidget(m_loading);
    m_failed = new QWidget(m_pages);
    m_failed->setObjectName(QStringLiteral("kitchenFailed"));
    new QVBoxLayout(m_failed);
    m_pages->addWidget(m_failed);
    m_empty = ui::wrappedLabel(tr("No open tickets.\nSent orders appear here."), ui::TextRole::title, m_pages,
                               QStringLiteral("kitchenEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_pages->addWidget(m_empty);

    m_grid = new CardGridView(QStringLiteral("kitchenTickets"), kMostCardWidth, kCardRatio, m_pages);
    // The delegate reads tickets straight from the model by row, so the view and the delegate must
    // be given the same model. setItemDelegate() and setModel() take no ownership; the parents
    // passed at creation do.
    m_delegate = new TicketDelegate(*m_model, scope.clock(), m_grid);
    m_grid->setItemDelegate(m_delegate);
    m_grid->setModel(m_model);
    // The scroll offset lives in the delegate, not in the view. A false, when all items fit, lets
    // the grid itself scroll.
    m_grid->setWheelHandler([this](int row, QPoint, int delta) {
        return m_delegate->scrollItems(row, m_grid->cardSize(), delta);
    });
    connect(m_grid, &CardGridView::cardClicked, this, [this](int row, QPoint inCard) {
        // Only the painted button moves the ticket on; a click elsewhere in the card does nothing.
        if (TicketDelegate::buttonRect(m_grid->cardSize()).contains(inCard))
            runStep(row);
    });
    connect(m_grid, &CardGridView::cardActivated, this, &KitchenDisplayScreen::runStep);
    m_pages->addWidget(m_grid);
    // The title's count follows the cards.
    for (auto signal : {&TicketModel::rowsInserted, &TicketModel::rowsRemoved})
        connect(m_model, signal, this, [this] { m_bar->setTitle(boardTitle(m_model->rowCount())); });
    connect(m_model, &TicketModel::modelReset, this, [this] { m_bar->setTitle(boardTitle(m_model->rowCount())); });

    m_timer->setInterval(defaultInterval);
    connect(m_timer, &QTimer::timeout, this, [this] { startDetached(load(true)); });
    // m_loadingFlag starts as true, so this first redraw puts up the spinner.
    redraw();
    startDetached(load());
    m_timer->start();
}

void KitchenDisplayScreen::setRefreshInterval(std::chrono::milliseconds interval)
{
    // Works on the running timer too, so no restart is needed.
    m_timer->setInterval(interval);
}

void KitchenDisplayScreen::redraw()
{
    m_bar->setTitle(boardTitle(m_model->rowCount()));
    // The notice goes with saved tickets only; the spinner and the failure page hide it.
    m_offline->setVisible(m_showingSaved && !m_loadingFlag && !m_error);
    if (m_showingSaved && m_readAt)
        m_offline->setText(tr("No connection — showing the tickets as read %1. Changes wait for the line.")
                               .arg(OfflineBar::howOld(*m_readAt, m_scope.clock().now())));
    // The order is the precedence: a read that is not quiet shows its spinner even over an old
    // error, and an error hides cards that are still in the model.
    if (m_loadingFlag)
        m_pages->setCurrentWidget(m_loading);
    else if (m_error)
        m_pages->setCurrentWidget(m_failed);
    else if (m_model->rowCount() == 0)
        m_pages->setCurrentWidget(m_empty);
    else
        m_pages->setCurrentWidget(m_grid);
}

void KitchenDisplayScreen::showFailed(const QString &text)
{
    // The old panel goes once the event is over (its "Retry" may be what ran).
    if (m_failedState) {
        // Until it is deleted the old panel is still in the layout, so it is hidden now to keep it
        // from standing beside the new one.
        m_failedState->hide();
        m_failedState->deleteLater();
    }
    m_failedState = new EmptyState(Glyph::errorOutline, tr("Could not load"), text, tr("Retry"),
                                   [this] { startDetached(load()); }, m_failed);
    m_failed->layout()->addWidget(m_failedState);
}

QCoro::Task<> KitchenDisplayScreen::load(bool quiet)
{
    // Numbers follow the order of starting, not of answering. If read 2 answers before read 1,
    // m_shown is 2 and the late answer 1 is dropped below.
    const int read = ++m_reads;
    if (!quiet) {
        m_loadingFlag = true;
        redraw();
    }
    QPointer<KitchenDisplayScreen> self(this);
    QCoro::Task<QList<KitchenOrder>> reading = RestaurantService(m_scope.api()).kitchenOrders();
    std::optional<ui::Failure> failure;
    auto onFailure = ui::OnFailure::handle([&failure](const ui::Failure &f) { failure = f; });
    std::optional<QList<KitchenOrder>> tickets = co_await ui::guarded(this, std::move(reading), std::move(onFailure));
    // The screen may have been destroyed during the wait, so no member may be touched before this
    // test.
    if (!self)
        co_return;
    // Overtaken by a newer answer, or started before a change of status
    // reached the service: what it says is older than what is shown.
    if (read <= m_shown || read <= m_changeMark) {
        // A dropped read must not leave the spinner standing. It takes the spinner away only when
        // no newer read has started, since a newer one clears the flag itself.
        if (read == m_reads && m_loadingFlag) {
            m_loadingFlag = false;
            redraw();
        }
        co_return;
    }
    m_shown = read;
    m_loadingFlag = false;
    if (tickets) {
        m_lastRead = *tickets;
        m_readAt = m_scope.clock().now();
        m_showingSaved = false;
        m_error.reset();
        m_model->setTickets(*tickets);
        // setTickets() reports only tickets that differ, yet the ages are drawn from the clock, so
        // every card is repainted.
        m_model->touchAll();
    } else if (failure && failure->offline && m_readAt) {
        // The last answer, marked as such: the kitchen sees it is not current.
        m_showingSaved = true;
        m_error.reset();
        m_model->setTickets(m_lastRead);
        m_model->touchAll();
    } else if (failure) {
        // Also reached without a connection when nothing was ever read, as there is no earlier
        // answer to fall back on.
        m_showingSaved = false;
        m_error = ui::prefixed(*failure, tr("Could not load: "), ui::Prefix::exceptRefusals);
        showFailed(*m_error);
    }
    redraw();
}

void KitchenDisplayScreen::runStep(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const KitchenOrder &ticket = m_model->at(row);
    // `ticket` refers into the model, and a served ticket is removed from it at once. setStatus()
    // takes its strings by value, so its copies outlive the row.
    startDetached(setStatus(ticket.id, nextStep(ticket.status).nextStatus));
}

QCoro::Task<> KitchenDisplayScreen::setStatus(QString id, QString status)
{
    // Reads already under way may still carry the old status; marking the latest number makes
    // load() drop them.
    m_changeMark = m_reads;
    m_model->setStatus(id, status);
    redraw();
    QPointer<KitchenDisplayScreen> self(this);
    QCoro::Task<> sending = RestaurantService(m_scope.api()).setKitchenStatus(id, status);
    const bool sent = co_await ui::guarded(this, std::move(sending));
    if (!self)
        co_return;
    // Marked again for reads begun while the change was being sent. If the mark was 5 and the
    // timer started read 6 meanwhile, a still unanswered 6 is now dropped too, while the reload
    // below becomes 7 and counts.
    m_changeMark = m_reads;
    if (!sent)
        co_await load(true); // the service's view puts the card back
}

} // namespace tandivo::restaurant
