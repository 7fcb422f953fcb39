#pragma once

// "Daily reminder": whether, and at what time of day, this device reminds
// the owner to write up the day's cash; the settings live on the service
// and are saved whole, only after they were loaded. Every load and save
// arms the reminder of this device anew, or takes it back when off; "Show me
// one now" shows the test notification. Where the desktop cannot keep the
// reminder with Tandivo closed, a note under the switch says so.

#include "services/cash/cash_reminder.h"
#include "shared/notices/daily_notice_page.h"

class QCheckBox;

namespace tandivo::cash {

class CashReminderScreen : public DailyNoticePage
{
    Q_OBJECT
public:
    explicit CashReminderScreen(AppScope &scope, QWidget *parent = nullptr);

    QCoro::Task<> load() override;
    QCoro::Task<> save() override;
    QCoro::Task<> test();

private:
    void showForm() override;
    QString timeText() const;

    ReminderSettings m_settings;

    QWidget *m_form = nullptr;
    QCheckBox *m_enabled = nullptr;
    QCheckBox *m_skip = nullptr;
    QCheckBox *m_email = nullptr;
};

} // namespace tandivo::cash
