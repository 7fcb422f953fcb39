#pragma once

// "New room" / "Edit room": the room's number, its type (the first type for
// a new room) and its floor. "Save" sends while the dialog stays open and
// closes it once the service took the room; a refusal stays on the dialog
// with what was typed. A blank number does nothing.

#include "services/hotel/setup_drafts.h"
#include "services/hotel/setup_records.h"
#include "shared/ui/dialog_frame.h"

#include <functional>
#include <optional>

class QComboBox;

namespace tandivo::ui {
class FormField;
}

namespace tandivo::hotel {

class RoomDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    using Send = std::function<QCoro::Task<>(RoomDraft)>;

    RoomDialog(QWidget *parent, const std::optional<RoomRecord> &room, const QList<RoomTypeRecord> &types,
               Send send);

    std::optional<RoomDraft> draft() const;

private:
    Send m_send;
    ui::FormField *m_number;
    QComboBox *m_type;
    ui::FormField *m_typeField;
    ui::FormField *m_floor;
};

// A drop-down of the room types, at `chosen`, or at the first when none is
// chosen yet. A type no longer listed leaves it at none, so that saving
// never moves the record to another type unnoticed.
QComboBox *roomTypeChoice(const QString &objectName, const QList<RoomTypeRecord> &types,
                          const QString &chosen);
// The field around that drop-down; it asks for a type while none is chosen.
ui::FormField *roomTypeField(QComboBox *box, const QString &label, QWidget *parent);

} // namespace tandivo::hotel
