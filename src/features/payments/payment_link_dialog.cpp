/*
 * Shows a payment message ready to send and lets the user copy the checkout address or choose how
 * to send it. The dialog sends nothing itself: the sending buttons only end it with their own
 * result code, while copying leaves it open.
 */
#include "features/payments/payment_link_dialog.h"

#include "services/payments/checkout_address.h"

#include "shared/snack_bar.h"
#include "shared/ui/labels.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::payments {

PaymentLinkDialog::PaymentLinkDialog(QWidget *parent, LinkSetup setup)
    : DialogFrame(parent, {.objectName = QStringLiteral("paymentLinkDialog"), .title = tr("Payment link")}),
      m_setup(std::move(setup))
{
    body()->addWidget(ui::wrappedLabel(m_setup.note, ui::TextRole::helper, this, QStringLiteral("linkNote")));
    QLabel *message =
        ui::wrappedLabel(m_setup.message, ui::TextRole::caption, this, QStringLiteral("linkMessage"));
    // Lets the wording itself be selected and copied by hand, since Copy leaves it out.
    message->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    body()->addWidget(message);

    addDismissButton(QStringLiteral("closeLink"), tr("Close"));
    QPushButton *copyLink = addButton(ui::ButtonRole::outlined, QStringLiteral("copyLink"), tr("Copy"));
    connect(copyLink, &QPushButton::clicked, this, &PaymentLinkDialog::copy);
    if (m_setup.offerWhatsapp) {
        QPushButton *b = addButton(ui::ButtonRole::outlined, QStringLiteral("sendWhatsapp"), tr("WhatsApp"));
        // The codes 2 and 3 stay clear of QDialog's Rejected (0) and Accepted (1), so closing the
        // dialog can't be taken for a choice.
        connect(b, &QPushButton::clicked, this, [this] { done(whatsapp); });
    }
    if (m_setup.offerEmail) {
        QPushButton *b = addButton(ui::ButtonRole::outlined, QStringLiteral("sendEmail"), tr("Email"));
        connect(b, &QPushButton::clicked, this, [this] { done(email); });
    }
    // Enter copies, which ends nothing and can be repeated.
    setDefaultButton(copyLink);
}

void PaymentLinkDialog::copy()
{
    QGuiApplication::clipboard()->setText(addressText(m_setup.checkout));
    // In the window behind: in this small dialog it would hide the buttons.
    SnackBar::show(parentWidget() ? parentWidget() : this, tr("Link copied"));
}

} // namespace tandivo::payments
