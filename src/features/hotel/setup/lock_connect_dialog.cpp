/*
 * Collects the sign-in for a lock account and hands it to the caller's Send as one LockConnection.
 * The constructor lays out the fields and registers two callbacks: the check stops an incomplete
 * form, the action sends it. Both call connection(), which reads the widgets at that moment, so no
 * typed value is kept in a member. When the dialog ends, done() empties the secret and the
 * password before the base class goes on.
 */
#include "features/hotel/setup/lock_connect_dialog.h"

#include "shared/icons.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/combo.h"
#include "shared/ui/form_field.h"
#include "shared/ui/labels.h"
#include "shared/ui/theme.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace tandivo::hotel {

namespace {

void secretField(QLineEdit *edit)
{
    // Password echo hides the text on screen; the hints tell an input method not to show, keep or
    // predict it.
    edit->setEchoMode(QLineEdit::Password);
    edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
}

} // namespace

LockConnectDialog::LockConnectDialog(QWidget *parent, Send send)
    : DialogFrame(parent, {.objectName = QStringLiteral("lockConnectDialog"),
                           .title = tr("Connect TTHotel locks"),
                           .width = ui::DialogWidth::regular}),
      m_send(std::move(send)),
      m_clientId(new ui::FormField(QStringLiteral("lockClientId"), tr("Client ID"), this)),
      m_secret(new ui::FormField(QStringLiteral("lockClientSecret"), tr("Client Secret"), this)),
      m_username(
          new ui::FormField(QStringLiteral("lockUsername"), tr("TTLock username (phone or email)"), this)),
      m_password(new ui::FormField(QStringLiteral("lockPassword"), tr("TTLock password"), this)),
      m_region(ui::comboBox(QStringLiteral("lockRegion")))
{
    secretField(m_secret->edit());
    secretField(m_password->edit());
    m_password->setHelper(tr("Used once to sign in — never stored."));
    m_reveal = m_password->edit()->addAction(
        icons::icon(Glyph::visibility, 20, ui::color(ui::ColorRole::mutedText)), QLineEdit::TrailingPosition);
    m_reveal->setObjectName(QStringLiteral("showPassword"));
    m_reveal->setToolTip(tr("Show password"));
    // The field's echo mode is the only record of whether the password shows. Icon and tooltip
    // name what the next click does, so both must change together with the mode.
    connect(m_reveal, &QAction::triggered, this, [this] {
        const bool shown = m_password->edit()->echoMode() == QLineEdit::Normal;
        m_password->edit()->setEchoMode(shown ? QLineEdit::Password : QLineEdit::Normal);
        m_reveal->setIcon(icons::icon(shown ? Glyph::visibility : Glyph::visibilityOff, 20,
                                      ui::color(ui::ColorRole::mutedText)));
        m_reveal->setToolTip(shown ? tr("Show password") : tr("Hide password"));
    });
    // The label is for the reader and may be translated; the item data, "eu" or "global", is what
    // connection() puts in the region and must stay as it is.
    m_region->addItem(tr("Europe (euopen.ttlock.com)"), QStringLiteral("eu"));
    m_region->addItem(tr("Global (open.ttlock.com)"), QStringLiteral("global"));
    m_region->setCurrentIndex(0);

    body()->addWidget(ui::wrappedLabel(
        tr("The next two come from your hotel's TTLock developer account (open.ttlock.com)."),
        ui::TextRole::helper, this, QStringLiteral("lockDeveloperNote")));
    body()->addWidget(m_clientId);
    body()->addWidget(m_secret);
    body()->addWidget(ui::wrappedLabel(tr("Your hotel's TTLock account (the one the locks are on):"),
                                       ui::TextRole::helper, this, QStringLiteral("lockAccountNote")));
    body()->addWidget(m_username);
    body()->addWidget(m_password);
    body()->addWidget(new ui::FormField(m_region, QStringLiteral("lockRegion"), tr("Region"), this));

    addDismissButton(QStringLiteral("cancelLockConnect"), tr("Cancel"));
    addConfirmButton(QStringLiteral("connectLockAccount"), tr("Connect"))->setBusyLabel(tr("Connecting…"));
    // The message counts four fields because the region starts with a choice and cannot be left
    // blank like the others.
    setConfirmCheck([this] {
        if (connection().complete())
            return true;
        showFailure(tr("Fill in all four fields."));
        return false;
    });
    setConfirmAction([this] { return m_send(connection()); });
    // The zero timer sets the focus once the event loop runs again, after construction. With the
    // edit as context, the call is dropped if the edit is destroyed first.
    QTimer::singleShot(0, m_clientId->edit(), [edit = m_clientId->edit()] { edit->setFocus(); });
}

// The texts are taken as typed, without trimming, so a space at either end of a password is sent
// too.
LockConnection LockConnectDialog::connection() const
{
    return LockConnection{.clientId = m_clientId->edit()->text(),
                          .clientSecret = m_secret->edit()->text(),
                          .username = m_username->edit()->text(),
                          .password = m_password->edit()->text(),
                          .region = m_region->currentData().toString()};
}

void LockConnectDialog::wipeSecrets()
{
    m_secret->edit()->clear();
    m_password->edit()->clear();
}

// The wipe comes first: after it, connection() gives an empty secret and password, so whatever
// needs them must have read them before.
void LockConnectDialog::done(int result)
{
    wipeSecrets();
    DialogFrame::done(result);
}

} // namespace tandivo::hotel
