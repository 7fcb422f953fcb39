/*
 * Lets the owner edit the daily cash reminder and keeps three things in step: the form, the
 * settings held by the service and the reminder armed on this device. The form writes straight
 * into m_settings, and showForm draws it back from there. Loading replaces m_settings, redraws and
 * arms; saving hands permission, write and arm steps to the base page, which runs them. The
 * helpers at the top build short-lived service objects from the scope, so the screen holds none
 * itself.
 */
#include "features/cash/cash_reminder_screen.h"

#include "features/cash/owner_gate.h"

#include "core/async.h"
#include "core/clock.h"
#include "platform/notifications/notification_schedule.h"
#include "services/cash/cash_notify.h"
#include "services/cash/cash_reminder_arming.h"
#include "services/cash/cash_service.h"
#include "services/scope/app_scope.h"
#include "shared/icons.h"
#include "shared/snack_bar.h"
#include "shared/ui/buttons.h"
#include "shared/ui/divider.h"
#include "shared/ui/labels.h"
#include "shared/ui/settings_rows.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tandivo::cash {

namespace {

QCoro::Task<ReminderSettings> readReminder(AppScope &scope)
{
    CashService cash(scope.api(), scope.syncEngine());
    const json::bj::value answer = co_await cash.reminder();
    co_return ReminderSettings::fromJson(answer);
}

// The settings come by value, so the coroutine has its own copy while the save is awaited. The
// scope is only a reference and must outlive the call.
QCoro::Task<> sendReminder(AppScope &scope, ReminderSettings settings)
{
    CashService cash(scope.api(), scope.syncEngine());
    // The offset at the reminder's own time: a save before summer time
    // begins or ends would otherwise send the e-mail an hour off.
    json::bj::object body = settings.toBody(settings.utcOffsetMinutesAtNext(scope.clock().now()));
    co_await cash.saveReminder(std::move(body));
}

// Asking for permission and showing a test notice both go through the schedule the scope shares,
// so neither sets up one of its own.
platform::NotificationSchedule &notices(AppScope &scope)
{
    return scope.shared<platform::NotificationSchedule>();
}

QCoro::Task<bool> askPermission(AppScope &scope)
{
    CashNotify notify(notices(scope), scope.clock());
    co_return co_await notify.requestCashNotificationPermission();
}

} // namespace

CashReminderScreen::CashReminderScreen(AppScope &scope, QWidget *parent)
    : DailyNoticePage(
          scope, QStringLiteral("cashReminderScreen"), tr("Daily reminder"),
          tr("No notification service answers on this desktop, so the reminder cannot appear here."),
          QStringLiteral("reminderLoading"), parent)
{
    // For anyone not admitted the constructor ends here, with m_form and the switches still null.
    // That is why load tests m_form before doing anything.
    if (!admitOwner(scope, pages()))
        return;

    m_form = new QWidget(pages());
    QVBoxLayout *column = formColumn(m_form, QStringLiteral("reminderForm"));

    m_enabled = ui::switchRow(tr("Remind me to record the day's cash"), QStringLiteral("reminderOn"));
    addSwitch(column, m_enabled, tr("A notification from the app each evening"),
              QStringLiteral("reminderOnLine"), m_form);
    addWhileOpenNote(column, m_form);
    column->addWidget(ui::divider(m_form));
    addTimeRow(column, m_form,
               {QStringLiteral("timeRow"), QStringLiteral("reminderTime"), QStringLiteral("editTime")},
               tr("Time"), tr("Change the time"), m_settings.hour, m_settings.minute);
    column->addWidget(ui::divider(m_form));

    m_skip = ui::switchRow(tr("Skip if I've already recorded today"), QStringLiteral("skipIfEntered"));
    addSwitch(column, m_skip, tr("No nudge on days the book is already written up"),
              QStringLiteral("skipLine"), m_form);
    m_email = ui::switchRow(tr("Also send me an email"), QStringLiteral("viaEmail"));
    addSwitch(column, m_email,
              tr("Useful if the app isn't open in the evening. Needs an email sender configured."),
              QStringLiteral("emailLine"), m_form);

    addFoot(
        column, m_form,
        {QStringLiteral("reminderError"), QStringLiteral("retryReminder"), QStringLiteral("saveReminder")});
    QPushButton *now = ui::button(ui::ButtonRole::outlined, QStringLiteral("showOneNow"),
                                  tr("Show me one now"), m_form, Glyph::notifications);
    connect(now, &QPushButton::clicked, this, [this] { startDetached(test()); });
    column->addWidget(now);
    column->addWidget(ui::wrappedLabel(tr("On phone and desktop the reminder comes from the device, so it "
                                          "arrives whether or not the app is open. In a web browser it can "
                                          "only appear while a tab is open — the Cash Tracker screen also "
                                          "shows a reminder when the day hasn't been written up."),
                                       ui::TextRole::caption, m_form, QStringLiteral("deliveryNote")));
    column->addStretch(1);

    // The layout takes the form over from the page stack into this holder. Aligned to the centre,
    // the form keeps its own width instead of being stretched across a wide window.
    auto *holder = new QWidget(pages());
    auto *centre = new QHBoxLayout(holder);
    centre->addWidget(m_form, 1, Qt::AlignHCenter);
    addContentPage(holder);

    // Only this switch redraws the form, because the two options below it and the state line
    // depend on it. The value is stored first, as showForm reads it back from m_settings.
    connect(m_enabled, &QCheckBox::toggled, this, [this](bool on) {
        m_settings.enabled = on;
        showForm();
    });
    connect(m_skip, &QCheckBox::toggled, this, [this](bool on) { m_settings.skipIfEntered = on; });
    connect(m_email, &QCheckBox::toggled, this, [this](bool on) { m_settings.viaEmail = on; });
    showForm();
    startDetached(load());
}

QString CashReminderScreen::timeText() const
{
    return reminderTimeText(m_settings.hour, m_settings.minute);
}

// Setting a box here can fire its toggled handler, which for m_enabled calls this method again. It
// ends there: if loaded settings turn the box from off to on, the handler stores the same "on",
// and the nested setChecked changes nothing and so emits nothing. Skip and e-mail keep their
// values while the reminder is off; they are only greyed out.
void CashReminderScreen::showForm()
{
    m_enabled->setChecked(m_settings.enabled);
    m_skip->setChecked(m_settings.skipIfEntered);
    m_email->setChecked(m_settings.viaEmail);
    m_skip->setEnabled(m_settings.enabled);
    m_email->setEnabled(m_settings.enabled);
    showState(m_settings.enabled, timeText());
}

QCoro::Task<> CashReminderScreen::load()
{
    if (!m_form)
        co_return;
    std::optional<ReminderSettings> read = co_await readSettings(readReminder(m_scope));
    // Without a result both the settings on screen and the reminder armed on this device stay as
    // they were.
    if (!read)
        co_return;
    m_settings = *read;
    showForm();
    co_await armHere(applyCashReminder(m_scope, m_settings), cashReminderId);
}

QCoro::Task<> CashReminderScreen::save()
{
    // Writing and arming both use this one copy, so a switch flipped while the save is under way
    // cannot make the device's reminder differ from what was sent.
    const ReminderSettings settings = m_settings;
    SaveSteps steps;
    // Switching the reminder off shows nothing, so it must not depend on permission; the step is
    // then left unset.
    if (settings.enabled)
        steps.permission = [this] { return askPermission(m_scope); };
    steps.write = [this, settings] { return sendReminder(m_scope, settings); };
    steps.arm = [this, settings] { return applyCashReminder(m_scope, settings); };
    steps.id = cashReminderId;
    if (!co_await saveSettings(std::move(steps)))
        co_return;
    SnackBar::show(this, settings.enabled ? tr("Reminder set for %1.").arg(timeText())
                                          : tr("Reminder switched off."));
}

// Works apart from the settings: it neither reads nor saves them, so a notice can be tried with
// the reminder off. The screen may be closed during either wait, so self is tested before each
// message, while the notifier lives in the coroutine and needs no screen.
QCoro::Task<> CashReminderScreen::test()
{
    QPointer<CashReminderScreen> self(this);
    CashNotify notify(notices(m_scope), m_scope.clock());
    if (!co_await notify.requestCashNotificationPermission()) {
        if (self)
            SnackBar::show(this, tr("No notification service answers on this desktop."));
        co_return;
    }
    const bool shown = co_await notify.showCashReminderNow();
    if (self)
        SnackBar::show(this, shown ? tr("Sent — check your notifications.")
                                   : tr("Couldn't show a notification on this device."));
}

} // namespace tandivo::cash
