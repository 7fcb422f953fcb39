#include "features/payments/hubtel_method_dialog.h"

#include "features/payments/dialog_parts.h"
#include "services/payments/share_texts.h"

#include "shared/icons.h"
#include "shared/ui/buttons.h"
#include "shared/ui/theme.h"

#include <QCommandLinkButton>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::payments {

namespace {

QCommandLinkButton *option(const QString &name, const QString &title, const QString &line, const QIcon &icon,
                           QWidget *parent)
{
    auto *b = new QCommandLinkButton(title, line, parent);
    b->setObjectName(name);
    b->setIcon(icon);
    b->setIconSize(QSize(28, 28));
    // Enter presses the option that has the focus.
    b->setAutoDefault(true);
    return b;
}

} // namespace

HubtelMethodDialog::HubtelMethodDialog(QWidget *parent, double amount) : QDialog(parent)
{
    setObjectName(QStringLiteral("hubtelMethodDialog"));
    setMinimumWidth(340);
    const DialogParts parts = layoutDialog(this, tr("Take %1").arg(amountText(amount)));

    QCommandLinkButton *byPrompt = option(
        QStringLiteral("payByPrompt"), tr("Mobile Money prompt"), tr("Customer approves on their phone"),
        icons::icon(Glyph::phoneAndroid, 28, ui::color(ui::ColorRole::success)), this);
    QCommandLinkButton *byCheckout =
        option(QStringLiteral("payByCheckout"), tr("Card / checkout page"), tr("Opens Hubtel checkout"),
               icons::icon(Glyph::creditCard, 28), this);
    connect(byPrompt, &QPushButton::clicked, this, [this] { done(prompt); });
    connect(byCheckout, &QPushButton::clicked, this, [this] { done(checkoutPage); });
    parts.column->addWidget(byPrompt);
    parts.column->addWidget(byCheckout);

    QPushButton *cancel =
        ui::button(ui::ButtonRole::text, QStringLiteral("cancelMethod"), tr("Cancel"), this);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    parts.actions->addWidget(cancel);
    byPrompt->setFocus();
}

} // namespace tandivo::payments
