#pragma once

// The front desk proper: six figures of the day, the arrivals with their
// "Check in" buttons, the departures with their balances and "Check out",
// and the room board with its legend, in one page that scrolls. Without
// rooms the whole view is the "No rooms set up yet" panel.

#include <QStackedWidget>

class QLabel;
class QScrollArea;

namespace tandivo::ui {
class StatCard;
}

namespace tandivo::hotel {

class FittedListView;
class HotelScreen;
class RoomBoardModel;
class RoomBoardView;
class StayCardDelegate;
class StayListModel;

class DeskView : public QStackedWidget
{
    Q_OBJECT
public:
    DeskView(HotelScreen &screen, QWidget *parent = nullptr);

    // Shows what the screen loaded last.
    void refresh();

private:
    QWidget *buildPage();
    FittedListView *stayList(const QString &objectName, StayListModel *model, StayCardDelegate *delegate);

    HotelScreen &m_screen;
    QWidget *m_noRooms;
    QScrollArea *m_page;
    ui::StatCard *m_occupancy = nullptr;
    ui::StatCard *m_inHouse = nullptr;
    ui::StatCard *m_dueIn = nullptr;
    ui::StatCard *m_dueOut = nullptr;
    ui::StatCard *m_adr = nullptr;
    ui::StatCard *m_revpar = nullptr;
    QLabel *m_arrivalsHeading = nullptr;
    QLabel *m_departuresHeading = nullptr;
    StayListModel *m_arrivals;
    StayListModel *m_departures;
    FittedListView *m_arrivalList = nullptr;
    FittedListView *m_departureList = nullptr;
    RoomBoardModel *m_rooms;
    RoomBoardView *m_board = nullptr;
};

} // namespace tandivo::hotel
