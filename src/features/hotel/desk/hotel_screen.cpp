/*
 * Runs the hotel's screen, either with three switchable views or with housekeeping alone. load()
 * fetches the three reads together, and showData() swaps them into m_data and has the views read
 * them again. Changes go through run(), which allows one at a time and loads again after a
 * success. As the screen can be destroyed or a newer load begun during any wait, the coroutines
 * check for that before they touch a member.
 */
#include "features/hotel/desk/hotel_screen.h"

#include "features/hotel/desk/desk_view.h"
#include "features/hotel/housekeeping/housekeeping_view.h"
#include "features/hotel/reservations/reservations_view.h"

#include "core/async.h"
#include "core/off_thread.h"
#include "core/outcome.h"
#include "services/hotel/hotel_service.h"
#include "services/scope/app_scope.h"
#include "services/session/session.h"
#include "services/settings/settings_provider.h"
#include "shared/app_bar.h"
#include "shared/sign_out.h"
#include "shared/ui/guarded.h"
#include "shared/ui/load_stack.h"
#include "shared/ui/segmented_control.h"
#include "shared/ui/user_message.h"

#include <QPointer>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo::hotel {

// Used both as values of m_view and as the keys of the segments, so showView() can take what the
// control reports as it is.
const QString HotelScreen::deskView = QStringLiteral("desk");
const QString HotelScreen::reservationsView = QStringLiteral("reservations");
const QString HotelScreen::housekeepingView = QStringLiteral("housekeeping");

HotelScreen::HotelScreen(AppScope &scope, bool housekeepingOnly, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_housekeepingOnly(housekeepingOnly),
      m_view(housekeepingOnly ? housekeepingView : deskView),
      m_body(new ui::LoadStack({QStringLiteral("hotelLoading"), QStringLiteral("hotelLoadFailed")}, this))
{
    setObjectName(housekeepingOnly ? QStringLiteral("housekeepingScreen") : QStringLiteral("hotelScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildBar();
    layout->addWidget(m_bar);
    layout->addWidget(m_body, 1);
    // The views have to exist before the first load, because showData() refreshes them.
    m_content = buildContent();
    m_body->addWidget(m_content);
    connect(m_body, &ui::LoadStack::retryRequested, this, [this] { startDetached(load()); });
    // A desktop has no pull-down: F5 loads again, as the bar's button does.
    auto *reload = new QShortcut(QKeySequence::Refresh, this);
    connect(reload, &QShortcut::activated, this, [this] { startDetached(load()); });
    // Comes last: load() runs at once up to its first wait, and already uses m_body.
    startDetached(load());
}

// The exchange leaves m_data empty, so there is little left to free here. A load still waiting
// finds its QPointer null and hands over its own result.
HotelScreen::~HotelScreen()
{
    // The longest list goes on a thread of its own.
    releaseOffThread(std::exchange(m_data, {}));
}

// Read anew on each call, so a changed currency appears with the next refresh.
QString HotelScreen::currency() const
{
    return m_scope.settings().settings().currency;
}

void HotelScreen::buildBar()
{
    m_bar = new AppBar(m_housekeepingOnly ? tr("Housekeeping") : tr("Front Desk"), this);
    if (!m_housekeepingOnly)
        m_bar->addBackButton();
    connect(m_bar->addAction(Glyph::refresh, QStringLiteral("refresh"), tr("Refresh")), &QToolButton::clicked, this,
            [this] { startDetached(load()); });
    // Housekeeping alone has no back button, so it offers the way out by logging out, and takes no
    // bookings.
    if (m_housekeepingOnly) {
        connect(m_bar->addAction(Glyph::logout, QStringLiteral("logout"), tr("Log out")),
                &QToolButton::clicked, this, [this] { startDetached(signOutAsking(this, m_scope)); });
        return;
    }
    QToolButton *book = m_bar->addAction(Glyph::add, QStringLiteral("newBooking"), tr("New booking"));
    book->setText(tr("New booking"));
    book->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(book, &QToolButton::clicked, this, [this] { m_actions.newBooking(); });
}

QWidget *HotelScreen::buildContent()
{
    auto *content = new QWidget(m_body);
    content->setObjectName(QStringLiteral("hotelContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_views = new QStackedWidget(content);
    m_views->setObjectName(QStringLiteral("hotelViews"));
    // Made in both modes. The desk, the reservations and the switch stay null when only
    // housekeeping is shown, which is why other methods test them first.
    m_housekeeping = new HousekeepingView(*this, m_views);
    if (!m_housekeepingOnly) {
        m_switch = new ui::SegmentedControl(QStringLiteral("hotelView"), content);
        m_switch->addSegment(deskView, tr("Front desk"));
        m_switch->addSegment(reservationsView, tr("Reservations"));
        m_switch->addSegment(housekeepingView, tr("Housekeeping"));
        m_switch->setValue(m_view);
        connect(m_switch, &ui::SegmentedControl::chosen, this, &HotelScreen::showView);
        auto *switchRow = new QHBoxLayout;
        switchRow->setContentsMargins(16, 12, 16, 4);
        switchRow->addWidget(m_switch, 0, Qt::AlignLeft);
        column->addLayout(switchRow);
        m_desk = new DeskView(*this, m_views);
        m_reservations = new ReservationsView(*this, m_views);
        m_views->addWidget(m_desk);
        m_views->addWidget(m_reservations);
    }
    m_views->addWidget(m_housekeeping);
    column->addWidget(m_views, 1);
    showView(m_view);
    return content;
}

void HotelScreen::showView(const QString &view)
{
    // In the housekeeping-only mode the request is overruled, so no caller can reach a view that
    // was not made.
    m_view = m_housekeepingOnly ? housekeepingView : view;
    if (m_switch)
        m_switch->setValue(m_view);
    // A name that is neither reservations nor housekeeping falls through to the desk.
    if (m_view == reservationsView && m_reservations)
        m_views->setCurrentWidget(m_reservations);
    else if (m_view == housekeepingView)
        m_views->setCurrentWidget(m_housekeeping);
    else if (m_desk)
        m_views->setCurrentWidget(m_desk);
}

QCoro::Task<> HotelScreen::load()
{
    QPointer<HotelScreen> self(this);
    // Loads can overlap, for instance when F5 is pressed twice. The later one takes a newer
    // ticket, and the earlier one's answer is then dropped even if it arrives last.
    const int ticket = m_loads.next();
    m_body->showLoading();
    // Lives in the coroutine's frame, so it outlasts the requests started from it.
    HotelService hotel(m_scope.api(), m_scope.syncEngine());
    // All three at once; each is awaited, whatever the others did.
    QCoro::Task<FrontDesk> desk = hotel.frontDesk();
    QCoro::Task<QList<Reservation>> reservations = hotel.reservations();
    QCoro::Task<QList<RoomType>> roomTypes = hotel.roomTypes();
    // The outcome holds the exception as a value. A plain co_await would throw out of load() at
    // the first failure and leave the other reads unawaited. As all three are already running,
    // answers after 200, 500 and 300 ms take about 500 ms together, not 1000.
    QCoro::Task<Outcome<FrontDesk>> awaitingDesk = outcomeOf(std::move(desk));
    Outcome<FrontDesk> gotDesk = co_await std::move(awaitingDesk);
    QCoro::Task<Outcome<QList<Reservation>>> awaitingReservations = outcomeOf(std::move(reservations));
    Outcome<QList<Reservation>> gotReservations = co_await std::move(awaitingReservations);
    QCoro::Task<Outcome<QList<RoomType>>> awaitingRoomTypes = outcomeOf(std::move(roomTypes));
    Outcome<QList<RoomType>> gotRoomTypes = co_await std::move(awaitingRoomTypes);
    const std::exception_ptr failure = firstFailure(gotDesk, gotReservations, gotRoomTypes);
    HotelData fresh;
    if (gotDesk.value)
        fresh.desk = std::move(*gotDesk.value);
    if (gotReservations.value)
        fresh.reservations = std::move(*gotReservations.value);
    if (gotRoomTypes.value)
        fresh.roomTypes = std::move(*gotRoomTypes.value);
    // The pointer is tested first because m_loads is itself a member of the screen. Nothing above
    // this line since the waits touches the screen.
    if (!self || !m_loads.isCurrent(ticket)) {
        releaseOffThread(std::move(fresh));
        co_return;
    }
    // One failed read fails the whole load: the other results are discarded too, and m_data keeps
    // what the last good load brought, so the views do not mix old and new lists.
    if (failure) {
        releaseOffThread(std::move(fresh));
        const ui::Failure f = ui::failureFrom(failure);
        m_body->showFailure(tr("Could not load"), ui::prefixed(f, tr("Could not load: "), ui::Prefix::exceptRefusals));
        co_return;
    }
    showData(std::move(fresh));
}

void HotelScreen::showData(HotelData data)
{
    // Swapped before the refreshes, since the views read through data(). The old lists stay alive
    // in this local until every view has let go of them.
    HotelData old = std::exchange(m_data, std::move(data));
    if (m_desk)
        m_desk->refresh();
    if (m_reservations)
        m_reservations->refresh();
    m_housekeeping->refresh();
    // Replaces the loading or failure page, once the views are already up to date.
    m_body->setCurrentWidget(m_content);
    // Once the views hold the new lists, the old ones are freed off this thread.
    releaseOffThread(std::move(old));
    Q_EMIT loaded();
}

// Gives false when the action was refused or failed, or when the screen went away. The action is
// held by value, so what it captured lives as long as this coroutine.
QCoro::Task<bool> HotelScreen::run(std::function<QCoro::Task<>()> action)
{
    // A second action is dropped, not queued, and is never called; a double click therefore sends
    // one request.
    if (m_acting)
        co_return false;
    QPointer<HotelScreen> self(this);
    m_acting = true;
    const bool done = co_await ui::guarded(this, action());
    // Has to come before m_acting is cleared, as that would write into a destroyed screen.
    if (!self)
        co_return false;
    // Cleared before the reload, so a failed action can be tried again and a new one need not wait
    // for the lists.
    m_acting = false;
    if (!done)
        co_return false;
    co_await load();
    // Still true when the reload failed: the change itself went through, and load() shows its own
    // failure.
    co_return bool(self);
}

} // namespace tandivo::hotel
