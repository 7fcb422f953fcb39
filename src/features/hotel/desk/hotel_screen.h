#pragma once

// The front desk of a hotel: the day's figures, arrivals, departures and the
// room board; the reservations; the housekeeping list. Its data comes from
// three reads loaded together ("/hotel/frontdesk", "/hotel/reservations",
// "/hotel/room-types"); every change is one request followed by a load of all
// three. A cleaner's whole application is this screen with housekeeping
// only: titled "Housekeeping", no view switch, no booking, a log-out button.
//
//     nav->push(new HotelScreen(scope, false));      // the hotel home's front-desk card
//     std::function<QCoro::Task<>()> action = [=] { return service.setHousekeeping(id, status); };
//     QCoro::Task<bool> running = screen.run(std::move(action));
//     co_await std::move(running);

#include "features/hotel/desk/desk_actions.h"
#include "features/hotel/desk/hotel_data.h"

#include "shared/ui/load_sequence.h"

#include <QCoro/QCoroTask>

#include <QWidget>

#include <functional>

class QToolButton;

namespace tandivo {
class AppScope;
class AppBar;
namespace ui {
class LoadStack;
class SegmentedControl;
} // namespace ui
} // namespace tandivo

class QStackedWidget;

namespace tandivo::hotel {

class DeskView;
class HousekeepingView;
class ReservationsView;

class HotelScreen : public QWidget
{
    Q_OBJECT
public:
    // The views, as the view switch names them.
    static const QString deskView;
    static const QString reservationsView;
    static const QString housekeepingView;

    HotelScreen(AppScope &scope, bool housekeepingOnly, QWidget *parent = nullptr);
    ~HotelScreen() override;

    AppScope &scope() const { return m_scope; }
    bool housekeepingOnly() const { return m_housekeepingOnly; }
    const HotelData &data() const { return m_data; }
    // The business's currency code, written before every amount.
    QString currency() const;
    DeskActions &actions() { return m_actions; }

    QString view() const { return m_view; }
    void showView(const QString &view);

    // Loads the three reads together; the views show them once all three
    // came, the failure with "Retry" when any failed. A load overtaken by a
    // newer one is dropped.
    QCoro::Task<> load();
    // One change: runs `action`, and when it succeeded loads again (and
    // waits for that load); a failure shows in the red snack bar and nothing
    // is loaded. While a change runs, another is not started (false).
    QCoro::Task<bool> run(std::function<QCoro::Task<>()> action);
    bool isActing() const { return m_acting; }

Q_SIGNALS:
    // The views show a new load.
    void loaded();

private:
    void buildBar();
    QWidget *buildContent();
    void showData(HotelData data);

    AppScope &m_scope;
    const bool m_housekeepingOnly;
    HotelData m_data;
    DeskActions m_actions{*this};
    QString m_view;
    AppBar *m_bar = nullptr;
    ui::LoadStack *m_body;
    QWidget *m_content = nullptr;
    ui::SegmentedControl *m_switch = nullptr;
    QStackedWidget *m_views = nullptr;
    DeskView *m_desk = nullptr;
    ReservationsView *m_reservations = nullptr;
    HousekeepingView *m_housekeeping = nullptr;
    ui::LoadSequence m_loads;
    bool m_acting = false;
};

} // namespace tandivo::hotel
