#pragma once

// The "Payments" tab of the settings screen: which gateway takes "Pay
// online" and payment links (Hubtel or ExpressPay), and each gateway's
// credentials and options. Made anew each time its tab is chosen; it loads
// then, and again after each save. Nothing can be saved before the
// configuration was read: a save over a failed load would put empty fields
// and a default gateway over the real configuration.
//
// The Hubtel client id and secret and the ExpressPay API key are never
// shown; their fields start empty, a value is sent only when typed, and they
// are emptied after a save; their captions say when one is stored.

#include "services/settings/payment_settings_service.h"

#include <QCoro/QCoroTask>

#include <QWidget>

class QLabel;
class QPushButton;

namespace tandivo {
class AppScope;
namespace ui {
class FormField;
class Notice;
class SegmentedControl;
class SettingsPage;
} // namespace ui
} // namespace tandivo

namespace tandivo::settings {

class ServiceSettingsPanel;

class PaymentsManager : public QWidget
{
    Q_OBJECT
public:
    explicit PaymentsManager(AppScope &scope, QWidget *parent = nullptr);

    ui::SettingsPage *page() const;

private:
    void buildGatewayChoice();
    void buildHubtel();
    void buildAdvanced();
    void buildExpresspay();
    ui::FormField *paymentField(const QString &key, const QString &label, bool secret = false);

    QCoro::Task<> load();
    void showSettings(const PaymentSettings &held);
    PaymentEntries entries() const;
    QCoro::Task<> put();
    void afterSave();

    PaymentSettingsService m_service;
    ServiceSettingsPanel *m_panel;
    QString m_provider = QString::fromLatin1(kProviderExpresspay);
    ui::SegmentedControl *m_gateway = nullptr;
    ui::Notice *m_noPublicUrl = nullptr;
    QLabel *m_hubtelBadge = nullptr;
    QLabel *m_expresspayBadge = nullptr;
    ui::FormField *m_merchantAccount = nullptr;
    ui::FormField *m_clientId = nullptr;
    ui::FormField *m_clientSecret = nullptr;
    QWidget *m_callback = nullptr;
    QLabel *m_callbackUrl = nullptr;
    QPushButton *m_advancedToggle = nullptr;
    QWidget *m_advanced = nullptr;
    ui::FormField *m_checkoutUrl = nullptr;
    ui::FormField *m_receiveUrl = nullptr;
    ui::FormField *m_merchantId = nullptr;
    ui::FormField *m_apiKey = nullptr;
    ui::FormField *m_live = nullptr;
};

} // namespace tandivo::settings
