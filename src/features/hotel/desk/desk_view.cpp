/*
 * Shows the front desk as a stack of two pages: a panel for a business without rooms, and a
 * scrolling page of figures, stays and the room board. The page is built once; after that
 * refresh() copies the screen's loaded data into the cards and the three models. Clicks travel the
 * other way: a row is looked up in its model and the record goes to the screen's DeskActions, so
 * nothing here changes a booking itself.
 */
#include "features/hotel/desk/desk_view.h"

#include "features/hotel/desk/fitted_list_view.h"
#include "features/hotel/desk/hotel_screen.h"
#include "features/hotel/desk/room_board_model.h"
#include "features/hotel/desk/room_board_view.h"
#include "features/hotel/desk/room_legend.h"
#include "features/hotel/desk/stay_card_delegate.h"
#include "features/hotel/desk/stay_list_model.h"
#include "features/hotel/row_choice.h"

#include "services/hotel/hotel_money.h"
#include "shared/empty_state.h"
#include "shared/ui/labels.h"
#include "shared/ui/stat_card.h"
#include "shared/ui/wrap_grid.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tandivo::hotel {

// The three models are made in the initializer list because buildPage() hands them to the lists
// and the board. They belong to this view, as Qt's item views do not take ownership of a model.
DeskView::DeskView(HotelScreen &screen, QWidget *parent)
    : QStackedWidget(parent), m_screen(screen),
      m_noRooms(new EmptyState(Glyph::hotel, tr("No rooms set up yet"),
                               tr("Add your room types and rooms under Settings → Hotel, then run the desk from here."),
                               std::nullopt, {}, this)),
      m_page(new QScrollArea(this)), m_arrivals(new StayListModel(StayListModel::Kind::arrivals, this)),
      m_departures(new StayListModel(StayListModel::Kind::departures, this)), m_rooms(new RoomBoardModel(this))
{
    setObjectName(QStringLiteral("deskView"));
    m_noRooms->setObjectName(QStringLiteral("noRooms"));
    // The first widget added to a QStackedWidget becomes its current one, so this panel is in
    // front until refresh() chooses.
    addWidget(m_noRooms);
    m_page->setObjectName(QStringLiteral("deskPage"));
    m_page->setFrameShape(QFrame::NoFrame);
    // The page follows the viewport's width, so only its height ever needs scrolling.
    m_page->setWidgetResizable(true);
    m_page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_page->setWidget(buildPage());
    addWidget(m_page);
}

QWidget *DeskView::buildPage()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 12, 16, 24);
    column->setSpacing(10);

    auto *figures = new ui::WrapGrid({220, 76, 10}, page);
    figures->setObjectName(QStringLiteral("deskFigures"));
    // Takes the member pointer by reference, so one call makes the card, stores it for refresh()
    // and puts it in the grid. The order of the calls is the order of the cards.
    const auto figure = [figures](ui::StatCard *&card, const char *name, const QString &caption) {
        card = new ui::StatCard(QString::fromLatin1(name), caption);
        figures->addWidget(card);
    };
    figure(m_occupancy, "occupancy", tr("Occupancy"));
    figure(m_inHouse, "inHouse", tr("In house"));
    figure(m_dueIn, "dueIn", tr("Due in"));
    figure(m_dueOut, "dueOut", tr("Due out"));
    figure(m_adr, "adr", tr("ADR"));
    figure(m_revpar, "revpar", tr("RevPAR"));
    column->addWidget(figures);

    m_arrivalsHeading = ui::label(tr("Arrivals"), ui::TextRole::title, page, QStringLiteral("arrivalsHeading"));
    column->addSpacing(6);
    column->addWidget(m_arrivalsHeading);
    // One delegate serves all rows of the list, so its signal carries the index of the row whose
    // button was clicked.
    auto *checkIn = new StayCardDelegate(StayListModel::Kind::arrivals, this);
    m_arrivalList = stayList(QStringLiteral("arrivals"), m_arrivals, checkIn);
    column->addWidget(m_arrivalList);
    connect(checkIn, &StayCardDelegate::buttonClicked, this,
            [this](const QModelIndex &i) { m_screen.actions().checkIn(m_arrivals->at(i.row())); });
    // Leads to the same check-in as the button, so a row can be used without hitting the button
    // itself.
    onRowEntered(m_arrivalList, [this](const QModelIndex &i) { m_screen.actions().checkIn(m_arrivals->at(i.row())); });

    m_departuresHeading = ui::label(tr("Departures"), ui::TextRole::title, page, QStringLiteral("departuresHeading"));
    column->addWidget(m_departuresHeading);
    auto *checkOut = new StayCardDelegate(StayListModel::Kind::departures, this);
    m_departureList = stayList(QStringLiteral("departures"), m_departures, checkOut);
    column->addWidget(m_departureList);
    connect(checkOut, &StayCardDelegate::buttonClicked, this,
            [this](const QModelIndex &i) { m_screen.actions().checkOut(m_departures->at(i.row())); });
    onRowEntered(m_departureList,
                 [this](const QModelIndex &i) { m_screen.actions().checkOut(m_departures->at(i.row())); });

    column->addWidget(ui::label(tr("Rooms"), ui::TextRole::title, page, QStringLiteral("roomsHeading")));
    m_board = new RoomBoardView(page);
    m_board->setBoard(m_rooms);
    // The board reports a row number, which is valid for m_rooms because that is the model it was
    // given.
    connect(m_board, &RoomBoardView::roomChosen, this,
            [this](int row) { m_screen.actions().openRoomTile(m_rooms->at(row)); });
    column->addWidget(m_board);
    column->addWidget(new RoomLegend(page));
    // Takes up the spare height, so on a tall window the content stays at the top instead of
    // spreading out.
    column->addStretch(1);
    return page;
}

// The list is made without a parent and gets one when the caller adds it to the page's layout. The
// delegate stays owned by the desk view, since setItemDelegate does not take it over.
FittedListView *DeskView::stayList(const QString &objectName, StayListModel *model, StayCardDelegate *delegate)
{
    auto *list = new FittedListView(objectName, StayCardDelegate::look.height);
    list->setItemDelegate(delegate);
    list->setModel(model);
    return list;
}

// Has to run after the screen has stored its new data, because it reads everything from there. It
// does not wait anywhere, so the reference to the desk stays good until the end.
void DeskView::refresh()
{
    const FrontDesk &desk = m_screen.data().desk;
    const QString currency = m_screen.currency();
    m_occupancy->setFigure(desk.occupancyPct + QLatin1Char('%'));
    m_inHouse->setFigure(desk.inHouseCount);
    // Counted from the same lists that fill the cards below, so figure and cards agree.
    m_dueIn->setFigure(QString::number(desk.arrivals.size()));
    m_dueOut->setFigure(QString::number(desk.departures.size()));
    m_adr->setFigure(hotelMoney(currency, desk.adr));
    m_revpar->setFigure(hotelMoney(currency, desk.revpar));

    m_arrivals->setStays(desk.arrivals, currency);
    m_departures->setStays(desk.departures, currency);
    // Heading and list are hidden together, so a day without arrivals leaves no empty section;
    // departures work the same way.
    m_arrivalsHeading->setVisible(!desk.arrivals.isEmpty());
    m_arrivalList->setVisible(!desk.arrivals.isEmpty());
    m_departuresHeading->setVisible(!desk.departures.isEmpty());
    m_departureList->setVisible(!desk.departures.isEmpty());
    m_rooms->setRooms(desk.rooms);
    // Rooms alone decide: without them the panel shows even if there are arrivals or departures.
    setCurrentWidget(desk.rooms.isEmpty() ? m_noRooms : static_cast<QWidget *>(m_page));
}

} // namespace tandivo::hotel
