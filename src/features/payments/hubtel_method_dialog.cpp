/*
 * Offers two ways to pay an amount through Hubtel and closes with the one pressed. Each option
 * button ends the dialog with its own result code, which the caller reads from the finished
 * dialog; the dismiss button ends it without a choice.
 */
#include "features/payments/hubtel_method_dialog.h"

#include "services/payments/share_texts.h"

#include "shared/icons.h"
#include "shared/ui/theme.h"

#include <QCommandLinkButton>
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

HubtelMethodDialog::HubtelMethodDialog(QWidget *parent, double amount)
    : DialogFrame(parent, {.objectName = QStringLiteral("hubtelMethodDialog"),
                           .title = tr("Take %1").arg(amountText(amount)),
                           .width = ui::DialogWidth::narrow})
{

    QCommandLinkButton *byPrompt = option(
        QStringLiteral("payByPrompt"), tr("Mobile Money prompt"), tr("Customer approves on their phone"),
        icons::icon(Glyph::phoneAndroid, 28, ui::color(ui::ColorRole::success)), this);
    QCommandLinkButton *byCheckout =
        option(QStringLiteral("payByCheckout"), tr("Card / checkout page"), tr("Opens Hubtel checkout"),
               icons::icon(Glyph::creditCard, 28), this);
    // The codes are 2 and 3, apart from QDialog's Rejected (0) and Accepted (1), so a choice
    // cannot be mistaken for a plain close.
    connect(byPrompt, &QPushButton::clicked, this, [this] { done(prompt); });
    connect(byCheckout, &QPushButton::clicked, this, [this] { done(checkoutPage); });
    body()->addWidget(byPrompt);
    body()->addWidget(byCheckout);
    addDismissButton(QStringLiteral("cancelMethod"), tr("Cancel"));
    // The prompt is the preselected way: pressing Enter right after opening chooses it.
    byPrompt->setFocus();
}

} // namespace tandivo::payments
