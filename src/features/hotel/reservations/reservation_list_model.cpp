/*
 * Holds the loaded bookings as a flat list and turns one into row texts when a view asks for it,
 * with a filter on top that compares statuses. A new list replaces the old one as a whole, while a
 * new status leaves the list untouched and just has its rows tested again.
 */
#include "features/hotel/reservations/reservation_list_model.h"

#include "features/hotel/hotel_text.h"
#include "features/hotel/reservations/reservation_look.h"
#include "services/hotel/hotel_money.h"
#include "shared/ui/row_texts.h"

namespace tandivo::hotel {

void ReservationListModel::setReservations(QList<Reservation> reservations, QString currency)
{
    beginResetModel();
    // Rows and currency change inside one reset, since the amounts in every row are written with
    // the currency.
    m_rows = std::move(reservations);
    m_currency = std::move(currency);
    endResetModel();
}

int ReservationListModel::rowCount(const QModelIndex &parent) const
{
    // A list has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ReservationListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Reservation &r = m_rows.at(index.row());
    // The texts are built inside the lambda, so rowData can answer a role that needs none without
    // formatting them.
    return ui::rowData(role, [&] {
        const StatusGlyph look = reservationGlyph(r.status);
        return ui::RowTexts{.glyph = look.glyph,
                            .tone = look.colour,
                            .title = reservationTitle(r),
                            .subtitle = stayLine(r.resNo, r.checkInDay, r.checkOutDay, r.nights),
                            .figure = hotelMoney(m_currency, r.total),
                            .caption = balanceNote(r, m_currency).text,
                            .captionTone = r.owes() ? ui::ColorRole::error : ui::ColorRole::success};
    });
}

void StatusFilter::setStatus(const QString &status)
{
    if (status == m_status)
        return;
    m_status = status;
    // One layout change: filtering row by row would tell the view of every
    // gap in the history one at a time (thousands of removals for a status).
    invalidate();
}

bool StatusFilter::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    if (m_status.isEmpty())
        return true;
    // The cast is unchecked: the source must be a ReservationListModel itself, not another proxy.
    // sourceRow counts in that model, so it fits at() directly.
    const auto *rows = static_cast<const ReservationListModel *>(sourceModel());
    return rows->at(sourceRow).status == m_status;
}

} // namespace tandivo::hotel
