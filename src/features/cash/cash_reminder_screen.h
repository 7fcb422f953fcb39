#pragma once

// "Daily reminder": whether, and at what time of day, this device reminds
// the owner to write up the day's cash; the settings live on the service
// and are saved whole, only after they were loaded. Every load and save
// arms the reminder of this device anew, or takes it back when off; "Show me
// one now" shows the test notification. Where the desktop cannot keep the
// reminder with Tandivo closed, a note under the switch says so.

#include "services/cash/cash_reminder.h"

#include <QCoro/QCoroTask>

#include <QWidget>

#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace tandivo {
class AppScope;
namespace ui {
class BusyButton;
class Notice;
} // namespace ui
} // namespace tandivo

namespace tandivo::cash {

class CashReminderScreen : public QWidget
{
    Q_OBJECT
public:
    explicit CashReminderScreen(AppScope &scope, QWidget *parent = nullptr);

    QCoro::Task<> load();
    QCoro::Task<> save();
    QCoro::Task<> test();

private:
    static QString noServiceNote();
    QCoro::Task<> applyToDevice(ReminderSettings settings);
    QCoro::Task<> pickTime();
    void showForm();
    QString timeText() const;

    AppScope &m_scope;
    ReminderSettings m_settings;
    bool m_loaded = false;
    bool m_saving = false;
    std::optional<QString> m_error;
    std::optional<QString> m_deviceNote;
    bool m_onlyWhileOpen = false;

    QStackedWidget *m_pages = nullptr;
    QWidget *m_spinner = nullptr;
    QWidget *m_form = nullptr;
    QCheckBox *m_enabled = nullptr;
    QLabel *m_whileOpen = nullptr;
    QWidget *m_timeRow = nullptr;
    QLabel *m_time = nullptr;
    QCheckBox *m_skip = nullptr;
    QCheckBox *m_email = nullptr;
    ui::Notice *m_note = nullptr;
    QLabel *m_errorLabel = nullptr;
    QPushButton *m_retry = nullptr;
    ui::BusyButton *m_save = nullptr;
};

} // namespace tandivo::cash
