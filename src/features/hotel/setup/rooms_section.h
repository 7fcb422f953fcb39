#pragma once

// "Rooms": one row per room with its type and floor; a row edits its room,
// its bin removes it at once (softly: its bookings keep it).

#include "features/hotel/setup/section_list.h"
#include "services/hotel/setup_records.h"

#include <optional>

namespace tandivo::hotel {

class RoomsSection : public SectionList
{
    Q_OBJECT
public:
    explicit RoomsSection(QWidget *parent = nullptr);
    void present(const QList<RoomRecord> &rooms);

Q_SIGNALS:
    void editAsked(const std::optional<tandivo::hotel::RoomRecord> &room);
    void removeAsked(const tandivo::hotel::RoomRecord &room);
};

} // namespace tandivo::hotel
