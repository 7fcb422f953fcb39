#include "features/cash/cash_reminder_screen.h"

#include "features/cash/owner_gate.h"

#include "core/async.h"
#include "core/clock.h"
#include "core/outcome.h"
#include "platform/notifications/notification_schedule.h"
#include "services/cash/cash_notify.h"
#include "services/cash/cash_reminder_arming.h"
#include "services/cash/cash_service.h"
#include "services/scope/app_scope.h"
#include "shared/app_bar.h"
#include "shared/empty_state.h"
#include "shared/icons.h"
#include "shared/pickers/time_picker.h"
#include "shared/snack_bar.h"
#include "shared/spinner.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/labels.h"
#include "shared/ui/notice.h"
#include "shared/ui/settings_rows.h"
#include "shared/ui/theme.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo::cash {

namespace {

QCoro::Task<ReminderSettings> readReminder(CashService &cash)
{
    const json::bj::value answer = co_await cash.reminder();
    co_return ReminderSettings::fromJson(answer);
}

QCoro::Task<> sendReminder(CashService &cash, ReminderSettings settings, QDateTime now)
{
    // The offset at the reminder's own time: a save before summer time
    // begins or ends would otherwise send the e-mail an hour off.
    json::bj::object body = settings.toBody(settings.utcOffsetMinutesAtNext(now));
    co_await cash.saveReminder(std::move(body));
}

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QWidget *switchWithLine(QCheckBox *box, const QString &line, QWidget *parent, const QString &lineName)
{
    auto *holder = new QWidget(parent);
    auto *c = new QVBoxLayout(holder);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(2);
    box->setParent(holder);
    c->addWidget(box);
    c->addWidget(ui::wrappedLabel(line, ui::TextRole::helper, holder, lineName));
    return holder;
}

platform::NotificationSchedule &notices(AppScope &scope)
{
    return scope.shared<platform::NotificationSchedule>();
}

} // namespace

CashReminderScreen::CashReminderScreen(AppScope &scope, QWidget *parent) : QWidget(parent), m_scope(scope)
{
    setObjectName(QStringLiteral("cashReminderScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new AppBar(tr("Daily reminder"), this);
    bar->addBackButton();
    layout->addWidget(bar);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages, 1);
    if (!admitOwner(scope, m_pages))
        return;
    m_spinner = new QWidget(m_pages);
    m_spinner->setObjectName(QStringLiteral("reminderLoading"));
    (new QVBoxLayout(m_spinner))->addWidget(new Spinner(40, m_spinner), 0, Qt::AlignCenter);
    m_pages->addWidget(m_spinner);

    m_form = new QWidget(m_pages);
    m_form->setObjectName(QStringLiteral("reminderForm"));
    m_form->setMaximumWidth(640);
    auto *column = new QVBoxLayout(m_form);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(10);

    m_enabled = ui::switchRow(tr("Remind me to record the day's cash"), QStringLiteral("reminderOn"));
    column->addWidget(switchWithLine(m_enabled, tr("A notification from the app each evening"), m_form,
                                     QStringLiteral("reminderOnLine")));
    m_whileOpen = ui::wrappedLabel(tr("Shown only while Tandivo is open on this computer"),
                                   ui::TextRole::note, m_form, QStringLiteral("whileOpenNote"));
    m_whileOpen->hide();
    column->addWidget(m_whileOpen);
    column->addWidget(divider(m_form));

    m_timeRow = new QWidget(m_form);
    m_timeRow->setObjectName(QStringLiteral("timeRow"));
    auto *timeLine = new QHBoxLayout(m_timeRow);
    timeLine->setContentsMargins(0, 0, 0, 0);
    auto *clockIcon = new QLabel(m_timeRow);
    clockIcon->setPixmap(icons::icon(Glyph::schedule, 22, ui::color(ui::ColorRole::mutedText)).pixmap(22, 22));
    timeLine->addWidget(clockIcon);
    auto *timeText = new QVBoxLayout;
    timeText->addWidget(ui::label(tr("Time"), ui::TextRole::body, m_timeRow));
    m_time = ui::label(QString(), ui::TextRole::helper, m_timeRow, QStringLiteral("reminderTime"));
    timeText->addWidget(m_time);
    timeLine->addLayout(timeText, 1);
    auto *edit = new QToolButton(m_timeRow);
    edit->setObjectName(QStringLiteral("editTime"));
    edit->setToolTip(tr("Change the time"));
    edit->setIcon(icons::icon(Glyph::edit, 20, ui::color(ui::ColorRole::primary)));
    edit->setAutoRaise(true);
    connect(edit, &QToolButton::clicked, this, [this] { startDetached(pickTime()); });
    timeLine->addWidget(edit);
    column->addWidget(m_timeRow);
    column->addWidget(divider(m_form));

    m_skip = ui::switchRow(tr("Skip if I've already recorded today"), QStringLiteral("skipIfEntered"));
    column->addWidget(switchWithLine(m_skip, tr("No nudge on days the book is already written up"), m_form,
                                     QStringLiteral("skipLine")));
    m_email = ui::switchRow(tr("Also send me an email"), QStringLiteral("viaEmail"));
    column->addWidget(switchWithLine(
        m_email, tr("Useful if the app isn't open in the evening. Needs an email sender configured."), m_form,
        QStringLiteral("emailLine")));

    m_note = new ui::Notice(ui::Tone::warning, QStringLiteral("deviceNote"), m_form);
    m_note->setGlyph(Glyph::warningAmber);
    m_note->hide();
    column->addWidget(m_note);
    m_errorLabel = ui::wrappedLabel(QString(), ui::TextRole::error, m_form, QStringLiteral("reminderError"));
    m_errorLabel->setTextFormat(Qt::PlainText);
    column->addWidget(m_errorLabel);
    m_retry = ui::button(ui::ButtonRole::text, QStringLiteral("retryReminder"), tr("Retry"), m_form, Glyph::refresh);
    connect(m_retry, &QPushButton::clicked, this, [this] { startDetached(load()); });
    column->addWidget(m_retry, 0, Qt::AlignLeft);

    m_save = new ui::BusyButton(QStringLiteral("saveReminder"), tr("Save"), m_form);
    m_save->setIcon(icons::icon(Glyph::save, 18, ui::contentColor(ui::ButtonRole::filled)));
    connect(m_save, &QPushButton::clicked, this, [this] { startDetached(save()); });
    column->addWidget(m_save);
    QPushButton *now = ui::button(ui::ButtonRole::outlined, QStringLiteral("showOneNow"), tr("Show me one now"),
                                  m_form, Glyph::notifications);
    connect(now, &QPushButton::clicked, this, [this] { startDetached(test()); });
    column->addWidget(now);
    column->addWidget(ui::wrappedLabel(tr("On phone and desktop the reminder comes from the device, so it "
                                          "arrives whether or not the app is open. In a web browser it can "
                                          "only appear while a tab is open — the Cash Tracker screen also "
                                          "shows a reminder when the day hasn't been written up."),
                                       ui::TextRole::caption, m_form, QStringLiteral("deliveryNote")));
    column->addStretch(1);

    auto *holder = new QWidget(m_pages);
    auto *centre = new QHBoxLayout(holder);
    centre->addWidget(m_form, 1, Qt::AlignHCenter);
    m_pages->addWidget(holder);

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

void CashReminderScreen::showForm()
{
    m_enabled->setChecked(m_settings.enabled);
    m_skip->setChecked(m_settings.skipIfEntered);
    m_email->setChecked(m_settings.viaEmail);
    m_time->setText(timeText());
    m_timeRow->setEnabled(m_settings.enabled);
    m_skip->setEnabled(m_settings.enabled);
    m_email->setEnabled(m_settings.enabled);
    m_whileOpen->setVisible(m_onlyWhileOpen);
    m_note->setVisible(m_deviceNote.has_value());
    m_note->setText(m_deviceNote.value_or(QString()));
    ui::showText(m_errorLabel, m_error);
    m_retry->setVisible(!m_loaded && m_error.has_value());
    m_save->setBusy(m_saving);
    // Saved only once loaded: defaults saved over settings not read would
    // switch the e-mail off and move the time.
    m_save->setEnabled(m_loaded && !m_saving);
}

QCoro::Task<> CashReminderScreen::load()
{
    if (!m_form)
        co_return;
    m_pages->setCurrentIndex(m_pages->indexOf(m_spinner));
    m_error.reset();
    QPointer<CashReminderScreen> self(this);
    CashService cash(m_scope.api(), m_scope.syncEngine());
    QCoro::Task<ReminderSettings> reading = readReminder(cash);
    Outcome<ReminderSettings> read = co_await outcomeOf(std::move(reading));
    if (!self)
        co_return;
    m_pages->setCurrentIndex(m_pages->count() - 1);
    if (!read) {
        m_error = errorText(read.error);
        showForm();
        co_return;
    }
    m_settings = *read.value;
    m_loaded = true;
    showForm();
    co_await applyToDevice(m_settings);
}

// A Linux desktop asks no permission and has no per-app switch: the one way
// a notification cannot be shown is that no notification service answers.
QString CashReminderScreen::noServiceNote()
{
    return tr("No notification service answers on this desktop, so the reminder cannot appear here.");
}

QCoro::Task<> CashReminderScreen::applyToDevice(ReminderSettings settings)
{
    QPointer<CashReminderScreen> self(this);
    const bool armed = co_await applyCashReminder(m_scope, settings);
    if (!self)
        co_return;
    if (!armed) {
        m_deviceNote = noServiceNote();
        showForm();
    }
    const bool kept = co_await notices(m_scope).keptWhileClosed(cashReminderId);
    if (!self)
        co_return;
    m_onlyWhileOpen = !kept;
    showForm();
}

QCoro::Task<> CashReminderScreen::save()
{
    if (!m_loaded || m_saving)
        co_return;
    m_saving = true;
    m_error.reset();
    m_deviceNote.reset();
    showForm();
    QPointer<CashReminderScreen> self(this);
    const ReminderSettings settings = m_settings;
    if (settings.enabled) {
        CashNotify notify(notices(m_scope), m_scope.clock());
        const bool allowed = co_await notify.requestCashNotificationPermission();
        if (!self)
            co_return;
        if (!allowed) {
            m_deviceNote = noServiceNote();
            showForm();
        }
    }
    CashService cash(m_scope.api(), m_scope.syncEngine());
    QCoro::Task<> saving = sendReminder(cash, settings, m_scope.clock().now());
    const Outcome<void> saved = co_await outcomeOf(std::move(saving));
    if (!self)
        co_return;
    if (!saved) {
        m_saving = false;
        m_error = errorText(saved.error);
        showForm();
        co_return;
    }
    co_await applyToDevice(settings);
    if (!self)
        co_return;
    m_saving = false;
    showForm();
    SnackBar::show(this, settings.enabled ? tr("Reminder set for %1.").arg(timeText()) : tr("Reminder switched off."));
}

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

QCoro::Task<> CashReminderScreen::pickTime()
{
    QPointer<CashReminderScreen> self(this);
    const std::optional<QTime> picked =
        co_await tandivo::pickTime(this, tr("Time"), QTime(m_settings.hour, m_settings.minute));
    if (!self || !picked)
        co_return;
    m_settings.hour = picked->hour();
    m_settings.minute = picked->minute();
    showForm();
}

} // namespace tandivo::cash
