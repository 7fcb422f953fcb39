#pragma once

// "Smart Locks": the integration's status card with its buttons and, while
// connected, the lock chosen for each room's door.

#include "features/hotel/setup/section_list.h"
#include "services/hotel/setup_records.h"

#include <optional>

class QPushButton;

namespace tandivo::hotel {

class LocksSection : public SectionList
{
    Q_OBJECT
public:
    explicit LocksSection(QWidget *parent = nullptr);
    void present(const LockStatus &status, const QList<RoomRecord> &rooms, const QList<DoorLock> &locks,
                 bool loadingLocks);
    // "Test connection" is off while its request runs.
    void setTesting(bool testing);

Q_SIGNALS:
    void testAsked();
    void refreshAsked();
    void connectAsked();
    void disconnectAsked();
    // A lock picked for a room's door; none for "No lock".
    void lockPicked(const tandivo::hotel::RoomRecord &room,
                    const std::optional<tandivo::hotel::DoorLock> &lock);

private:
    QWidget *statusCard(const LockStatus &status);
    QWidget *roomCard(const RoomRecord &room, const QList<DoorLock> &locks);

    QPushButton *m_test = nullptr;
    bool m_testing = false;
};

} // namespace tandivo::hotel
