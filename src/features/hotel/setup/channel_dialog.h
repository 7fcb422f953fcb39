#pragma once

// "New channel" / "Edit channel": the site's name, the room type it sells
// and the site's calendar export link (empty: export only). "Save" sends
// while the dialog stays open and closes it once the service took it; a
// refusal stays on the dialog with what was typed. A blank name does nothing.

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

class ChannelDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    using Send = std::function<QCoro::Task<>(ChannelDraft)>;

    ChannelDialog(QWidget *parent, const std::optional<ChannelRecord> &channel,
                  const QList<RoomTypeRecord> &types, Send send);

    std::optional<ChannelDraft> draft() const;

private:
    Send m_send;
    ui::FormField *m_name;
    QComboBox *m_type;
    ui::FormField *m_typeField;
    ui::FormField *m_url;
};

} // namespace tandivo::hotel
