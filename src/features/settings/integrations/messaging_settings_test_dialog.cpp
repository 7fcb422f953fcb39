/*
 * Fills a one-field dialog with a starting address and hands back what the field holds, without
 * checking that it is an address.
 */
#include "features/settings/integrations/messaging_settings_test_dialog.h"

#include "shared/ui/busy_button.h"
#include "shared/ui/form_field.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace tandivo::settings {

MessagingSettingsTestDialog::MessagingSettingsTestDialog(QWidget *parent, const QString &sender)
    : ui::DialogFrame(parent, {.objectName = QStringLiteral("testEmailDialog"),
                               .title = tr("Send test email"),
                               .width = ui::DialogWidth::regular}),
      m_to(new ui::FormField(QStringLiteral("testEmailTo"), tr("Send to"), this))
{
    m_to->edit()->setText(sender);
    m_to->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    body()->addWidget(m_to);
    addDismissButton(QStringLiteral("cancelTestEmail"), tr("Cancel"));
    addConfirmButton(QStringLiteral("sendTestEmail"), tr("Send"));
    // Focus is set once the field has joined the body, so typing can start there without a click.
    m_to->edit()->setFocus();
}

QString MessagingSettingsTestDialog::address() const
{
    // Blanks alone give an empty string, which the caller has to expect.
    return m_to->value().trimmed();
}

} // namespace tandivo::settings
