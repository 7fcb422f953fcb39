#pragma once

// "Close-of-business summary": whether the day's summary is sent, its
// closing time, the ways it goes out (a notification here, WhatsApp,
// e-mail) with optional own recipients, and whether days without sales are
// skipped. The settings live on the service and are saved whole, only after
// they were loaded; each load and save arms this device's notification anew
// or takes it back. "Send today's summary now" asks the service to send it
// at once, one send per press. Where the desktop cannot keep the
// notification with Tandivo closed, a note under its switch says so.
//
// Object names: "summarySettingsScreen"; "summarySettingsLoading",
// "summarySettingsForm"; the switches "summaryOn", "viaApp", "viaWhatsapp",
// "viaEmail", "skipNoSales"; "closingTimeRow" with "closingTime" and
// "editClosingTime"; "whatsappLine", "whatsappNumber", "emailLine",
// "emailAddress"; "whileOpenNote", "deviceNote", "summarySettingsError", "retrySummarySettings",
// "saveSummarySettings", "sendSummaryNow".

#include "services/reports/summary_settings.h"
#include "services/sync/action_key.h"
#include "shared/notices/daily_notice_page.h"

#include <QCoro/QCoroTask>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace tandivo::reports {

class DailySummarySettingsScreen : public DailyNoticePage
{
    Q_OBJECT
public:
    explicit DailySummarySettingsScreen(AppScope &scope, QWidget *parent = nullptr);

    QCoro::Task<> load() override;
    QCoro::Task<> save() override;
    QCoro::Task<> sendNow();
    // The settings as the form holds them now.
    SummarySettings current() const;
    bool isChanged() const;

private:
    void showForm() override;
    QString timeText() const;
    QString whatsappLine() const;
    QString emailLine() const;

    SummarySettings m_settings;
    SummarySettings m_saved;
    bool m_sending = false;
    ActionKey m_sendKey;

    QCheckBox *m_enabled;
    QCheckBox *m_viaApp;
    QCheckBox *m_viaWhatsapp;
    QLabel *m_whatsappLine;
    QWidget *m_whatsappField;
    QLineEdit *m_whatsapp;
    QCheckBox *m_viaEmail;
    QLabel *m_emailLine;
    QWidget *m_emailField;
    QLineEdit *m_email;
    QCheckBox *m_skip;
    ui::BusyButton *m_send;
};

} // namespace tandivo::reports
