#include "features/hotel/desk/stay_list_model.h"

#include "features/hotel/hotel_text.h"
#include "services/hotel/hotel_money.h"

namespace tandivo::hotel {

void StayListModel::setStays(QList<Reservation> stays, QString currency)
{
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
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return title(r);
    case subtitleRole:
        return subtitle(r);
    default:
        return {};
    }
}

QString StayListModel::title(const Reservation &r) const
{
    if (m_kind == Kind::arrivals)
        return r.guestName + QStringLiteral(" • ") + r.roomTypeName;
    return tr("%1 • Room %2").arg(r.guestName, r.room ? r.room->number : QStringLiteral("—"));
}

QString StayListModel::subtitle(const Reservation &r) const
{
    if (m_kind == Kind::arrivals)
        return stayLine(r.resNo, r.checkInDay, r.checkOutDay, r.nights);
    return tr("%1 • balance %2").arg(r.resNo, hotelMoney(m_currency, r.balance()));
}

} // namespace tandivo::hotel
