#pragma once

// "Room types & rates": one row per type with its rate, how many it sleeps
// and its rooms; a row edits its type, its bin removes it (after asking).

#include "features/hotel/setup/section_list.h"
#include "services/hotel/setup_records.h"

#include <optional>

namespace tandivo::hotel {

class RoomTypesSection : public SectionList
{
    Q_OBJECT
public:
    explicit RoomTypesSection(QWidget *parent = nullptr);
    // The rates in `currency`, the business's.
    void present(const QList<RoomTypeRecord> &types, const QString &currency);

Q_SIGNALS:
    void editAsked(const std::optional<tandivo::hotel::RoomTypeRecord> &type);
    void removeAsked(const tandivo::hotel::RoomTypeRecord &type);
};

} // namespace tandivo::hotel
