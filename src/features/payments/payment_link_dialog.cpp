#include "features/payments/payment_link_dialog.h"

#include "features/payments/dialog_parts.h"
#include "services/payments/checkout_address.h"

#include "shared/snack_bar.h"
#include "shared/ui/buttons.h"
#include "shared/ui/labels.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tandivo::payments {

namespace {

constexpr int kWidest = 420;
constexpr int kWindowMargin = 80;

} // namespace

PaymentLinkDialog::PaymentLinkDialog(QWidget *parent, LinkSetup setup)
    : QDialog(parent), m_setup(std::move(setup))
{
    setObjectName(QStringLiteral("paymentLinkDialog"));
    const int room = parent ? parent->window()->width() - kWindowMargin : kWidest;
    setFixedWidth(std::clamp(room, 280, kWidest));
    const DialogParts parts = layoutDialog(this, tr("Payment link"));

    parts.column->addWidget(
        ui::wrappedLabel(m_setup.note, ui::TextRole::helper, this, QStringLiteral("linkNote")));
    QLabel *message =
        ui::wrappedLabel(m_setup.message, ui::TextRole::caption, this, QStringLiteral("linkMessage"));
    message->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    parts.column->addWidget(message);

    QPushButton *close = ui::button(ui::ButtonRole::text, QStringLiteral("closeLink"), tr("Close"), this);
    QPushButton *copyLink =
        ui::button(ui::ButtonRole::outlined, QStringLiteral("copyLink"), tr("Copy"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(copyLink, &QPushButton::clicked, this, &PaymentLinkDialog::copy);
    parts.actions->addWidget(close);
    parts.actions->addWidget(copyLink);
    if (m_setup.offerWhatsapp) {
        QPushButton *b =
            ui::button(ui::ButtonRole::outlined, QStringLiteral("sendWhatsapp"), tr("WhatsApp"), this);
        connect(b, &QPushButton::clicked, this, [this] { done(whatsapp); });
        parts.actions->addWidget(b);
    }
    if (m_setup.offerEmail) {
        QPushButton *b = ui::button(ui::ButtonRole::outlined, QStringLiteral("sendEmail"), tr("Email"), this);
        connect(b, &QPushButton::clicked, this, [this] { done(email); });
        parts.actions->addWidget(b);
    }
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    copyLink->setDefault(true);
}

void PaymentLinkDialog::copy()
{
    QGuiApplication::clipboard()->setText(addressText(m_setup.checkout));
    // In the window behind: in this small dialog it would hide the buttons.
    SnackBar::show(parentWidget() ? parentWidget() : this, tr("Link copied"));
}

} // namespace tandivo::payments
