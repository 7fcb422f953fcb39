/*
 * Edits one room and gives the caller a RoomDraft to send. The widgets hold the only copy of the
 * input: draft() reads and trims them on each call, for the check as well as for the action. The
 * type drop-down and its field are made by two free functions, which carry the rule that a type
 * must be chosen.
 */
#include "features/hotel/setup/room_dialog.h"

#include "shared/ui/combo.h"
#include "shared/ui/form_field.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace tandivo::hotel {

QComboBox *roomTypeChoice(const QString &objectName, const QList<RoomTypeRecord> &types,
                          const QString &chosen)
{
    QComboBox *box = ui::comboBox(objectName);
    for (const RoomTypeRecord &t : types)
        box->addItem(t.name, t.id);
    const int at = box->findData(chosen);
    // Three cases: a listed type is selected, an empty `chosen` takes index 0, and an unlisted one
    // gives -1. The -1 has to be set, because a combo box selects its first item by itself when
    // filled.
    box->setCurrentIndex(at >= 0 ? at : chosen.isEmpty() ? 0 : -1);
    box->setPlaceholderText(QCoreApplication::translate("RoomDialog", "Choose a room type"));
    return box;
}

ui::FormField *roomTypeField(QComboBox *box, const QString &label, QWidget *parent)
{
    auto *field = new ui::FormField(box, box->objectName(), label, parent);
    // The rule ignores the field's text and reads the box through a plain pointer, so the box must
    // live as long as the field.
    field->addRule([box](const QString &) -> std::optional<QString> {
        if (box->currentIndex() >= 0)
            return std::nullopt;
        return QCoreApplication::translate("RoomDialog", "Choose the room type");
    });
    return field;
}

RoomDialog::RoomDialog(QWidget *parent, const std::optional<RoomRecord> &room,
                       const QList<RoomTypeRecord> &types, Send send)
    : DialogFrame(parent, {.objectName = QStringLiteral("roomDialog"),
                           .title = room ? tr("Edit room") : tr("New room"),
                           .width = ui::DialogWidth::narrow}),
      m_send(std::move(send)),
      m_number(new ui::FormField(QStringLiteral("roomNumber"), tr("Room number"), this)),
      m_type(roomTypeChoice(QStringLiteral("roomType"), types, room ? room->roomTypeId : QString())),
      m_typeField(roomTypeField(m_type, tr("Room type"), this)),
      m_floor(new ui::FormField(QStringLiteral("roomFloor"), tr("Floor (optional)"), this))
{
    m_number->setHint(tr("e.g. 101"));
    m_number->edit()->setText(room ? room->number : QString());
    m_floor->setHint(tr("e.g. 1st Floor"));
    m_floor->edit()->setText(room ? room->floor : QString());
    body()->addWidget(m_number);
    body()->addWidget(m_typeField);
    body()->addWidget(m_floor);

    addDismissButton(QStringLiteral("cancelRoom"), tr("Cancel"));
    addConfirmButton(QStringLiteral("saveRoom"), tr("Save"));
    // The type is validated first so that its message appears even when the number is blank too. A
    // blank number then fails through draft() without a message.
    setConfirmCheck([this] { return m_typeField->validate() && draft().has_value(); });
    // Dereferencing relies on the check above having passed for the same input.
    setConfirmAction([this] { return m_send(*draft()); });
    QTimer::singleShot(0, m_number->edit(), [edit = m_number->edit()] { edit->setFocus(); });
}

// Gives nothing without a number or a type; with no type selected the current data is invalid and
// reads as an empty string. " 101 " becomes "101", and a blank floor becomes no floor instead of
// an empty text.
std::optional<RoomDraft> RoomDialog::draft() const
{
    const QString number = m_number->edit()->text().trimmed();
    const QString typeId = m_type->currentData().toString();
    if (number.isEmpty() || typeId.isEmpty())
        return std::nullopt;
    const QString floor = m_floor->edit()->text().trimmed();
    return RoomDraft{.number = number,
                     .roomTypeId = typeId,
                     .floor = floor.isEmpty() ? std::nullopt : std::optional<QString>(floor)};
}

} // namespace tandivo::hotel
