#pragma once

// The "Messaging" tab of the settings screen: the service's e-mail (SMTP)
// and WhatsApp configuration in four section cards, a test e-mail and the
// WhatsApp catalogue sync. Made anew each time its tab is chosen; it loads
// then, and again after each save.
//
// Secrets: the SMTP password and the two WhatsApp tokens are never shown;
// their fields start empty, a value is sent only when typed, and they are
// emptied after a save; their captions say when one is stored. The webhook
// verify token is loaded, shown obscured and sent with every save.

#include "services/settings/messaging_settings_service.h"

#include <QCoro/QCoroTask>

#include <QWidget>

class QLabel;
class QPushButton;

namespace tandivo {
class AppScope;
class ApiClient;
namespace ui {
class BusyButton;
class FormField;
class SettingsPage;
} // namespace ui
} // namespace tandivo

namespace tandivo::settings {

class MessagingSettingsCard;
class ServiceSettingsPanel;

class MessagingManager : public QWidget
{
    Q_OBJECT
public:
    explicit MessagingManager(AppScope &scope, QWidget *parent = nullptr);

    ui::SettingsPage *page() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildEmailCard();
    void buildWhatsappCard();
    void buildCatalogCard();
    void buildOrderingCard();
    ui::FormField *field(const QString &key, const QString &label, const QString &hint = QString());
    ui::FormField *secretField(const QString &key, const QString &label, const QString &hint = QString());

    QCoro::Task<> load();
    void showSettings(const MessagingSettings &held);
    MessagingEntries entries() const;
    QCoro::Task<> put();
    void afterSave();
    QCoro::Task<> sendTestEmail();
    QCoro::Task<> syncCatalog();
    void updateOrderingPill();
    void updateWebhook();

    ApiClient &m_api;
    MessagingSettingsService m_service;
    ServiceSettingsPanel *m_panel;
    ui::FormField *m_fromName = nullptr;
    ui::FormField *m_from = nullptr;
    ui::FormField *m_host = nullptr;
    ui::FormField *m_port = nullptr;
    ui::FormField *m_user = nullptr;
    ui::FormField *m_password = nullptr;
    ui::FormField *m_token = nullptr;
    ui::FormField *m_phoneId = nullptr;
    ui::FormField *m_template = nullptr;
    ui::FormField *m_templateLang = nullptr;
    ui::FormField *m_countryCode = nullptr;
    ui::FormField *m_catalogId = nullptr;
    ui::FormField *m_catalogToken = nullptr;
    ui::FormField *m_verifyToken = nullptr;
    MessagingSettingsCard *m_email = nullptr;
    MessagingSettingsCard *m_whatsapp = nullptr;
    MessagingSettingsCard *m_catalog = nullptr;
    MessagingSettingsCard *m_ordering = nullptr;
    ui::BusyButton *m_sendTest = nullptr;
    ui::BusyButton *m_sync = nullptr;
    QLabel *m_webhook = nullptr;
};

} // namespace tandivo::settings
