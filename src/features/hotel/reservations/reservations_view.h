#pragma once

// The reservations: chips of the statuses over the bookings the screen
// loaded, in the service's order, filtered here (no request). A click or
// Enter on a row opens its booking; with no rows (or none of the chosen
// status) the "No bookings here yet" panel offers "New booking". The chosen
// status stays across loads and view switches.

#include <QWidget>

class QListView;
class QStackedWidget;

namespace tandivo::ui {
class FilterChips;
}

namespace tandivo::hotel {

class HotelScreen;
class ReservationListModel;
class StatusFilter;

class ReservationsView : public QWidget
{
    Q_OBJECT
public:
    ReservationsView(HotelScreen &screen, QWidget *parent = nullptr);

    // Shows what the screen loaded last.
    void refresh();
    // The chosen status, "" for all.
    QString statusFilter() const;

private:
    void showRows();

    HotelScreen &m_screen;
    ui::FilterChips *m_chips;
    QStackedWidget *m_pages;
    QListView *m_list;
    QWidget *m_empty;
    ReservationListModel *m_model;
    StatusFilter *m_filter;
};

} // namespace tandivo::hotel
