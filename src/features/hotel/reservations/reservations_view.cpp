/*
 * Puts a filter between the booking model and the list, and swaps the list for an empty panel when
 * the filter lets no row through. A chip change and refresh() both end in showRows(), which picks
 * the page from the filter's row count. The rows the list reports are filter rows, so a chosen one
 * is mapped back before it indexes the model.
 */
#include "features/hotel/reservations/reservations_view.h"

#include "features/hotel/desk/hotel_screen.h"
#include "features/hotel/reservations/reservation_list_model.h"
#include "features/hotel/row_choice.h"

#include "shared/empty_state.h"
#include "shared/ui/filter_chips.h"
#include "shared/ui/row_delegate.h"

#include <QListView>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tandivo::hotel {

ReservationsView::ReservationsView(HotelScreen &screen, QWidget *parent)
    : QWidget(parent), m_screen(screen),
      m_chips(new ui::FilterChips(ui::FilterChips::Mode::exclusive, QStringLiteral("statusChips"), this)),
      m_pages(new QStackedWidget(this)), m_list(new QListView(m_pages)),
      m_model(new ReservationListModel(this)), m_filter(new StatusFilter(this))
{
    setObjectName(QStringLiteral("reservationsView"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(8);
    m_chips->addChip(QString(), tr("All"));
    m_chips->addChip(QStringLiteral("CONFIRMED"), tr("Confirmed"));
    m_chips->addChip(QStringLiteral("CHECKED_IN"), tr("In house"));
    m_chips->addChip(QStringLiteral("CHECKED_OUT"), tr("Checked out"));
    m_chips->addChip(QStringLiteral("CANCELLED"), tr("Cancelled"));
    m_chips->addChip(QStringLiteral("NO_SHOW"), tr("No-show"));
    auto *chipRow = new QHBoxLayout;
    chipRow->setContentsMargins(16, 0, 16, 0);
    chipRow->addWidget(m_chips, 0, Qt::AlignLeft);
    column->addLayout(chipRow);
    // The filter takes the new status first, because showRows() counts what the filter lets
    // through; the other way round the page would fit the previous status.
    connect(m_chips, &ui::FilterChips::changed, this, [this] {
        m_filter->setStatus(m_chips->current());
        showRows();
    });

    m_filter->setSourceModel(m_model);
    m_list->setObjectName(QStringLiteral("reservationList"));
    m_list->setModel(m_filter);
    m_list->setItemDelegate(new ui::RowDelegate({.height = 64}, m_list));
    // Lets the view measure one row and use that size for the rest, which holds because the
    // delegate gives one fixed height.
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With "CANCELLED" chosen, row 0 of the list may be row 3 of the model; without mapToSource()
    // the click would open booking 0.
    onRowChosen(m_list, this, [this](const QModelIndex &i) {
        m_screen.actions().openBooking(m_model->at(m_filter->mapToSource(i).row()));
    });

    m_empty = new EmptyState(Glyph::menuBook, tr("No bookings here yet"),
                             tr("Take a booking with the \"New booking\" button above."), tr("New booking"),
                             [this] { m_screen.actions().newBooking(); }, m_pages);
    m_empty->setObjectName(QStringLiteral("noBookings"));
    m_pages->addWidget(m_list);
    m_pages->addWidget(m_empty);
    column->addWidget(m_pages, 1);
}

void ReservationsView::refresh()
{
    m_model->setReservations(m_screen.data().reservations, m_screen.currency());
    showRows();
}

QString ReservationsView::statusFilter() const
{
    return m_filter->status();
}

void ReservationsView::showRows()
{
    // Counts filtered rows, not bookings: five bookings with none a no-show give 0 under "No-show"
    // and bring up the panel.
    m_pages->setCurrentWidget(m_filter->rowCount() == 0 ? m_empty : static_cast<QWidget *>(m_list));
}

} // namespace tandivo::hotel
