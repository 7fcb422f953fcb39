/*
 * Builds the rows a daily notice's settings form is put together from, and runs the saving and
 * arming behind them. A screen first calls the add helpers, then showForm; that ends in showState,
 * which draws the shared rows from the page's flags, so addWhileOpenNote, addTimeRow and addFoot
 * must have run by then. Later changes take the same path: a step sets a flag or a text and calls
 * showForm again. The page can be closed while a coroutine waits, so the ones here keep a QPointer
 * to it.
 */
#include "shared/notices/daily_notice_page.h"

#include "core/async.h"
#include "services/scope/app_scope.h"
#include "shared/app_bar.h"
#include "shared/icons.h"
#include "shared/pickers/time_picker.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/labels.h"
#include "shared/ui/notice.h"
#include "shared/ui/theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo {

DailyNoticePage::DailyNoticePage(AppScope &scope, const QString &objectName, const QString &title,
                                 QString noService, const QString &loadingName, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_noService(std::move(noService))
{
    setObjectName(objectName);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new AppBar(title, this);
    bar->addBackButton();
    layout->addWidget(bar);
    m_pages = new ui::LoadStack({loadingName, {}}, this, 40);
    layout->addWidget(m_pages, 1);
}

void DailyNoticePage::addContentPage(QWidget *content)
{
    // Kept because readSettings switches to this page after a read or a failure, so it must be set
    // before the first read.
    m_content = content;
    m_pages->addWidget(content);
}

QVBoxLayout *DailyNoticePage::formColumn(QWidget *form, const QString &name)
{
    form->setObjectName(name);
    form->setMaximumWidth(640);
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(10);
    return column;
}

// The box moves into a holder of its own, so that box and line form one row of the column. The
// label is made even for a null line and only hidden, so the caller gets a usable pointer either
// way.
QLabel *DailyNoticePage::addSwitch(QVBoxLayout *column, QCheckBox *box, const QString &line,
                                   const QString &lineName, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *c = new QVBoxLayout(holder);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(2);
    box->setParent(holder);
    c->addWidget(box);
    QLabel *subtitle = ui::wrappedLabel(line, ui::TextRole::helper, holder, lineName);
    // The test is for null, not empty: an empty but non-null text leaves its label shown.
    subtitle->setVisible(!line.isNull());
    c->addWidget(subtitle);
    column->addWidget(holder);
    return subtitle;
}

void DailyNoticePage::addWhileOpenNote(QVBoxLayout *column, QWidget *parent)
{
    m_whileOpen = ui::wrappedLabel(tr("Shown only while Tandivo is open on this computer"),
                                   ui::TextRole::note, parent, QStringLiteral("whileOpenNote"));
    m_whileOpen->hide();
    column->addWidget(m_whileOpen);
}

// The button's handler keeps `hour` and `minute` by reference, so they must live as long as the
// page; locals of the caller would dangle by the first click.
void DailyNoticePage::addTimeRow(QVBoxLayout *column, QWidget *parent, const TimeRowNames &names,
                                 const QString &title, const QString &editTip, int &hour, int &minute)
{
    m_timeRow = new QWidget(parent);
    m_timeRow->setObjectName(names.row);
    auto *timeLine = new QHBoxLayout(m_timeRow);
    timeLine->setContentsMargins(0, 0, 0, 0);
    auto *clockIcon = new QLabel(m_timeRow);
    clockIcon->setPixmap(
        icons::icon(Glyph::schedule, 22, ui::color(ui::ColorRole::mutedText)).pixmap(22, 22));
    timeLine->addWidget(clockIcon);
    auto *timeText = new QVBoxLayout;
    timeText->addWidget(ui::label(title, ui::TextRole::body, m_timeRow));
    m_time = ui::label(QString(), ui::TextRole::helper, m_timeRow, names.time);
    timeText->addWidget(m_time);
    timeLine->addLayout(timeText, 1);
    auto *edit = new QToolButton(m_timeRow);
    edit->setObjectName(names.edit);
    edit->setToolTip(editTip);
    edit->setAccessibleName(editTip);
    edit->setIcon(icons::icon(Glyph::edit, 20, ui::color(ui::ColorRole::primary)));
    edit->setAutoRaise(true);
    connect(edit, &QToolButton::clicked, this,
            [this, title, &hour, &minute] { startDetached(editTime(title, hour, minute)); });
    timeLine->addWidget(edit);
    column->addWidget(m_timeRow);
}

void DailyNoticePage::addFoot(QVBoxLayout *column, QWidget *parent, const FootNames &names)
{
    m_note = new ui::Notice(ui::Tone::warning, QStringLiteral("deviceNote"), parent);
    m_note->setGlyph(Glyph::warningAmber);
    m_note->hide();
    column->addWidget(m_note);
    m_errorLabel = ui::wrappedLabel(QString(), ui::TextRole::error, parent, names.error);
    // The text comes from a failure's message; as plain text, a "<" in it is shown and not read as
    // markup.
    m_errorLabel->setTextFormat(Qt::PlainText);
    column->addWidget(m_errorLabel);
    m_retry = ui::button(ui::ButtonRole::text, names.retry, tr("Retry"), parent, Glyph::refresh);
    connect(m_retry, &QPushButton::clicked, this, [this] { startDetached(load()); });
    column->addWidget(m_retry, 0, Qt::AlignLeft);

    m_save = new ui::BusyButton(names.save, tr("Save"), parent);
    m_save->setIcon(icons::icon(Glyph::save, 18, ui::contentColor(ui::ButtonRole::filled)));
    connect(m_save, &QPushButton::clicked, this, [this] { startDetached(save()); });
    column->addWidget(m_save);
}

void DailyNoticePage::showState(bool enabled, const QString &time)
{
    m_time->setText(time);
    m_timeRow->setEnabled(enabled);
    m_whileOpen->setVisible(m_onlyWhileOpen);
    m_note->setVisible(m_deviceNote.has_value());
    m_note->setText(m_deviceNote.value_or(QString()));
    ui::showText(m_errorLabel, m_error);
    // Retry reads the settings again, so it is offered only while none were read. After a failed
    // save the error stands alone and Save can be pressed again.
    m_retry->setVisible(!m_loaded && m_error.has_value());
    m_save->setBusy(m_saving);
    // Saved only once loaded: the opening values saved over settings not
    // read would switch the notice's ways off and move its time.
    m_save->setEnabled(m_loaded && !m_saving);
}

QCoro::Task<> DailyNoticePage::armHere(QCoro::Task<bool> arming, platform::NoticeId id)
{
    QPointer<DailyNoticePage> self(this);
    const bool armed = co_await std::move(arming);
    if (!self)
        co_return;
    if (!armed) {
        m_deviceNote = m_noService;
        showForm();
    }
    const bool kept = co_await m_scope.shared<platform::NotificationSchedule>().keptWhileClosed(id);
    if (!self)
        co_return;
    m_onlyWhileOpen = !kept;
    showForm();
}

// `steps` is taken by value: its functions, with what they captured, stay in the coroutine's frame
// while it is suspended.
QCoro::Task<bool> DailyNoticePage::saveSettings(SaveSteps steps)
{
    // A second press during a save ends here, so two writes cannot overlap. m_saving stays set
    // until the notice is armed, not just until the settings are written.
    if (!m_loaded || m_saving)
        co_return false;
    m_saving = true;
    m_error.reset();
    m_deviceNote.reset();
    showForm();
    QPointer<DailyNoticePage> self(this);
    if (steps.permission) {
        const bool allowed = co_await steps.permission();
        if (!self)
            co_return false;
        // A refusal only leaves its note; the write below goes ahead all the same.
        if (!allowed) {
            m_deviceNote = m_noService;
            showForm();
        }
    }
    // The handler clears m_saving because the failed path returns right after it; left set, it
    // would keep Save disabled and turn later saves away.
    auto onFailure = ui::OnFailure::handle([this](const ui::Failure &f) {
        m_saving = false;
        m_error = f.message;
        showForm();
    });
    const bool saved = co_await ui::guarded(this, steps.write(), std::move(onFailure));
    if (!saved)
        co_return false;
    // Arming follows a successful write, so a failed one leaves the notice armed as it was.
    co_await armHere(steps.arm(), steps.id);
    if (!self)
        co_return false;
    m_saving = false;
    showForm();
    co_return true;
}

QCoro::Task<> DailyNoticePage::editTime(QString title, int &hour, int &minute)
{
    QPointer<DailyNoticePage> self(this);
    const std::optional<QTime> picked = co_await tandivo::pickTime(this, title, QTime(hour, minute));
    // `hour` and `minute` lie in the screen, so they must not be written once the page is gone. A
    // picker closed without a time leaves them as they were.
    if (!self || !picked)
        co_return;
    hour = picked->hour();
    minute = picked->minute();
    showForm();
}

} // namespace tandivo
