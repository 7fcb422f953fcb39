/*
 * Builds one form for two payment gateways, Hubtel and ExpressPay, with a choice of which one is
 * active. Both gateways' entries are loaded, shown and saved together, whichever is chosen. The
 * choice lives in m_provider rather than in a form field, so the form is told of it separately.
 * The build steps create the widgets, showSettings() fills them, first from defaults and then from
 * each load, and entries() collects them for put(). A finished save clears the secrets and loads
 * again.
 */
#include "features/settings/integrations/payment_settings_screen.h"

#include "features/settings/form_kit/form_fields.h"
#include "features/settings/integrations/service_settings_panel.h"

#include "core/async.h"
#include "services/scope/app_scope.h"
#include "shared/icons.h"
#include "shared/snack_bar.h"
#include "shared/ui/buttons.h"
#include "shared/ui/divider.h"
#include "shared/ui/form.h"
#include "shared/ui/form_field.h"
#include "shared/ui/labels.h"
#include "shared/ui/notice.h"
#include "shared/ui/roles.h"
#include "shared/ui/segmented_control.h"
#include "shared/ui/settings_page.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::settings {

namespace {

constexpr int kPaymentsWidth = 720;

// Marks a stored secret in its caption instead of showing it: "API key" becomes "API key (leave
// blank to keep)". Callers pass the plain label each time, since a marked one would get the note
// twice.
QString gatewaySecretCaption(const QString &label, bool stored)
{
    return stored ? PaymentsManager::tr("%1 (leave blank to keep)").arg(label) : label;
}

// The flag comes from the service (hubtelConfigured or expresspayConfigured) and is not worked out
// from the fields, so typing leaves a badge as it is until the next load.
void setReadyBadge(QLabel *badge, bool ready)
{
    if (ready)
        setPill(badge, PaymentsManager::tr("Ready"), PillTone::success);
    else
        setPill(badge, PaymentsManager::tr("Not set up"), PillTone::warning);
}

// A gateway's name in bold with its badge beside it.
QWidget *gatewayHeading(const QString &name, QLabel *badge)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(sectionTitle(name));
    layout->addWidget(badge);
    layout->addStretch(1);
    return row;
}

} // namespace

// buildExpresspay() has to be the last of the four build steps, because it ends with
// showSettings(), which writes to widgets from all of them. The loader is set before p->load() is
// started.
PaymentsManager::PaymentsManager(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_service(scope.api()),
      m_panel(new ServiceSettingsPanel(QStringLiteral("paymentSettings"), kPaymentsWidth, this))
{
    setObjectName(QStringLiteral("paymentsManager"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panel);
    page()->column()->setSpacing(10);
    buildGatewayChoice();
    buildHubtel();
    buildAdvanced();
    page()->column()->addWidget(ui::divider());
    buildExpresspay();

    ui::SettingsPage *p = page();
    p->setLoader([this] { return load(); });
    p->setSaveAction([this] { return put(); });
    connect(p, &ui::SettingsPage::saved, this, &PaymentsManager::afterSave);
    startDetached(p->load());
}

ui::SettingsPage *PaymentsManager::page() const
{
    return m_panel->page();
}

// The field is made but not placed; the caller adds it to its own layout.
ui::FormField *PaymentsManager::paymentField(const QString &key, const QString &label, bool secret)
{
    ui::FormField *f = textField(page()->form(), key, label, this);
    if (secret)
        f->edit()->setEchoMode(QLineEdit::Password);
    return f;
}

void PaymentsManager::buildGatewayChoice()
{
    QVBoxLayout *column = page()->column();
    column->addWidget(sectionTitle(tr("Active gateway")));
    column->addWidget(sectionNote(tr("Which provider handles “Pay online” and payment links.")));
    m_gateway = new ui::SegmentedControl(QStringLiteral("gateway"));
    // The segment values are the provider names themselves: the chosen one goes into m_provider
    // and from there unchanged into PaymentEntries.
    m_gateway->addSegment(QString::fromLatin1(kProviderHubtel), tr("Hubtel"), Glyph::phoneAndroid);
    m_gateway->addSegment(QString::fromLatin1(kProviderExpresspay), tr("ExpressPay"), Glyph::creditCard);
    m_gateway->setValue(m_provider);
    // m_provider is set before noteChange(), so whatever reads the form's state in answer to that
    // call finds the new choice.
    connect(m_gateway, &ui::SegmentedControl::chosen, this, [this](const QString &value) {
        m_provider = value;
        page()->form()->noteChange();
    });
    // Gives the form a way to read the choice, which no FormField holds.
    page()->form()->addState([this] { return m_provider; });
    auto *row = new QWidget;
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addWidget(m_gateway);
    rowLayout->addStretch(1);
    column->addWidget(row);
    m_noPublicUrl = new ui::Notice(ui::Tone::warning, QStringLiteral("noPublicUrl"));
    m_noPublicUrl->setGlyph(Glyph::warningAmber);
    m_noPublicUrl->setText(
        tr("This API has no public URL set, so a gateway can't confirm payments back to it. "
           "Deploy the API before taking real payments."));
    column->addWidget(m_noPublicUrl);
}

void PaymentsManager::buildHubtel()
{
    QVBoxLayout *column = page()->column();
    m_hubtelBadge = statusPill(QStringLiteral("hubtelStatus"));
    column->addWidget(gatewayHeading(tr("Hubtel"), m_hubtelBadge));
    column->addWidget(
        sectionNote(tr("Mobile Money prompt at the till (the customer approves on their phone), plus "
                       "a hosted checkout for cards, GhQR and payment links.")));
    m_merchantAccount = paymentField(QStringLiteral("hubtelMerchantAccount"), tr("Merchant Account Number"));
    m_clientId = paymentField(QStringLiteral("hubtelClientId"), tr("Client ID"), true);
    m_clientSecret = paymentField(QStringLiteral("hubtelClientSecret"), tr("Client Secret"), true);
    column->addWidget(m_merchantAccount);
    column->addWidget(m_clientId);
    column->addWidget(m_clientSecret);

    m_callback = new QWidget;
    m_callback->setObjectName(QStringLiteral("hubtelCallback"));
    auto *callback = new QVBoxLayout(m_callback);
    callback->setContentsMargins(0, 0, 0, 0);
    QLabel *caption =
        ui::wrappedLabel(tr("Callback URL — Hubtel calls this to confirm payments:"), ui::TextRole::caption);
    ui::setEmphasis(caption, true);
    callback->addWidget(caption);
    m_callbackUrl = ui::wrappedLabel(QString(), ui::TextRole::mono, nullptr, QStringLiteral("callbackUrl"));
    // The address cannot be edited here, but can be selected and copied by mouse or keyboard.
    m_callbackUrl->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    callback->addWidget(m_callbackUrl);
    m_callback->hide();
    column->addWidget(m_callback);
}

// The two address fields start folded away. Folding only hides them: entries() reads them either
// way, so an address typed and then folded is still saved.
void PaymentsManager::buildAdvanced()
{
    QVBoxLayout *column = page()->column();
    m_advancedToggle = ui::button(ui::ButtonRole::text, QStringLiteral("advancedEndpoints"),
                                  tr("Advanced: API endpoints"), nullptr, Glyph::chevronRight);
    m_advancedToggle->setCheckable(true);
    auto *head = new QWidget;
    auto *headLayout = new QVBoxLayout(head);
    headLayout->setContentsMargins(0, 0, 0, 0);
    headLayout->setSpacing(0);
    headLayout->addWidget(m_advancedToggle, 0, Qt::AlignLeft);
    headLayout->addWidget(sectionNote(tr("Only change these if Hubtel gives you different URLs")));
    column->addWidget(head);

    m_advanced = new QWidget;
    m_advanced->setObjectName(QStringLiteral("advancedFields"));
    auto *fields = new QVBoxLayout(m_advanced);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(10);
    m_checkoutUrl = paymentField(QStringLiteral("hubtelCheckoutUrl"), tr("Checkout initiate URL"));
    m_receiveUrl = paymentField(QStringLiteral("hubtelReceiveUrl"), tr("Receive Money (MoMo prompt) URL"));
    fields->addWidget(m_checkoutUrl);
    fields->addWidget(m_receiveUrl);
    // {merchant} is passed on as typed; nothing here replaces it with the account number.
    fields->addWidget(sectionNote(tr("Leave blank to use the defaults shown above. Put {merchant} where your "
                                     "Merchant Account Number belongs.")));
    m_advanced->hide();
    column->addWidget(m_advanced);
    // Checked means open, with the arrow pointing down. The button starts unchecked with the right
    // chevron, which matches the hidden fields.
    connect(m_advancedToggle, &QPushButton::toggled, this, [this](bool open) {
        m_advanced->setVisible(open);
        m_advancedToggle->setIcon(icons::icon(open ? Glyph::arrowDropDown : Glyph::chevronRight, 18,
                                              ui::contentColor(ui::ButtonRole::text)));
    });
}

void PaymentsManager::buildExpresspay()
{
    QVBoxLayout *column = page()->column();
    m_expresspayBadge = statusPill(QStringLiteral("expresspayStatus"));
    column->addWidget(gatewayHeading(tr("ExpressPay"), m_expresspayBadge));
    m_merchantId = paymentField(QStringLiteral("expresspayMerchantId"), tr("Merchant ID"));
    m_apiKey = paymentField(QStringLiteral("expresspayApiKey"), tr("API key"), true);
    m_live = switchField(page()->form(), QStringLiteral("expresspayLive"), tr("Live mode"), this,
                         tr("Real payments"), tr("Sandbox (test payments)"));
    column->addWidget(m_merchantId);
    column->addWidget(m_apiKey);
    column->addWidget(m_live);
    // Gives the widgets default contents until the first load answers.
    showSettings(PaymentSettings{});
}

// self turns null if the tab is closed while the service is read; the answer is then dropped, as
// the widgets it would fill are gone.
QCoro::Task<> PaymentsManager::load()
{
    QPointer<PaymentsManager> self(this);
    QCoro::Task<PaymentSettings> reading = m_service.load();
    const PaymentSettings held = co_await std::move(reading);
    if (self)
        showSettings(held);
}

// m_provider is set here directly, so it does not depend on setValue() sending the chosen signal.
// The Client ID, Client Secret and API key get a new caption but no text.
void PaymentsManager::showSettings(const PaymentSettings &held)
{
    m_provider = held.provider;
    m_gateway->setValue(m_provider);
    m_noPublicUrl->setVisible(!held.publicUrlSet);
    setReadyBadge(m_hubtelBadge, held.hubtelConfigured);
    setReadyBadge(m_expresspayBadge, held.expresspayConfigured);
    m_merchantAccount->edit()->setText(held.hubtelMerchantAccount);
    m_clientId->setLabel(gatewaySecretCaption(tr("Client ID"), held.hasHubtelClientId));
    m_clientSecret->setLabel(gatewaySecretCaption(tr("Client Secret"), held.hasHubtelClientSecret));
    m_callbackUrl->setText(held.callbackUrl);
    m_callback->setVisible(!held.callbackUrl.isEmpty());
    m_checkoutUrl->edit()->setText(held.hubtelCheckoutUrl);
    // The text is the address the user stored, the hint the one in effect. With hubtelCheckoutUrl
    // empty the field stays blank and the hint carries effectiveCheckoutUrl, which the "defaults
    // shown above" note refers to.
    m_checkoutUrl->setHint(held.effectiveCheckoutUrl);
    m_receiveUrl->edit()->setText(held.hubtelReceiveUrl);
    m_receiveUrl->setHint(held.effectiveReceiveUrl);
    m_merchantId->edit()->setText(held.expresspayMerchantId);
    m_apiKey->setLabel(gatewaySecretCaption(tr("API key"), held.hasExpresspayApiKey));
    qobject_cast<QCheckBox *>(m_live->input())->setChecked(held.expresspayLive);
}

// A secret left blank goes in as an empty string; the "leave blank to keep" caption relies on that
// being taken as no change further on.
PaymentEntries PaymentsManager::entries() const
{
    return PaymentEntries{.provider = m_provider,
                          .hubtelMerchantAccount = m_merchantAccount->value(),
                          .hubtelClientId = m_clientId->value(),
                          .hubtelClientSecret = m_clientSecret->value(),
                          .hubtelCheckoutUrl = m_checkoutUrl->value(),
                          .hubtelReceiveUrl = m_receiveUrl->value(),
                          .expresspayMerchantId = m_merchantId->value(),
                          .expresspayApiKey = m_apiKey->value(),
                          .expresspayLive = qobject_cast<QCheckBox *>(m_live->input())->isChecked()};
}

// The body is built before the wait, so the request holds the fields as they were when the save
// began.
QCoro::Task<> PaymentsManager::put()
{
    QCoro::Task<> saving = m_service.save(entries().body());
    co_await std::move(saving);
}

// showSettings() does not touch the text of these three fields, so a secret left in place would be
// sent again with the next save. The reload then refreshes badges and captions: after a first API
// key, hasExpresspayApiKey coming back true adds the note to its label.
void PaymentsManager::afterSave()
{
    for (ui::FormField *secret : {m_clientId, m_clientSecret, m_apiKey})
        secret->edit()->clear();
    SnackBar::show(this, tr("Payment settings saved"));
    startDetached(page()->load());
}

} // namespace tandivo::settings
