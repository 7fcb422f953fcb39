/*
 * Edits when and how the day's summary is sent, and can send today's at once. m_settings holds
 * what the form shows and m_saved what was last read or written; the difference between them is
 * what the leave question goes by. Widgets write their changes into m_settings, and showForm()
 * copies it back to the widgets and works out what is enabled and visible. Loading and saving run
 * through the steps of the base page, with this class supplying the reading, the writing, the
 * permission request and the arming of the device's notification.
 */
#include "features/reports/summary/summary_settings_screen.h"

#include "core/async.h"
#include "core/clock.h"
#include "core/time_of_day.h"
#include "platform/notifications/notification_schedule.h"
#include "services/reports/summary_arming.h"
#include "services/reports/summary_notify.h"
#include "services/reports/summary_service.h"
#include "services/scope/app_scope.h"
#include "shared/empty_state.h"
#include "shared/icons.h"
#include "shared/navigation/navigator.h"
#include "shared/snack_bar.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/divider.h"
#include "shared/ui/form.h"
#include "shared/ui/guarded.h"
#include "shared/ui/kept_notice.h"
#include "shared/ui/labels.h"
#include "shared/ui/leave_guard.h"
#include "shared/ui/roles.h"
#include "shared/ui/settings_rows.h"
#include "shared/ui/theme.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <chrono>

namespace tandivo::reports {

namespace {

// A captioned text field, shown under its switch while that is on.
QWidget *textField(const QString &caption, const QString &hint, const QString &name, QLineEdit *&field,
                   QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *c = new QVBoxLayout(holder);
    c->setContentsMargins(28, 0, 0, 4);
    c->setSpacing(2);
    QLabel *label = ui::label(caption, ui::TextRole::label, holder);
    c->addWidget(label);
    // The caller's pointer is set to the new field, while the holder is returned so that caption
    // and field can be hidden together.
    field = new QLineEdit(holder);
    field->setObjectName(name);
    field->setPlaceholderText(hint);
    field->setAccessibleName(caption);
    label->setBuddy(field);
    c->addWidget(field);
    return holder;
}

QCoro::Task<SummarySettings> readSummarySettings(AppScope &scope)
{
    // The service lives in this coroutine until the answer is in. Returning its task without
    // awaiting it would destroy the service first.
    DailySummaryService summary(scope.api());
    co_return co_await summary.settings();
}

QCoro::Task<> writeSettings(AppScope &scope, SummarySettings settings)
{
    DailySummaryService summary(scope.api());
    // Worked out anew at each save from the clock's present time, and sent along with the
    // settings.
    const int offset = settings.utcOffsetMinutesAtNext(scope.clock().now());
    co_await summary.saveSettings(settings, offset);
}

QCoro::Task<bool> askPermission(AppScope &scope)
{
    SummaryNotify notify(scope.shared<platform::NotificationSchedule>(), scope.clock());
    co_return co_await notify.requestDailySummaryPermission();
}

} // namespace

// Builds the whole form before connecting it, and connects it before the first showForm() and
// load(). showForm() touches the switches, both contact fields, their lines and the send button,
// so all of them must exist by then.
DailySummarySettingsScreen::DailySummarySettingsScreen(AppScope &scope, QWidget *parent)
    : DailyNoticePage(
          scope, QStringLiteral("summarySettingsScreen"), tr("Close-of-business summary"),
          QObject::tr(
              "No notification service answers on this desktop, so the notification cannot appear here."),
          QStringLiteral("summarySettingsLoading"), parent)
{
    auto *scroll = new QScrollArea(pages());
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *holder = new QWidget(scroll);
    auto *centre = new QHBoxLayout(holder);
    auto *form = new QWidget(holder);
    QVBoxLayout *column = formColumn(form, QStringLiteral("summarySettingsForm"));
    form->setMinimumWidth(480);
    centre->addWidget(form, 1, Qt::AlignHCenter);

    m_enabled = ui::switchRow(tr("Send me the day's summary"), QStringLiteral("summaryOn"));
    addSwitch(column, m_enabled, tr("Sales, best sellers and what needs restocking"),
              QStringLiteral("summaryOnLine"), form);
    column->addWidget(ui::divider(form));

    addTimeRow(
        column, form,
        {QStringLiteral("closingTimeRow"), QStringLiteral("closingTime"), QStringLiteral("editClosingTime")},
        tr("Closing time"), tr("Change the closing time"), m_settings.hour, m_settings.minute);
    column->addWidget(ui::divider(form));

    QLabel *how = ui::label(tr("How to send it"), ui::TextRole::body, form);
    ui::setEmphasis(how, true);
    column->addWidget(how);
    m_viaApp = ui::switchRow(tr("A notification on this device"), QStringLiteral("viaApp"));
    addSwitch(column, m_viaApp, QString(), QStringLiteral("viaAppLine"), form);
    addWhileOpenNote(column, form);
    m_viaWhatsapp = ui::switchRow(tr("WhatsApp"), QStringLiteral("viaWhatsapp"));
    // The single space only holds the place: showForm() writes the real line, and typing in the
    // field below updates it. The email line works the same way.
    m_whatsappLine =
        addSwitch(column, m_viaWhatsapp, QStringLiteral(" "), QStringLiteral("whatsappLine"), form);
    m_whatsappField = textField(tr("WhatsApp number (optional)"), QStringLiteral("233241234567"),
                                QStringLiteral("whatsappNumber"), m_whatsapp, form);
    column->addWidget(m_whatsappField);
    m_viaEmail = ui::switchRow(tr("Email"), QStringLiteral("viaEmail"));
    m_emailLine = addSwitch(column, m_viaEmail, QStringLiteral(" "), QStringLiteral("emailLine"), form);
    m_emailField =
        textField(tr("Email (optional)"), QString(), QStringLiteral("emailAddress"), m_email, form);
    column->addWidget(m_emailField);
    column->addWidget(ui::divider(form));
    m_skip = ui::switchRow(tr("Skip days with no sales"), QStringLiteral("skipNoSales"));
    addSwitch(column, m_skip, tr("A closed Sunday is not news"), QStringLiteral("skipNoSalesLine"), form);

    addFoot(column, form,
            {QStringLiteral("summarySettingsError"), QStringLiteral("retrySummarySettings"),
             QStringLiteral("saveSummarySettings")});
    saveButton()->setDefault(true);
    m_send = new ui::BusyButton(QStringLiteral("sendSummaryNow"), tr("Send today's summary now"), form,
                                ui::ButtonRole::outlined);
    m_send->setIcon(icons::icon(Glyph::send, 18, ui::contentColor(ui::ButtonRole::outlined)));
    connect(m_send, &QPushButton::clicked, this, [this] { startDetached(sendNow()); });
    column->addWidget(m_send);
    column->addStretch(1);
    scroll->setWidget(holder);
    addContentPage(scroll);

    // Ties a switch to one flag of m_settings. The flag is written before showForm() runs, because
    // showForm() sets the switches from m_settings and would otherwise undo the click.
    const auto follow = [this](QCheckBox *box, bool SummarySettings::*flag) {
        connect(box, &QCheckBox::toggled, this, [this, flag](bool on) {
            m_settings.*flag = on;
            showForm();
        });
    };
    follow(m_enabled, &SummarySettings::enabled);
    follow(m_viaApp, &SummarySettings::viaApp);
    follow(m_viaWhatsapp, &SummarySettings::viaWhatsapp);
    follow(m_viaEmail, &SummarySettings::viaEmail);
    follow(m_skip, &SummarySettings::skipIfNoSales);
    // Only the line above the field depends on the text, so typing updates that line and skips the
    // full showForm(). The text is kept as typed; the places that compare or show it trim it.
    connect(m_whatsapp, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_settings.whatsapp = t;
        m_whatsappLine->setText(whatsappLine());
    });
    connect(m_email, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_settings.email = t;
        m_emailLine->setText(emailLine());
    });
    connect(m_whatsapp, &QLineEdit::returnPressed, this, [this] { startDetached(save()); });
    connect(m_email, &QLineEdit::returnPressed, this, [this] { startDetached(save()); });

    // Leaving changed settings asks; a save under way does not.
    new ui::LeaveGuard(
        this, [this] { return isChanged() && !saving(); },
        [this]() -> QCoro::Task<bool> {
            ui::Question question = ui::Form::leaveQuestion();
            co_return co_await ui::confirm(this, std::move(question));
        });

    // Shows the starting values of m_settings at once; load() calls showForm() again when the
    // stored ones arrive.
    showForm();
    startDetached(load());
    ui::tellKeptOnClose(this, m_sendKey);
}

SummarySettings DailySummarySettingsScreen::current() const
{
    return m_settings;
}

bool DailySummarySettingsScreen::isChanged() const
{
    const SummarySettings &a = m_settings;
    const SummarySettings &b = m_saved;
    // False until the settings have loaded, so starting values never count as edits. Contacts are
    // compared trimmed: a space added after an address is no change. The fallback contacts are
    // left out, as the form only displays them.
    return loaded() && (a.enabled != b.enabled || a.hour != b.hour || a.minute != b.minute ||
                        a.viaApp != b.viaApp || a.viaEmail != b.viaEmail || a.viaWhatsapp != b.viaWhatsapp ||
                        a.skipIfNoSales != b.skipIfNoSales || a.email.trimmed() != b.email.trimmed() ||
                        a.whatsapp.trimmed() != b.whatsapp.trimmed());
}

QString DailySummarySettingsScreen::timeText() const
{
    return timeOfDayText(QTime(m_settings.hour, m_settings.minute));
}

QString DailySummarySettingsScreen::whatsappLine() const
{
    // A typed number wins, then the fallback, then a hint at what has to be set up. Text of spaces
    // only trims to nothing, so it counts as not typed.
    const QString typed = m_settings.whatsapp.trimmed();
    if (!typed.isEmpty())
        return tr("To %1").arg(typed);
    if (!m_settings.fallbackPhone.isEmpty())
        return tr("To %1 unless you set another number").arg(m_settings.fallbackPhone);
    return tr("Needs WhatsApp set up under Settings \u2192 Messaging");
}

QString DailySummarySettingsScreen::emailLine() const
{
    // Chosen in the same order as whatsappLine(): typed address, fallback, hint.
    const QString typed = m_settings.email.trimmed();
    if (!typed.isEmpty())
        return tr("To %1").arg(typed);
    if (!m_settings.fallbackEmail.isEmpty())
        return tr("To %1 unless you set another address").arg(m_settings.fallbackEmail);
    return tr("Needs an email sender configured");
}

void DailySummarySettingsScreen::showForm()
{
    const bool on = m_settings.enabled;
    // setChecked() emits toggled when the state changes, and the handler calls showForm() again.
    // Blocking the five switches keeps this method from re-entering itself halfway through; the
    // blockers let go when it returns.
    const QSignalBlocker blockers[] = {QSignalBlocker(m_enabled), QSignalBlocker(m_viaApp),
                                       QSignalBlocker(m_viaWhatsapp), QSignalBlocker(m_viaEmail),
                                       QSignalBlocker(m_skip)};
    m_enabled->setChecked(on);
    m_viaApp->setChecked(m_settings.viaApp);
    m_viaWhatsapp->setChecked(m_settings.viaWhatsapp);
    m_viaEmail->setChecked(m_settings.viaEmail);
    m_skip->setChecked(m_settings.skipIfNoSales);
    // setText() moves the cursor to the end and clears the undo history, so it is called only when
    // the text really differs. The fields are not blocked: textChanged then writes the same text
    // back into m_settings.
    if (m_whatsapp->text() != m_settings.whatsapp)
        m_whatsapp->setText(m_settings.whatsapp);
    if (m_email->text() != m_settings.email)
        m_email->setText(m_settings.email);
    // Turning the summary off greys these out but leaves their values in m_settings, so turning it
    // on again brings the earlier choices back.
    for (QWidget *w :
         {static_cast<QWidget *>(m_viaApp), static_cast<QWidget *>(m_viaWhatsapp),
          static_cast<QWidget *>(m_viaEmail), static_cast<QWidget *>(m_skip), m_whatsappField, m_emailField})
        w->setEnabled(on);
    // Visibility follows the field's own switch and not the main one: with the summary off and
    // email on, the address stays visible but cannot be edited.
    m_whatsappField->setVisible(m_settings.viaWhatsapp);
    m_emailField->setVisible(m_settings.viaEmail);
    m_whatsappLine->setText(whatsappLine());
    m_emailLine->setText(emailLine());
    showState(on, timeText());
    // Taken from m_sending on every call, so a switch toggled during a send does not free the
    // button early.
    m_send->setBusy(m_sending);
    m_send->setEnabled(!m_sending);
}

QCoro::Task<> DailySummarySettingsScreen::load()
{
    // An empty result ends the load with m_settings and m_saved as they were, and nothing is
    // armed.
    std::optional<SummarySettings> read = co_await readSettings(readSummarySettings(m_scope));
    if (!read)
        co_return;
    m_settings = *read;
    // Both copies start equal, so isChanged() is false straight after a load.
    m_saved = m_settings;
    showForm();
    // The settings just read are applied on this device too, so opening the screen brings its
    // notification into line with them without a save.
    co_await armHere(applyDailySummary(m_scope, m_settings), dailySummaryId);
}

QCoro::Task<> DailySummarySettingsScreen::save()
{
    // One copy serves the writing, the arming and m_saved. The steps run across waits, and reading
    // m_settings in each could mix values from before and after an edit.
    const SummarySettings settings = m_settings;
    SaveSteps steps;
    // Permission is asked for only when the settings notify on this device; otherwise the step
    // stays unset.
    if (settings.notifiesHere())
        steps.permission = [this] { return askPermission(m_scope); };
    steps.write = [this, settings] { return writeSettings(m_scope, settings); };
    steps.arm = [this, settings] { return applyDailySummary(m_scope, settings); };
    steps.id = dailySummaryId;
    // When the save does not go through, m_saved stays as it was and the edits still count as
    // unsaved.
    if (!co_await saveSettings(std::move(steps)))
        co_return;
    // Set from the copy and not from m_settings: if 18:00 was saved and the hour became 19
    // meanwhile, isChanged() still reports the difference.
    m_saved = settings;
    SnackBar::show(this,
                   settings.enabled
                       ? tr("Summary set for %1.").arg(timeOfDayText(QTime(settings.hour, settings.minute)))
                       : tr("Summary switched off."));
}

QCoro::Task<> DailySummarySettingsScreen::sendNow()
{
    // A second call during a send does nothing. The flag is set before the first wait, so two
    // calls cannot both get past this test.
    if (m_sending)
        co_return;
    m_sending = true;
    showForm();
    QPointer<DailySummarySettingsScreen> self(this);
    DailySummaryService summary(m_scope.api(), m_scope.syncEngine());
    // The day is the local one: at 23:30 UTC, a device one hour ahead is already at 00:30 and
    // sends for the next date.
    const QDate today = m_scope.clock().now().toLocalTime().date();
    QCoro::Task<SummarySent> sending = summary.sendNow(today, m_sendKey);
    // On failure the button must be freed here, because the code after the wait returns early
    // without a result.
    auto onFailure = ui::OnFailure::handle([this](const ui::Failure &f) {
        m_sending = false;
        showForm();
        SnackBar::show(this, f.message);
    });
    const std::optional<SummarySent> sent =
        co_await ui::guarded(this, std::move(sending), std::move(onFailure));
    // Nothing more to do without an answer; after a failure the handler has already freed the
    // button and shown the message.
    if (!sent)
        co_return;
    m_sending = false;
    showForm();
    // The message names the ways the answer reports: both give "Sent by email and WhatsApp.", one
    // gives just its name. An answer with neither is not a failure, but the user is told that
    // nothing went out and what to check.
    QStringList ways;
    if (sent->email)
        ways << tr("email");
    if (sent->whatsapp)
        ways << tr("WhatsApp");
    const QString text = ways.isEmpty() ? tr("Nothing could be sent. Check the email sender and WhatsApp are "
                                             "set up, and that a contact is "
                                             "filled in.")
                                        : tr("Sent by %1.").arg(ways.join(tr(" and ")));
    SnackBar::show(this, text, SnackBar::defaultBackground, std::chrono::milliseconds(5000));
}

} // namespace tandivo::reports
