/*
 * Builds a bottom sheet for one room: title, current status, then a button for each change that
 * roomSheetRows() offers. The rows are made once, from the status the room has at opening. A click
 * closes the sheet and emits statusChosen(); sending the change is left to whoever connected that
 * signal.
 */
#include "features/hotel/housekeeping/room_sheet.h"

#include "features/hotel/housekeeping/housekeeping_rules.h"

#include "shared/ui/buttons.h"
#include "shared/ui/labels.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::hotel {

RoomSheet::RoomSheet(QWidget *context, const HotelRoom &room) : BottomSheet(context)
{
    setObjectName(QStringLiteral("roomSheet"));
    addDragHandle();
    QVBoxLayout *column = contentLayout();
    column->addWidget(ui::label(roomTitle(room), ui::TextRole::title, this, QStringLiteral("roomSheetTitle")));
    column->addWidget(ui::label(tr("Housekeeping: %1").arg(room.housekeeping), ui::TextRole::subtitle, this,
                                QStringLiteral("roomSheetStatus")));
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    column->addWidget(line);
    for (const SheetRow &row : roomSheetRows(room.housekeeping)) {
        QPushButton *button = ui::button(ui::ButtonRole::text, row.objectName, row.label, this);
        button->setIcon(icons::icon(row.glyph, 22, ui::color(row.colour)));
        button->setIconSize(QSize(22, 22));
        column->addWidget(button, 0, Qt::AlignLeft);
        // Copied for the click handler, because row refers into a temporary list that ends with
        // the loop.
        const QString status = row.status;
        connect(button, &QPushButton::clicked, this, [this, status] {
            // Closed first, then the change is sent.
            accept();
            Q_EMIT statusChosen(status);
        });
    }
}

} // namespace tandivo::hotel
