/*
 * Draws the hotel's rooms into the scrolling column, one row each, or an empty state whose button
 * asks for a new room. Each call to present() replaces the earlier rows, so the widgets hold no
 * state that has to be kept in step with the records. What the user wants done leaves through
 * editAsked and removeAsked.
 */
#include "features/hotel/setup/rooms_section.h"

#include "features/hotel/setup/setup_row.h"
#include "features/hotel/setup/setup_text.h"

#include "shared/empty_state.h"

#include <QToolButton>

namespace tandivo::hotel {

RoomsSection::RoomsSection(QWidget *parent) : SectionList(QStringLiteral("roomsSection"), parent) {}

void RoomsSection::present(const QList<RoomRecord> &rooms)
{
    clear();
    // With no rooms the button emits editAsked(std::nullopt), where a row sends its record: the
    // missing value is what tells adding from editing.
    if (rooms.isEmpty()) {
        auto *none = new EmptyState(Glyph::login, tr("No rooms yet"),
                                    tr("Add each physical room with its number and type."), tr("Add room"),
                                    [this] { Q_EMIT editAsked(std::nullopt); });
        none->setObjectName(QStringLiteral("noRooms"));
        add(none);
        return;
    }
    for (qsizetype i = 0; i < rooms.size(); ++i) {
        const RoomRecord &room = rooms[i];
        if (i > 0)
            add(rowDivider());
        auto *row = new SetupRow(Glyph::login, tr("Room %1").arg(room.number), setup_text::roomLine(room));
        row->setObjectName(QStringLiteral("roomRow"));
        QToolButton *edit = row->addIconButton(QStringLiteral("editRoom"), Glyph::edit,
                                               tr("Edit room %1").arg(room.number), ui::ColorRole::primary);
        QToolButton *remove = row->addIconButton(QStringLiteral("removeRoom"), Glyph::deleteOutline,
                                                 tr("Remove room %1").arg(room.number), ui::ColorRole::error);
        // Row and pencil ask for the same edit. Each lambda keeps its own copy of the room, since
        // the list passed in need not outlive this call.
        connect(row, &SetupRow::clicked, this, [this, room] { Q_EMIT editAsked(room); });
        connect(edit, &QToolButton::clicked, this, [this, room] { Q_EMIT editAsked(room); });
        connect(remove, &QToolButton::clicked, this, [this, room] { Q_EMIT removeAsked(room); });
        add(row);
    }
    finish();
}

} // namespace tandivo::hotel
