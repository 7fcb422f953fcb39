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

#include <QCoro/QCoroTask>

#include <QWidget>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace tandivo {
class AppScope;
namespace ui {
class BusyButton;
class Notice;
} // namespace ui
} // namespace tandivo

namespace tandivo::reports {

class DailySummarySettingsScreen : public QWidget
{
    Q_OBJECT
public:
    explicit DailySummarySettingsScreen(AppScope &scope, QWidget *parent = nullptr);

    QCoro::Task<> load();
    QCoro::Task<> save();
    QCoro::Task<> sendNow();
    // The settings as the form holds them now.
    SummarySettings current() const;
    bool isChanged() const;

private:
    QCoro::Task<> applyToDevice(SummarySettings settings);
    QCoro::Task<> pickClosingTime();
    void showForm();
    QString timeText() const;
    QString whatsappLine() const;
    QString emailLine() const;

    AppScope &m_scope;
    SummarySettings m_settings;
    SummarySettings m_saved;
    bool m_loaded = false;
    bool m_saving = false;
    bool m_sending = false;
    std::optional<QString> m_error;
    std::optional<QString> m_deviceNote;
    bool m_onlyWhileOpen = false;
    ActionKey m_sendKey;

    QStackedWidget *m_pages;
    QWidget *m_spinner;
    QCheckBox *m_enabled;
    QWidget *m_timeRow;
    QLabel *m_time;
    QCheckBox *m_viaApp;
    QLabel *m_whileOpen;
    QCheckBox *m_viaWhatsapp;
    QLabel *m_whatsappLine;
    QWidget *m_whatsappField;
    QLineEdit *m_whatsapp;
    QCheckBox *m_viaEmail;
    QLabel *m_emailLine;
    QWidget *m_emailField;
    QLineEdit *m_email;
    QCheckBox *m_skip;
    ui::Notice *m_note;
    QLabel *m_errorLabel;
    QPushButton *m_retry;
    ui::BusyButton *m_save;
    ui::BusyButton *m_send;
};

} // namespace tandivo::reports
