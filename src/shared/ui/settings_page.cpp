/*
 * Stacks a spinner, a failure page and the settings' rows, and switches between them as a
 * coroutine load runs. load() takes a ticket, awaits the loader and ends in failed or ready,
 * unless a newer load has begun. setState() picks the page shown and decides whether Save is
 * enabled. save() passes the work to the form and announces only a save that succeeded. Both
 * coroutines hold a QPointer across their await, because the page can be destroyed while they are
 * suspended.
 */
#include "shared/ui/settings_page.h"

#include "shared/empty_state.h"
#include "shared/icons.h"
#include "shared/spinner.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/form.h"

#include "core/async.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tandivo::ui {

SettingsPage::SettingsPage(const QString &objectName, QWidget *parent, Saving saving)
    : QWidget(parent), m_saving(saving), m_pages(new QStackedWidget(this)), m_spinner(new Spinner(36)),
      m_failedPage(new QWidget), m_rows(new QWidget), m_column(new QVBoxLayout), m_form(new Form(this)),
      m_failureTitle(tr("Could not load settings"))
{
    setObjectName(objectName);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_pages);

    auto *loading = new QWidget;
    loading->setObjectName(objectName + QStringLiteral("Loading"));
    m_spinner->setObjectName(objectName + QStringLiteral("Spinner"));
    auto *centre = new QVBoxLayout(loading);
    centre->addWidget(m_spinner, 0, Qt::AlignCenter);
    // The order of the three addWidget calls on m_pages matters: setState() picks pages by index,
    // 0 for loading, 1 for failed, 2 for the rows.
    m_pages->addWidget(loading);

    m_failedPage->setObjectName(objectName + QStringLiteral("Failed"));
    new QVBoxLayout(m_failedPage);
    m_pages->addWidget(m_failedPage);

    m_rows->setObjectName(objectName + QStringLiteral("Rows"));
    auto *rows = new QVBoxLayout(m_rows);
    rows->setContentsMargins(0, 0, 0, 0);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(20);
    rows->addLayout(m_column);
    // With eachChange no button is made and m_save stays null, so code that uses it has to test it
    // first.
    if (saving == Saving::onSave) {
        m_save = new BusyButton(QStringLiteral("save"), tr("Save"), m_rows);
        m_save->setBusyLabel(tr("Saving…"));
        auto *foot = new QHBoxLayout;
        foot->addStretch(1);
        foot->addWidget(m_save);
        rows->addLayout(foot);
        connect(m_save, &QPushButton::clicked, this, [this] { startDetached(save()); });
        connect(m_form, &Form::savingChanged, m_save, &BusyButton::setBusy);
    }
    rows->addStretch(1);
    m_pages->addWidget(m_rows);
    setState(State::loading);
}

void SettingsPage::setLoader(std::function<QCoro::Task<>()> load)
{
    m_load = std::move(load);
}

void SettingsPage::setSaveAction(std::function<QCoro::Task<>()> action)
{
    m_form->setSaveAction(std::move(action));
}

void SettingsPage::setFailureTitle(const QString &title)
{
    m_failureTitle = title;
}

void SettingsPage::setState(State state)
{
    m_state = state;
    m_pages->setCurrentIndex(state == State::loading ? 0 : state == State::failed ? 1 : 2);
    // Enabled only over rows that were read.
    if (m_save)
        m_save->setEnabled(state == State::ready && !m_form->isSaving());
    Q_EMIT stateChanged(state);
}

QCoro::Task<bool> SettingsPage::load()
{
    // Each load takes the next number. If a second load starts while the first waits, m_loads is 2
    // when the first resumes with ticket 1, so the first returns false and leaves the page to the
    // second.
    const int ticket = ++m_loads;
    QPointer<SettingsPage> self(this);
    setState(State::loading);
    // The exception is kept rather than handled in the catch, so that the check for a deleted page
    // or a newer load comes before a failure is shown too.
    std::exception_ptr failed;
    try {
        if (m_load) {
            QCoro::Task<> loading = m_load();
            co_await std::move(loading);
        }
    } catch (...) {
        failed = std::current_exception();
    }
    if (!self || ticket != m_loads)
        co_return false;
    if (failed) {
        delete m_failure;
        m_failure = new EmptyState(
            Glyph::errorOutline, m_failureTitle, userMessage(failed), tr("Retry"),
            [this] { startDetached(load()); }, m_failedPage);
        m_failure->setObjectName(objectName() + QStringLiteral("Failure"));
        m_failedPage->layout()->addWidget(m_failure);
        setState(State::failed);
        co_return false;
    }
    // What the rows show now is what was read.
    m_form->markClean();
    // The form is marked clean first, so listeners to stateChanged already find it without unsaved
    // changes.
    setState(State::ready);
    co_return true;
}

QCoro::Task<bool> SettingsPage::save()
{
    if (m_state != State::ready || m_saving != Saving::onSave)
        co_return false;
    QPointer<SettingsPage> self(this);
    QCoro::Task<bool> saving = m_form->save();
    const bool done = co_await std::move(saving);
    // The page may be gone by now, so self is tested before the signal; the result is still
    // returned to the caller.
    if (self && done)
        Q_EMIT saved();
    co_return done;
}

} // namespace tandivo::ui
