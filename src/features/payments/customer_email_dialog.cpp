#include "features/payments/customer_email_dialog.h"

#include "features/payments/dialog_parts.h"

#include "shared/ui/buttons.h"
#include "shared/ui/form_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::payments {

CustomerEmailDialog::CustomerEmailDialog(QWidget *parent, const QString &email) : QDialog(parent)
{
    setObjectName(QStringLiteral("customerEmailDialog"));
    setMinimumWidth(360);
    const DialogParts parts = layoutDialog(this, tr("Customer email"));

    m_email = new ui::FormField(QStringLiteral("customerEmail"), tr("Email (required by ExpressPay)"), this);
    m_email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_email->edit()->setText(email);
    parts.column->addWidget(m_email);

    QPushButton *cancel = ui::button(ui::ButtonRole::text, QStringLiteral("cancelEmail"), tr("Cancel"), this);
    QPushButton *next =
        ui::button(ui::ButtonRole::filled, QStringLiteral("continueEmail"), tr("Continue"), this);
    cancel->setAutoDefault(false);
    next->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(next, &QPushButton::clicked, this, &CustomerEmailDialog::confirm);
    parts.actions->addWidget(cancel);
    parts.actions->addWidget(next);
    m_email->edit()->setFocus();
}

QString CustomerEmailDialog::email() const
{
    return m_email->edit()->text().trimmed();
}

void CustomerEmailDialog::confirm()
{
    if (!email().contains(QLatin1Char('@'))) {
        m_email->setError(tr("Enter a valid email address."));
        m_email->edit()->setFocus();
        return;
    }
    m_email->setError(std::nullopt);
    accept();
}

} // namespace tandivo::payments
