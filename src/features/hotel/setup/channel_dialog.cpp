/*
 * Edits one channel and hands the result to the caller's send function. The constructor fills the
 * fields from the given record, or leaves the text fields blank for a new one, and draft() reads
 * them back. The confirm check and the confirm action both go through draft(), so what was checked
 * is built by the same rules as what is sent.
 */
#include "features/hotel/setup/channel_dialog.h"

#include "features/hotel/setup/room_dialog.h"

#include "shared/ui/form_field.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace tandivo::hotel {

// Members are initialised in the order the class declares them: m_type has to stand before
// m_typeField, which wraps it.
ChannelDialog::ChannelDialog(QWidget *parent, const std::optional<ChannelRecord> &channel,
                             const QList<RoomTypeRecord> &types, Send send)
    : DialogFrame(parent, {.objectName = QStringLiteral("channelDialog"),
                           .title = channel ? tr("Edit channel") : tr("New channel"),
                           .width = ui::DialogWidth::regular}),
      m_send(std::move(send)),
      m_name(new ui::FormField(QStringLiteral("channelName"), tr("Channel name"), this)),
      m_type(roomTypeChoice(QStringLiteral("channelRoomType"), types,
                            channel ? channel->roomTypeId : QString())),
      m_typeField(roomTypeField(m_type, tr("Room type it sells"), this)),
      m_url(
          new ui::FormField(QStringLiteral("channelIcalUrl"), tr("Their calendar export link (iCal)"), this))
{
    m_name->setHint(tr("e.g. Booking.com"));
    m_name->edit()->setText(channel ? channel->name : QString());
    m_url->setHint(tr("https://…/calendar.ics"));
    m_url->setHelper(tr("From the OTA's calendar-sync page. Leave empty for export-only."));
    m_url->edit()->setText(channel ? channel->icalUrl : QString());
    body()->addWidget(m_name);
    body()->addWidget(m_typeField);
    body()->addWidget(m_url);

    addDismissButton(QStringLiteral("cancelChannel"), tr("Cancel"));
    addConfirmButton(QStringLiteral("saveChannel"), tr("Save"));
    // The room type field is validated first, and a failure there skips the draft. The action
    // below dereferences draft() without a test and relies on this check having passed.
    setConfirmCheck([this] { return m_typeField->validate() && draft().has_value(); });
    setConfirmAction([this] { return m_send(*draft()); });
    // Focus is set from the event loop, after the constructor has returned; with the edit as
    // context, the call is dropped if the edit is gone by then.
    QTimer::singleShot(0, m_name->edit(), [edit = m_name->edit()] { edit->setFocus(); });
}

std::optional<ChannelDraft> ChannelDialog::draft() const
{
    const QString name = m_name->edit()->text().trimmed();
    const QString typeId = m_type->currentData().toString();
    if (name.isEmpty() || typeId.isEmpty())
        return std::nullopt;
    const QString url = m_url->edit()->text().trimmed();
    // A link of blanks only trims to empty and is sent as null, which stands for export only.
    return ChannelDraft{.name = name,
                        .roomTypeId = typeId,
                        .icalUrl = url.isEmpty() ? std::nullopt : std::optional<QString>(url)};
}

} // namespace tandivo::hotel
