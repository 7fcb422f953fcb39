#include "features/auth/terms_dialog.h"

#include "features/auth/form_page.h"

#include "shared/form_parts.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tandivo::auth {

TermsDialog::TermsDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("termsDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Terms & Conditions"));
    setMinimumWidth(380);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(plainLabel(QStringLiteral("termsTitle"), tr("Terms & Conditions"),
                                 QStringLiteral("font-size: 18px; font-weight: bold;"), this));

    QLabel *body = formLabel(QStringLiteral("termsBody"), bodyText(), QString(), this);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body);
    layout->addWidget(scroll, 1);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *close = buttons->addButton(tr("Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("termsClose"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString TermsDialog::bodyText()
{
    return tr("By creating an account you agree to use this software lawfully and to keep your login details "
              "secure. Your business data is stored to operate the service.") +
           QStringLiteral("\n\n") +
           tr("This is a summary — your full agreement with the provider governs use of the service.");
}

} // namespace tandivo::auth
