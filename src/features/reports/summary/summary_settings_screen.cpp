#include "features/reports/summary/summary_settings_screen.h"

#include "core/async.h"
#include "core/clock.h"
#include "core/outcome.h"
#include "core/time_of_day.h"
#include "platform/notifications/notification_schedule.h"
#include "services/reports/summary_arming.h"
#include "services/reports/summary_notify.h"
#include "services/reports/summary_service.h"
#include "services/scope/app_scope.h"
#include "shared/app_bar.h"
#include "shared/empty_state.h"
#include "shared/icons.h"
#include "shared/navigation/navigator.h"
#include "shared/pickers/time_picker.h"
#include "shared/snack_bar.h"
#include "shared/spinner.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/form.h"
#include "shared/ui/labels.h"
#include "shared/ui/leave_guard.h"
#include "shared/ui/notice.h"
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
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>

namespace tandivo::reports {

namespace {

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// A switch with its subtitle under it; the subtitle label is returned.
QLabel *addSwitch(QVBoxLayout *column, QCheckBox *box, const QString &line, const QString &lineName,
                  QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *c = new QVBoxLayout(holder);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(2);
    box->setParent(holder);
    c->addWidget(box);
    QLabel *subtitle = ui::wrappedLabel(line, ui::TextRole::helper, holder, lineName);
    subtitle->setVisible(!line.isNull());
    c->addWidget(subtitle);
    column->addWidget(holder);
    return subtitle;
}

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
    field = new QLineEdit(holder);
    field->setObjectName(name);
    field->setPlaceholderText(hint);
    field->setAccessibleName(caption);
    label->setBuddy(field);
    c->addWidget(field);
    return holder;
}

platform::NotificationSchedule &notices(AppScope &scope)
{
    return scope.shared<platform::NotificationSchedule>();
}

QString noServiceNote()
{
    return QObject::tr("No notification service answers on this desktop, so the notification cannot appear here.");
}

} // namespace

DailySummarySettingsScreen::DailySummarySettingsScreen(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope)
{
    setObjectName(QStringLiteral("summarySettingsScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new AppBar(tr("Close-of-business summary"), this);
    bar->addBackButton();
    layout->addWidget(bar);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages, 1);
    m_spinner = new QWidget(m_pages);
    m_spinner->setObjectName(QStringLiteral("summarySettingsLoading"));
    (new QVBoxLayout(m_spinner))->addWidget(new Spinner(40, m_spinner), 0, Qt::AlignCenter);
    m_pages->addWidget(m_spinner);

    auto *scroll = new QScrollArea(m_pages);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *holder = new QWidget(scroll);
    auto *centre = new QHBoxLayout(holder);
    auto *form = new QWidget(holder);
    form->setObjectName(QStringLiteral("summarySettingsForm"));
    form->setMaximumWidth(640);
    form->setMinimumWidth(480);
    centre->addWidget(form, 1, Qt::AlignHCenter);
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(10);

    m_enabled = ui::switchRow(tr("Send me the day's summary"), QStringLiteral("summaryOn"));
    addSwitch(column, m_enabled, tr("Sales, best sellers and what needs restocking"), QStringLiteral("summaryOnLine"),
              form);
    column->addWidget(divider(form));

    m_timeRow = new QWidget(form);
    m_timeRow->setObjectName(QStringLiteral("closingTimeRow"));
    auto *timeLine = new QHBoxLayout(m_timeRow);
    timeLine->setContentsMargins(0, 0, 0, 0);
    auto *clockIcon = new QLabel(m_timeRow);
    clockIcon->setPixmap(icons::icon(Glyph::schedule, 22, ui::color(ui::ColorRole::mutedText)).pixmap(22, 22));
    timeLine->addWidget(clockIcon);
    auto *timeText = new QVBoxLayout;
    timeText->addWidget(ui::label(tr("Closing time"), ui::TextRole::body, m_timeRow));
    m_time = ui::label(QString(), ui::TextRole::helper, m_timeRow, QStringLiteral("closingTime"));
    timeText->addWidget(m_time);
    timeLine->addLayout(timeText, 1);
    auto *edit = new QToolButton(m_timeRow);
    edit->setObjectName(QStringLiteral("editClosingTime"));
    edit->setToolTip(tr("Change the closing time"));
    edit->setAccessibleName(tr("Change the closing time"));
    edit->setIcon(icons::icon(Glyph::edit, 20, ui::color(ui::ColorRole::primary)));
    edit->setAutoRaise(true);
    connect(edit, &QToolButton::clicked, this, [this] { startDetached(pickClosingTime()); });
    timeLine->addWidget(edit);
    column->addWidget(m_timeRow);
    column->addWidget(divider(form));

    QLabel *how = ui::label(tr("How to send it"), ui::TextRole::body, form);
    ui::setEmphasis(how, true);
    column->addWidget(how);
    m_viaApp = ui::switchRow(tr("A notification on this device"), QStringLiteral("viaApp"));
    addSwitch(column, m_viaApp, QString(), QStringLiteral("viaAppLine"), form);
    m_whileOpen = ui::wrappedLabel(tr("Shown only while Tandivo is open on this computer"),
                                   ui::TextRole::note, form, QStringLiteral("whileOpenNote"));
    m_whileOpen->hide();
    column->addWidget(m_whileOpen);
    m_viaWhatsapp = ui::switchRow(tr("WhatsApp"), QStringLiteral("viaWhatsapp"));
    m_whatsappLine = addSwitch(column, m_viaWhatsapp, QStringLiteral(" "), QStringLiteral("whatsappLine"), form);
    m_whatsappField = textField(tr("WhatsApp number (optional)"), QStringLiteral("233241234567"),
                                QStringLiteral("whatsappNumber"), m_whatsapp, form);
    column->addWidget(m_whatsappField);
    m_viaEmail = ui::switchRow(tr("Email"), QStringLiteral("viaEmail"));
    m_emailLine = addSwitch(column, m_viaEmail, QStringLiteral(" "), QStringLiteral("emailLine"), form);
    m_emailField = textField(tr("Email (optional)"), QString(), QStringLiteral("emailAddress"), m_email, form);
    column->addWidget(m_emailField);
    column->addWidget(divider(form));
    m_skip = ui::switchRow(tr("Skip days with no sales"), QStringLiteral("skipNoSales"));
    addSwitch(column, m_skip, tr("A closed Sunday is not news"), QStringLiteral("skipNoSalesLine"), form);

    m_note = new ui::Notice(ui::Tone::warning, QStringLiteral("deviceNote"), form);
    m_note->setGlyph(Glyph::warningAmber);
    m_note->hide();
    column->addWidget(m_note);
    m_errorLabel = ui::wrappedLabel(QString(), ui::TextRole::error, form, QStringLiteral("summarySettingsError"));
    m_errorLabel->setTextFormat(Qt::PlainText);
    column->addWidget(m_errorLabel);
    m_retry = ui::button(ui::ButtonRole::text, QStringLiteral("retrySummarySettings"), tr("Retry"), form,
                         Glyph::refresh);
    connect(m_retry, &QPushButton::clicked, this, [this] { startDetached(load()); });
    column->addWidget(m_retry, 0, Qt::AlignLeft);

    m_save = new ui::BusyButton(QStringLiteral("saveSummarySettings"), tr("Save"), form);
    m_save->setIcon(icons::icon(Glyph::save, 18, ui::contentColor(ui::ButtonRole::filled)));
    m_save->setDefault(true);
    connect(m_save, &QPushButton::clicked, this, [this] { startDetached(save()); });
    column->addWidget(m_save);
    m_send = new ui::BusyButton(QStringLiteral("sendSummaryNow"), tr("Send today's summary now"), form,
                                ui::ButtonRole::outlined);
    m_send->setIcon(icons::icon(Glyph::send, 18, ui::contentColor(ui::ButtonRole::outlined)));
    connect(m_send, &QPushButton::clicked, this, [this] { startDetached(sendNow()); });
    column->addWidget(m_send);
    column->addStretch(1);
    scroll->setWidget(holder);
    m_pages->addWidget(scroll);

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
        this, [this] { return isChanged() && !m_saving; },
        [this]() -> QCoro::Task<bool> {
            ui::Question question = ui::Form::leaveQuestion();
            co_return co_await ui::confirm(this, std::move(question));
        });

    showForm();
    startDetached(load());
}

SummarySettings DailySummarySettingsScreen::current() const
{
    return m_settings;
}

bool DailySummarySettingsScreen::isChanged() const
{
    const SummarySettings &a = m_settings;
    const SummarySettings &b = m_saved;
    return m_loaded &&
           (a.enabled != b.enabled || a.hour != b.hour || a.minute != b.minute || a.viaApp != b.viaApp ||
            a.viaEmail != b.viaEmail || a.viaWhatsapp != b.viaWhatsapp || a.skipIfNoSales != b.skipIfNoSales ||
            a.email.trimmed() != b.email.trimmed() || a.whatsapp.trimmed() != b.whatsapp.trimmed());
}

QString DailySummarySettingsScreen::timeText() const
{
    return timeOfDayText(QTime(m_settings.hour, m_settings.minute));
}

QString DailySummarySettingsScreen::whatsappLine() const
{
    const QString typed = m_settings.whatsapp.trimmed();
    if (!typed.isEmpty())
        return tr("To %1").arg(typed);
    if (!m_settings.fallbackPhone.isEmpty())
        return tr("To %1 unless you set another number").arg(m_settings.fallbackPhone);
    return tr("Needs WhatsApp set up under Settings \u2192 Messaging");
}

QString DailySummarySettingsScreen::emailLine() const
{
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
    const QSignalBlocker blockers[] = {QSignalBlocker(m_enabled), QSignalBlocker(m_viaApp),
                                       QSignalBlocker(m_viaWhatsapp), QSignalBlocker(m_viaEmail),
                                       QSignalBlocker(m_skip)};
    m_enabled->setChecked(on);
    m_viaApp->setChecked(m_settings.viaApp);
    m_viaWhatsapp->setChecked(m_settings.viaWhatsapp);
    m_viaEmail->setChecked(m_settings.viaEmail);
    m_skip->setChecked(m_settings.skipIfNoSales);
    if (m_whatsapp->text() != m_settings.whatsapp)
        m_whatsapp->setText(m_settings.whatsapp);
    if (m_email->text() != m_settings.email)
        m_email->setText(m_settings.email);
    m_time->setText(timeText());
    m_timeRow->setEnabled(on);
    for (QWidget *w : {static_cast<QWidget *>(m_viaApp), static_cast<QWidget *>(m_viaWhatsapp),
                       static_cast<QWidget *>(m_viaEmail), static_cast<QWidget *>(m_skip), m_whatsappField,
                       m_emailField})
        w->setEnabled(on);
    m_whatsappField->setVisible(m_settings.viaWhatsapp);
    m_emailField->setVisible(m_settings.viaEmail);
    m_whatsappLine->setText(whatsappLine());
    m_emailLine->setText(emailLine());
    m_whileOpen->setVisible(m_onlyWhileOpen);
    m_note->setVisible(m_deviceNote.has_value());
    m_note->setText(m_deviceNote.value_or(QString()));
    ui::showText(m_errorLabel, m_error);
    m_retry->setVisible(!m_loaded && m_error.has_value());
    m_save->setBusy(m_saving);
    // Saved only once loaded: the opening values saved over settings not
    // read would switch the summary's ways off and move its time.
    m_save->setEnabled(m_loaded && !m_saving);
    m_send->setBusy(m_sending);
    m_send->setEnabled(!m_sending);
}

QCoro::Task<> DailySummarySettingsScreen::load()
{
    m_pages->setCurrentWidget(m_spinner);
    m_error.reset();
    showForm();
    QPointer<DailySummarySettingsScreen> self(this);
    DailySummaryService summary(m_scope.api());
    QCoro::Task<SummarySettings> reading = summary.settings();
    Outcome<SummarySettings> read = co_await outcomeOf(std::move(reading));
    if (!self)
        co_return;
    m_pages->setCurrentIndex(1);
    if (!read) {
        m_error = errorText(read.error);
        showForm();
        co_return;
    }
    m_settings = *read.value;
    m_saved = m_settings;
    m_loaded = true;
    showForm();
    co_await applyToDevice(m_settings);
}

QCoro::Task<> DailySummarySettingsScreen::applyToDevice(SummarySettings settings)
{
    QPointer<DailySummarySettingsScreen> self(this);
    const bool armed = co_await applyDailySummary(m_scope, settings);
    if (!self)
        co_return;
    if (!armed) {
        m_deviceNote = noServiceNote();
        showForm();
    }
    const bool kept = co_await notices(m_scope).keptWhileClosed(dailySummaryId);
    if (!self)
        co_return;
    m_onlyWhileOpen = !kept;
    showForm();
}

QCoro::Task<> DailySummarySettingsScreen::save()
{
    if (!m_loaded || m_saving)
        co_return;
    m_saving = true;
    m_error.reset();
    m_deviceNote.reset();
    showForm();
    QPointer<DailySummarySettingsScreen> self(this);
    const SummarySettings settings = m_settings;
    if (settings.notifiesHere()) {
        SummaryNotify notify(notices(m_scope), m_scope.clock());
        const bool allowed = co_await notify.requestDailySummaryPermission();
        if (!self)
            co_return;
        if (!allowed) {
            m_deviceNote = noServiceNote();
            showForm();
        }
    }
    DailySummaryService summary(m_scope.api());
    const int offset = settings.utcOffsetMinutesAtNext(m_scope.clock().now());
    QCoro::Task<> saving = summary.saveSettings(settings, offset);
    const Outcome<void> saved = co_await outcomeOf(std::move(saving));
    if (!self)
        co_return;
    if (!saved) {
        m_saving = false;
        m_error = errorText(saved.error);
        showForm();
        co_return;
    }
    m_saved = settings;
    co_await applyToDevice(settings);
    if (!self)
        co_return;
    m_saving = false;
    showForm();
    SnackBar::show(this, settings.enabled ? tr("Summary set for %1.").arg(timeOfDayText(QTime(settings.hour,
                                                                                             settings.minute)))
                                          : tr("Summary switched off."));
}

QCoro::Task<> DailySummarySettingsScreen::sendNow()
{
    if (m_sending)
        co_return;
    m_sending = true;
    showForm();
    QPointer<DailySummarySettingsScreen> self(this);
    DailySummaryService summary(m_scope.api());
    const QDate today = m_scope.clock().now().toLocalTime().date();
    QCoro::Task<SummarySent> sending = summary.sendNow(today, m_sendKey);
    const Outcome<SummarySent> sent = co_await outcomeOf(std::move(sending));
    if (!self)
        co_return;
    m_sending = false;
    showForm();
    if (!sent) {
        SnackBar::show(this, errorText(sent.error));
        co_return;
    }
    QStringList ways;
    if (sent.value->email)
        ways << tr("email");
    if (sent.value->whatsapp)
        ways << tr("WhatsApp");
    const QString text =
        ways.isEmpty()
            ? tr("Nothing could be sent. Check the email sender and WhatsApp are set up, and that a contact is "
                 "filled in.")
            : tr("Sent by %1.").arg(ways.join(tr(" and ")));
    SnackBar::show(this, text, SnackBar::defaultBackground, std::chrono::milliseconds(5000));
}

QCoro::Task<> DailySummarySettingsScreen::pickClosingTime()
{
    QPointer<DailySummarySettingsScreen> self(this);
    const std::optional<QTime> picked =
        co_await tandivo::pickTime(this, tr("Closing time"), QTime(m_settings.hour, m_settings.minute));
    if (!self || !picked)
        co_return;
    m_settings.hour = picked->hour();
    m_settings.minute = picked->minute();
    showForm();
}

} // namespace tandivo::reports
