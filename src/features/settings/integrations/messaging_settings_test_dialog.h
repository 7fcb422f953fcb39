#pragma once

// "Send test email": one field, "Send to", filled with the sender address;
// "Cancel" and "Send". The address is read by the caller, which sends.
//
//     auto *dialog = new MessagingSettingsTestDialog(this, m_from->value().trimmed());
//     std::function<QString(const MessagingSettingsTestDialog &)> to = &MessagingSettingsTestDialog::address;
//     if (const std::optional<QString> a = co_await ui::askDialog(dialog, std::move(to))) ...

#include "shared/ui/dialog_frame.h"

namespace tandivo::ui {
class FormField;
}

namespace tandivo::settings {

class MessagingSettingsTestDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    MessagingSettingsTestDialog(QWidget *parent, const QString &sender);

    // The address typed, trimmed.
    QString address() const;

private:
    ui::FormField *m_to;
};

} // namespace tandivo::settings
