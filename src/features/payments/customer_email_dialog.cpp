/*
 * Asks for the customer's email address and accepts only text that contains "@". The check and the
 * caller both read the address through email(), so the trimmed form that is tested is also the
 * form handed on.
 */
#include "features/payments/customer_email_dialog.h"

#include "shared/ui/form_field.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace tandivo::payments {

CustomerEmailDialog::CustomerEmailDialog(QWidget *parent, const QString &email)
    : DialogFrame(parent, {.objectName = QStringLiteral("customerEmailDialog"),
                           .title = tr("Customer email"),
                           .width = ui::DialogWidth::narrow})
{
    m_email = new ui::FormField(QStringLiteral("customerEmail"), tr("Email (required by ExpressPay)"), this);
    m_email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_email->edit()->setText(email);
    body()->addWidget(m_email);
    addDismissButton(QStringLiteral("cancelEmail"), tr("Cancel"));
    addConfirmButton(QStringLiteral("continueEmail"), tr("Continue"));
    setConfirmCheck([this] { return confirm(); });
    m_email->edit()->setFocus();
}

QString CustomerEmailDialog::email() const
{
    return m_email->edit()->text().trimmed();
}

bool CustomerEmailDialog::confirm()
{
    // Looks for the sign and nothing more: "a@b" passes, while an empty field or "ama.shop" is
    // refused.
    if (!email().contains(QLatin1Char('@'))) {
        m_email->setError(tr("Enter a valid email address."));
        m_email->edit()->setFocus();
        return false;
    }
    // Removes the complaint of an earlier refused try.
    m_email->setError(std::nullopt);
    return true;
}

} // namespace tandivo::payments
