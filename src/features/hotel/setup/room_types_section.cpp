/*
 * Fills the scrolling column with one row per room type, or with an invitation to add the first
 * one when there are none. present() redraws from scratch: it clears the column, adds the rows
 * with dividers between them and closes with finish(). Nothing is edited or removed here; clicks
 * only leave as signals carrying the record, and an add request goes out as editAsked without a
 * record.
 */
#include "features/hotel/setup/room_types_section.h"

#include "features/hotel/setup/setup_row.h"
#include "features/hotel/setup/setup_text.h"

#include "shared/empty_state.h"

#include <QToolButton>

namespace tandivo::hotel {

RoomTypesSection::RoomTypesSection(QWidget *parent) : SectionList(QStringLiteral("roomTypesSection"), parent)
{}

void RoomTypesSection::present(const QList<RoomTypeRecord> &types, const QString &currency)
{
    clear();
    // The empty state stands alone: this branch returns before finish(), so no stretch follows it.
    if (types.isEmpty()) {
        auto *none =
            new EmptyState(Glyph::bed, tr("No room types yet"),
                           tr("Start with your categories — e.g. Standard, Deluxe, Suite — each with its "
                              "nightly rate."),
                           tr("Add room type"), [this] { Q_EMIT editAsked(std::nullopt); });
        none->setObjectName(QStringLiteral("noRoomTypes"));
        add(none);
        return;
    }
    for (qsizetype i = 0; i < types.size(); ++i) {
        const RoomTypeRecord &type = types[i];
        // A divider goes before each row but the first, so three types get two dividers and none
        // trails.
        if (i > 0)
            add(rowDivider());
        auto *row = new SetupRow(Glyph::bed, type.name, setup_text::roomTypeLine(type, currency));
        row->setObjectName(QStringLiteral("roomTypeRow"));
        QToolButton *edit = row->addIconButton(QStringLiteral("editRoomType"), Glyph::edit,
                                               tr("Edit %1").arg(type.name), ui::ColorRole::primary);
        QToolButton *remove = row->addIconButton(QStringLiteral("removeRoomType"), Glyph::deleteOutline,
                                                 tr("Remove %1").arg(type.name), ui::ColorRole::error);
        // The record is captured by value because `type` refers into the caller's list, which may
        // be gone by the time of a click.
        connect(row, &SetupRow::clicked, this, [this, type] { Q_EMIT editAsked(type); });
        connect(edit, &QToolButton::clicked, this, [this, type] { Q_EMIT editAsked(type); });
        connect(remove, &QToolButton::clicked, this, [this, type] { Q_EMIT removeAsked(type); });
        add(row);
    }
    finish();
}

} // namespace tandivo::hotel
