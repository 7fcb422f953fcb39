#pragma once

// The settings tab "Hotel": the hotel's set-up in five sections (room types
// and rates, rooms, channel calendars, the booking website, smart locks),
// the booking-link strip and the add button of the section shown.
//
// It reads room types, rooms, channels and the lock status together when
// made, on "Retry" and after every change; one failing read fails the load
// (the error panel with "Retry"), and only the newest load is shown. The
// lock list is fetched once the status says connected, and not again while
// it holds locks. A change is one request: a dialog sends while it is open
// and keeps what was typed when refused; any other change says a refusal in
// the red snack bar. The chosen section survives every reload.

#include "services/hotel/setup_records.h"
#include "shared/ui/setup_page.h"

#include <QCoro/QCoroTask>

#include <QSet>

#include <optional>

class QPushButton;

namespace tandivo {
class AppScope;
} // namespace tandivo

namespace tandivo::hotel {

class BookingLinkStrip;
class ChannelsSection;
class LocksSection;
class RoomTypesSection;
class RoomsSection;

class HotelManager : public ui::SetupPage
{
    Q_OBJECT
public:
    explicit HotelManager(AppScope &scope, QWidget *parent = nullptr);

    // The four reads, joined.
    QCoro::Task<> load();
    // GET "/hotel/locks".
    QCoro::Task<> loadLocks();

    const QList<RoomTypeRecord> &roomTypes() const { return m_types; }
    const QList<RoomRecord> &rooms() const { return m_rooms; }
    const QList<ChannelRecord> &channels() const { return m_channels; }
    const LockStatus &lockStatus() const { return m_lockStatus; }
    const QList<DoorLock> &locks() const { return m_locks; }
    bool loadingLocks() const { return m_loadingLocks; }

private:
    void present();
    void presentSection();
    void addAsked();

    QCoro::Task<> editType(std::optional<RoomTypeRecord> type);
    QCoro::Task<> removeType(RoomTypeRecord type);
    QCoro::Task<> copyExportLink(RoomTypeRecord type);
    QCoro::Task<> editRoom(std::optional<RoomRecord> room);
    QCoro::Task<> removeRoom(RoomRecord room);
    QCoro::Task<> editChannel(std::optional<ChannelRecord> channel);
    QCoro::Task<> syncChannel(ChannelRecord channel);
    QCoro::Task<> testLocks();
    QCoro::Task<> connectLocks();
    QCoro::Task<> disconnectLocks();
    QCoro::Task<> mapRoomLock(RoomRecord room, std::optional<DoorLock> lock);

    AppScope &m_scope;
    QPushButton *m_add;
    BookingLinkStrip *m_strip;
    RoomTypesSection *m_typesSection;
    RoomsSection *m_roomsSection;
    ChannelsSection *m_channelsSection;
    QWidget *m_websiteSection;
    LocksSection *m_locksSection;

    QList<RoomTypeRecord> m_types;
    QList<RoomRecord> m_rooms;
    QList<ChannelRecord> m_channels;
    LockStatus m_lockStatus;
    QList<DoorLock> m_locks;
    QSet<QString> m_removingRooms;
    bool m_loadingLocks = false;
    bool m_testing = false;
    int m_lockLoads = 0;
};

} // namespace tandivo::hotel
