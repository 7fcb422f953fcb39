/*
 * Serves one list of bookings as arrivals or departures, the kind being fixed at construction.
 * setStays replaces the bookings, data() finds the row's booking, and title() and subtitle() word
 * it for the kind before ui::rowData answers the role.
 */
#include "features/hotel/desk/stay_list_model.h"

#include "features/hotel/hotel_text.h"
#include "services/hotel/hotel_money.h"
#include "shared/ui/row_texts.h"

namespace tandivo::hotel {

void StayListModel::setStays(QList<Reservation> stays, QString currency)
{
    // Bookings and currency change within one reset, so views never read new balances with the old
    // currency code.
    beginResetModel();
    m_stays = std::move(stays);
    m_currency = std::move(currency);
    endResetModel();
}

int StayListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_stays.size());
}

QVariant StayListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Reservation &r = m_stays.at(index.row());
    return ui::rowData(role, [&] {
        // Arrivals and departures differ in glyph and tone as well as in their texts; all four
        // follow from the kind, not from the booking's own state.
        const bool arriving = m_kind == Kind::arrivals;
        return ui::RowTexts{.glyph = arriving ? Glyph::login : Glyph::logout,
                            .glyphInBadge = true,
                            .tone = arriving ? ui::ColorRole::success : ui::ColorRole::occupied,
                            .title = title(r),
                            .subtitle = subtitle(r)};
    });
}

QString StayListModel::title(const Reservation &r) const
{
    if (m_kind == Kind::arrivals)
        return r.guestName + QStringLiteral(" • ") + r.roomTypeName;
    // Both values go in with one arg() call, which fills them in a single pass: a "%2" inside a
    // guest's name stays as it is. With chained calls it would be taken for a place to fill.
    return tr("%1 • Room %2").arg(r.guestName, r.room ? r.room->number : QStringLiteral("—"));
}

QString StayListModel::subtitle(const Reservation &r) const
{
    if (m_kind == Kind::arrivals)
        return stayLine(r.resNo, r.checkInDay, r.checkOutDay, r.nights);
    // The balance is worked out from the booking at each call and not stored in the model.
    return tr("%1 • balance %2").arg(r.resNo, hotelMoney(m_currency, r.balance()));
}

} // namespace tandivo::hotel
