/*
 * Edits the email and WhatsApp settings on a page of four cards and runs two jobs on them, a test
 * email and a catalog sync. The constructor builds the cards, gives the page its load and save
 * functions, then starts the first load. load reads from the service and showSettings spreads the
 * result over fields, captions, pills and buttons; put sends what entries collects, and afterSave
 * loads again. The coroutines hold a QPointer to the widget and check it after a wait before they
 * touch members.
 */
#include "features/settings/integrations/messaging_settings_screen.h"

#include "features/settings/form_kit/form_fields.h"
#include "features/settings/integrations/messaging_settings_card.h"
#include "features/settings/integrations/messaging_settings_test_dialog.h"
#include "features/settings/integrations/service_settings_panel.h"

#include "core/async.h"
#include "core/outcome.h"
#include "core/user_error.h"
#include "data/remote/api_client.h"
#include "services/scope/app_scope.h"
#include "shared/icons.h"
#include "shared/snack_bar.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/form.h"
#include "shared/ui/form_field.h"
#include "shared/ui/guarded.h"
#include "shared/ui/labels.h"
#include "shared/ui/rows.h"
#include "shared/ui/settings_page.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <chrono>

namespace tandivo::settings {

namespace {

constexpr int kMessagingWidth = 640;
constexpr std::chrono::milliseconds kSyncReportTime{5000};

// A caption that tells whether the service holds a secret for the field.
QString secretCaption(const QString &label, bool stored)
{
    // "App password" becomes "App password (leave blank to keep)" when a password is stored.
    return stored ? MessagingManager::tr("%1 (leave blank to keep)").arg(label) : label;
}

// Two fields on one row, sharing the width `first`:`second`.
QWidget *shareRow(QWidget *left, int first, QWidget *right, int second)
{
    // Created without a parent; it gets one when a card takes it in. With 2 and 1, the left field
    // gets about two thirds of the width.
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(left, first, Qt::AlignTop);
    layout->addWidget(right, second, Qt::AlignTop);
    return row;
}

QIcon sendIcon()
{
    return icons::icon(Glyph::send, 18, ui::contentColor(ui::ButtonRole::text));
}

QIcon syncIcon()
{
    return icons::icon(Glyph::refresh, 18, ui::contentColor(ui::ButtonRole::outlined));
}

} // namespace

MessagingManager::MessagingManager(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_api(scope.api()), m_service(scope.api()),
      m_panel(new ServiceSettingsPanel(QStringLiteral("messagingSettings"), kMessagingWidth, this))
{
    setObjectName(QStringLiteral("messagingManager"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panel);
    // The cards must exist before the load at the end, because showSettings and the state handler
    // below use their fields and buttons. Each builder appends its card to the page, so this order
    // is also the order on the screen.
    buildEmailCard();
    buildWhatsappCard();
    buildCatalogCard();
    buildOrderingCard();

    ui::SettingsPage *p = page();
    // The page decides when these run: a reload or a save goes through it, which keeps its state
    // in step with the request.
    p->setLoader([this] { return load(); });
    p->setSaveAction([this] { return put(); });
    connect(p, &ui::SettingsPage::saved, this, &MessagingManager::afterSave);
    // The jobs of the cards run on settings that were read, never before.
    connect(p, &ui::SettingsPage::stateChanged, this, [this](ui::SettingsPage::State state) {
        // The busy test matters when the page becomes ready again during a job, for instance after
        // a save: the button must stay disabled until its own job ends.
        const bool ready = state == ui::SettingsPage::State::ready;
        m_sendTest->setEnabled(ready && !m_sendTest->isBusy());
        m_sync->setEnabled(ready && !m_sync->isBusy());
    });
    startDetached(p->load());
}

ui::SettingsPage *MessagingManager::page() const
{
    return m_panel->page();
}

void MessagingManager::showEvent(QShowEvent *event)
{
    // The shop server may have changed while the tab was hidden, so the address is read again on
    // each showing.
    QWidget::showEvent(event);
    updateWebhook();
}

ui::FormField *MessagingManager::field(const QString &key, const QString &label, const QString &hint)
{
    // The key names the field, and the form tracks it from here on.
    ui::FormField *f = textField(page()->form(), key, label, this);
    if (!hint.isEmpty())
        f->setHint(hint);
    return f;
}

ui::FormField *MessagingManager::secretField(const QString &key, const QString &label, const QString &hint)
{
    ui::FormField *f = field(key, label, hint);
    // The typed text is masked on screen; value() still returns it in full.
    f->edit()->setEchoMode(QLineEdit::Password);
    return f;
}

void MessagingManager::buildEmailCard()
{
    m_email = new MessagingSettingsCard(Glyph::send, tr("Email (SMTP)"), QStringLiteral("email"));
    m_sendTest =
        new ui::BusyButton(QStringLiteral("sendTest"), tr("Send test"), nullptr, ui::ButtonRole::text);
    m_sendTest->setIcon(sendIcon());
    m_sendTest->setBusyLabel(tr("Sending…"));
    // Hidden until showSettings learns from the service that email is configured.
    m_sendTest->hide();
    connect(m_sendTest, &QPushButton::clicked, this, [this] { startDetached(sendTestEmail()); });
    m_email->addHeaderButton(m_sendTest);

    m_fromName = field(QStringLiteral("emailFromName"), tr("From name"), tr("e.g. Makola Mart"));
    m_from = field(QStringLiteral("emailFrom"), tr("From / sender email"), tr("e.g. shop@example.com"));
    m_from->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_host = field(QStringLiteral("smtpHost"), tr("SMTP host"), tr("smtp.gmail.com"));
    m_port = field(QStringLiteral("smtpPort"), tr("Port"), tr("465"));
    m_port->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
    // A port that is no number must not be dropped while the save says it worked.
    m_port->addRule([](const QString &value) -> std::optional<QString> {
        // No message means that the value passes.
        if (portReads(value))
            return std::nullopt;
        return MessagingManager::tr("Enter the port as a whole number.");
    });
    m_user = field(QStringLiteral("smtpUser"), tr("SMTP username"), tr("usually your Gmail address"));
    m_user->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_password =
        secretField(QStringLiteral("smtpPass"), tr("App password"), tr("16-character Gmail App Password"));

    m_email->add(m_fromName);
    m_email->add(m_from);
    // The host gets twice the width of the port.
    m_email->add(shareRow(m_host, 2, m_port, 1));
    m_email->add(m_user);
    m_email->add(m_password);
    m_email->add(
        sectionNote(tr("Gmail: enable 2-Step Verification, then create an App Password (Google Account → "
                       "Security → App passwords) and paste it here.")));
    page()->column()->addWidget(m_email);
}

void MessagingManager::buildWhatsappCard()
{
    m_whatsapp =
        new MessagingSettingsCard(Glyph::chat, tr("WhatsApp (Meta Cloud API)"), QStringLiteral("whatsapp"));
    m_token = secretField(QStringLiteral("waToken"), tr("Access token"));
    m_phoneId = field(QStringLiteral("waPhoneId"), tr("Phone number ID"));
    m_template = field(QStringLiteral("waTemplate"), tr("Template name (for proactive messages)"),
                       tr("e.g. invoice_ready — optional"));
    m_templateLang = field(QStringLiteral("waTemplateLang"), tr("Template language"), tr("en"));
    m_countryCode = field(QStringLiteral("waCountryCode"), tr("Country code"), tr("233"));
    m_whatsapp->add(m_token);
    m_whatsapp->add(m_phoneId);
    m_whatsapp->add(m_template);
    m_whatsapp->add(shareRow(m_templateLang, 1, m_countryCode, 1));
    m_whatsapp->add(sectionNote(tr("From your Meta WhatsApp Business app. A template is required to message "
                                   "customers who haven't replied in the last 24 hours.")));
    page()->column()->addWidget(m_whatsapp);
}

void MessagingManager::buildCatalogCard()
{
    m_catalog = new MessagingSettingsCard(Glyph::sell, tr("WhatsApp Catalog"), QStringLiteral("catalog"));
    m_sync = new ui::BusyButton(QStringLiteral("syncProducts"), tr("Sync products"), nullptr,
                                ui::ButtonRole::outlined);
    m_sync->setIcon(syncIcon());
    // Shown by showSettings once the service reports the catalog as configured.
    m_sync->hide();
    connect(m_sync, &QPushButton::clicked, this, [this] { startDetached(syncCatalog()); });
    m_catalog->addHeaderButton(m_sync);
    m_catalogId = field(QStringLiteral("waCatalogId"), tr("Catalog ID"), tr("from Meta Commerce Manager"));
    m_catalogToken = secretField(QStringLiteral("waCatalogToken"), tr("Catalog token"),
                                 tr("system-user token with catalog_management"));
    m_catalog->add(m_catalogId);
    m_catalog->add(m_catalogToken);
    m_catalog->add(
        sectionNote(tr("Save your Catalog ID + token, then tap \"Sync products\" to push all active "
                       "products to your WhatsApp catalog (matched by SKU). Products need a public "
                       "image URL to appear with a picture.")));
    page()->column()->addWidget(m_catalog);
}

void MessagingManager::buildOrderingCard()
{
    m_ordering =
        new MessagingSettingsCard(Glyph::shoppingCart, tr("WhatsApp Ordering"), QStringLiteral("ordering"));
    m_ordering->add(
        sectionNote(tr("Customers browse your WhatsApp catalog and send their cart — orders arrive in "
                       "the POS \"orders\" tray. Set a verify token (any secret you choose) and add the "
                       "webhook to your Meta app.")));
    // Masked like the other secrets but handled differently: showSettings fills it with the held
    // value, and afterSave does not clear it.
    m_verifyToken = secretField(QStringLiteral("waVerifyToken"), tr("Webhook verify token"),
                                tr("any secret you pick (enter the same in Meta)"));
    // This pill follows the text as it is typed, while the other three follow flags from the
    // service.
    connect(m_verifyToken->edit(), &QLineEdit::textChanged, this, &MessagingManager::updateOrderingPill);
    m_ordering->add(m_verifyToken);

    auto *box = new ui::Card(nullptr, QStringLiteral("webhookBox"));
    QLabel *heading = ui::wrappedLabel(tr("Callback URL (add to Meta → WhatsApp → Configuration → Webhook):"),
                                       ui::TextRole::body);
    ui::setEmphasis(heading, true);
    box->add(heading);
    // Starts empty; updateWebhook writes the address at the end of this method.
    m_webhook = ui::wrappedLabel(QString(), ui::TextRole::mono, nullptr, QStringLiteral("webhookAddress"));
    m_webhook->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box->add(m_webhook);
    box->add(
        sectionNote(tr("Subscribe to the \"messages\" field. Requires your API to be publicly reachable over "
                       "HTTPS (deployed).")));
    m_ordering->add(box);
    page()->column()->addWidget(m_ordering);
    // An empty field emits no textChanged, so the pill is set once by hand.
    updateOrderingPill();
    updateWebhook();
}

QCoro::Task<> MessagingManager::load()
{
    QPointer<MessagingManager> self(this);
    QCoro::Task<MessagingSettings> reading = m_service.load();
    // outcomeOf gives a failure back as a value, which lets the code below choose how to word it.
    const Outcome<MessagingSettings> held = co_await outcomeOf(std::move(reading));
    if (held.error) {
        // The service's refusal speaks for itself; anything else says what failed.
        const ui::Failure failure = ui::failureFrom(held.error);
        // A failure with a status is thrown on unchanged. One without, such as a lost connection,
        // is wrapped, so the user reads "Could not load messaging settings:" followed by the
        // cause.
        if (failure.status)
            std::rethrow_exception(held.error);
        throw UserError(tr("Could not load messaging settings: %1").arg(failure.message));
    }
    // If the widget went away during the wait, the settings read are dropped.
    if (self)
        showSettings(*held.value);
}

void MessagingManager::showSettings(const MessagingSettings &held)
{
    // Replaces what the plain fields hold, including text typed since the last load.
    m_fromName->edit()->setText(held.emailFromName);
    m_from->edit()->setText(held.emailFrom);
    m_host->edit()->setText(held.smtpHost);
    m_port->edit()->setText(held.smtpPort);
    m_user->edit()->setText(held.smtpUser);
    m_phoneId->edit()->setText(held.waPhoneId);
    m_template->edit()->setText(held.waTemplate);
    m_templateLang->edit()->setText(held.waTemplateLang);
    m_countryCode->edit()->setText(held.waCountryCode);
    m_catalogId->edit()->setText(held.waCatalogId);
    m_verifyToken->edit()->setText(held.waVerifyToken);
    // For these three secrets the service only tells whether one is stored, so the caption changes
    // and the field's text is left alone.
    m_password->setLabel(secretCaption(tr("App password"), held.hasSmtpPass));
    m_token->setLabel(secretCaption(tr("Access token"), held.hasWaToken));
    m_catalogToken->setLabel(secretCaption(tr("Catalog token"), held.hasWaCatalogToken));
    m_email->setActive(held.emailConfigured);
    m_whatsapp->setActive(held.whatsappConfigured);
    m_catalog->setActive(held.catalogConfigured);
    // Visibility depends on what the service has configured, not on what is typed: a host just
    // entered does not bring up the button until it was saved and loaded again. Whether the button
    // is enabled is decided separately, by the page's state.
    m_sendTest->setVisible(held.emailConfigured);
    m_sync->setVisible(held.catalogConfigured);
    updateOrderingPill();
    updateWebhook();
}

MessagingEntries MessagingManager::entries() const
{
    // Designated initializers must follow the order in which MessagingEntries declares its
    // members. The values go in as the fields give them; turning them into the request is left to
    // body().
    return MessagingEntries{.emailFromName = m_fromName->value(),
                            .emailFrom = m_from->value(),
                            .smtpHost = m_host->value(),
                            .smtpPort = m_port->value(),
                            .smtpUser = m_user->value(),
                            .smtpPass = m_password->value(),
                            .waToken = m_token->value(),
                            .waPhoneId = m_phoneId->value(),
                            .waTemplate = m_template->value(),
                            .waTemplateLang = m_templateLang->value(),
                            .waCountryCode = m_countryCode->value(),
                            .waCatalogId = m_catalogId->value(),
                            .waCatalogToken = m_catalogToken->value(),
                            .waVerifyToken = m_verifyToken->value()};
}

QCoro::Task<> MessagingManager::put()
{
    // A failure is not caught here, so it reaches the page that started the save. The success
    // message belongs to afterSave, which runs on the page's saved signal.
    QCoro::Task<> saving = m_service.save(entries().body());
    co_await std::move(saving);
}

void MessagingManager::afterSave()
{
    // An empty secret field means "keep", so a secret just stored must not stay behind and be sent
    // again with the next save. The verify token is left out because the load below fills it in
    // again.
    for (ui::FormField *secret : {m_password, m_token, m_catalogToken})
        secret->edit()->clear();
    SnackBar::show(this, tr("Messaging settings saved"));
    // Loading again brings the captions, pills and job buttons in line with what the service now
    // holds.
    startDetached(page()->load());
}

QCoro::Task<> MessagingManager::sendTestEmail()
{
    // A second start while a test is being sent ends here.
    if (m_sendTest->isBusy())
        co_return;
    QPointer<MessagingManager> self(this);
    // The dialog starts with the sender address as typed, which may not be saved yet.
    auto *dialog = new MessagingSettingsTestDialog(this, m_from->value().trimmed());
    // Tells askDialog how to read the answer from the dialog; the result is empty when it was
    // closed without one.
    std::function<QString(const MessagingSettingsTestDialog &)> addressOf =
        &MessagingSettingsTestDialog::address;
    QCoro::Task<std::optional<QString>> asking = ui::askDialog(dialog, std::move(addressOf));
    const std::optional<QString> to = co_await std::move(asking);
    if (!self || !to)
        co_return;
    // The button turns busy only once an address was given, so closing the dialog leaves it as it
    // was.
    setJobBusy(m_sendTest, true, sendIcon());
    QCoro::Task<bool> sending = ui::guarded(this, m_service.sendTestEmail(*to));
    const bool sent = co_await std::move(sending);
    // Checked again, because the widget can also go away while the email is being sent.
    if (!self)
        co_return;
    setJobBusy(m_sendTest, false, sendIcon());
    // Only success is reported at this point.
    if (sent)
        SnackBar::show(this, tr("Test email sent to %1").arg(*to));
}

QCoro::Task<> MessagingManager::syncCatalog()
{
    // One sync at a time; unlike the test email it asks nothing first, so the button turns busy
    // straight away.
    if (m_sync->isBusy())
        co_return;
    QPointer<MessagingManager> self(this);
    setJobBusy(m_sync, true, syncIcon());
    // The result is empty when the sync failed, and then no report is shown below.
    QCoro::Task<std::optional<CatalogSync>> syncing = ui::guarded(this, m_service.syncCatalog());
    const std::optional<CatalogSync> synced = co_await std::move(syncing);
    // The button belongs to this widget, so it may be reset only while the widget still exists.
    if (!self)
        co_return;
    setJobBusy(m_sync, false, syncIcon());
    // The report stays for 5000 ms, that is 5 seconds, in the usual colour.
    if (synced)
        SnackBar::show(this, synced->message(), SnackBar::defaultBackground, kSyncReportTime);
}

void MessagingManager::updateOrderingPill()
{
    // Spaces alone count as no token.
    m_ordering->setActive(!m_verifyToken->value().trimmed().isEmpty());
}

// Runs when the ordering card is built, on each showing and after each successful load.
void MessagingManager::updateWebhook()
{
    // Read from the client each time: a switch of shop server moves it.
    m_webhook->setText(m_api.baseUrl() + QStringLiteral("/whatsapp/webhook"));
}

} // namespace tandivo::settings
