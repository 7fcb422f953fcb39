#pragma once

// "Connect TTHotel locks": the developer account's client ID and secret, the
// hotel's lock account and its password, and the vendor region. Every field
// starts empty (also on "Reconnect": nothing stored is ever shown), and the
// secret and the password are wiped when the dialog closes. "Connect" sends
// while the dialog stays open; a refusal stays on the dialog with what was
// typed, so that it can be corrected.

#include "services/hotel/setup_drafts.h"
#include "shared/ui/dialog_frame.h"

#include <functional>

class QAction;
class QComboBox;
class QLineEdit;

namespace tandivo::ui {
class FormField;
}

namespace tandivo::hotel {

class LockConnectDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    using Send = std::function<QCoro::Task<>(LockConnection)>;

    LockConnectDialog(QWidget *parent, Send send);

    LockConnection connection() const;

protected:
    void done(int result) override;

private:
    void wipeSecrets();

    Send m_send;
    ui::FormField *m_clientId;
    ui::FormField *m_secret;
    ui::FormField *m_username;
    ui::FormField *m_password;
    QAction *m_reveal;
    QComboBox *m_region;
};

} // namespace tandivo::hotel
