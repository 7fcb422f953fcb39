/*
 * Shows the diary list and runs the actions on it. Loading reads the entries from the service,
 * turns them into rows with diaryRows() and puts those into the list. Adding and editing go
 * through a dialog and reload once it is accepted, while deleting and ticking go through
 * runAndReload(). A tick differs in that the rows are regrouped on screen before the service is
 * asked. Edits and ticks are refused while isActing() is true.
 */
#include "features/diary/entries/diary_tab.h"

#include "features/diary/entries/diary_entry_dialog.h"
#include "features/diary/entries/diary_model.h"

#include "core/async.h"
#include "core/clock.h"
#include "services/scope/app_scope.h"
#include "shared/ui/buttons.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/record_load.h"

#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace tandivo::diary {

namespace {

// The service is taken by value, so the coroutine keeps its own copy while it waits for the
// entries.
QCoro::Task<QList<DiaryRow>> readRows(DiaryService service)
{
    QCoro::Task<QList<DiaryEntry>> reading = service.entries();
    const QList<DiaryEntry> entries = co_await std::move(reading);
    co_return diaryRows(entries);
}

} // namespace

DiaryTab::DiaryTab(AppScope &scope, QWidget *parent)
    : RecordActionsPage(QStringLiteral("diaryTab"), parent), m_scope(scope), m_service(scope.api()),
      m_model(new DiaryModel([&scope] { return scope.clock().now(); }, this))
{
    setList(QStringLiteral("diaryList"), m_model);
    list()->setEmptyState(Glyph::eventNote, tr("Nothing in the diary"),
                          tr("Tap + to add a to-do, reminder or appointment."));
    list()->setFailurePrefix(tr("Could not load: "), ui::Prefix::exceptRefusals);
    list()->table()->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    list()->table()->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    m_model->onTick = [this](int row, bool done) { return tick(row, done); };

    // False for the heading, which has no entry, and for an entry without an id. The actions below
    // dereference the entry, and the delete action its id too, without a check of their own, so
    // they depend on this test.
    const auto hasId = [this](int row) {
        const DiaryRow &r = m_model->at(row);
        return r.entry && r.entry->id.has_value();
    };
    auto *toggle = ui::button(ui::ButtonRole::outlined, QStringLiteral("toggleDone"), tr("Done / not done"), this,
                              Glyph::check);
    auto *change = ui::button(ui::ButtonRole::outlined, QStringLiteral("editEntry"), tr("Edit"), this, Glyph::edit);
    auto *drop = ui::button(ui::ButtonRole::outlined, QStringLiteral("deleteEntry"), tr("Delete"), this,
                            Glyph::deleteOutline);
    auto *add = ui::button(ui::ButtonRole::filled, QStringLiteral("addEntry"), tr("Add entry"), this, Glyph::add);
    addAction({.button = toggle,
               .applies = hasId,
               .run = [this](int row) { tick(row, !m_model->at(row).entry->done); }});
    addAction({.button = change,
               .applies = hasId,
               .run = [this](int row) { startDetached(edit(m_model->at(row).entry)); },
               .key = ui::ActionKey::open});
    // Deleted at once, without asking.
    addAction({.button = drop,
               .applies = hasId,
               .run = [this](int row) { startDetached(remove(*m_model->at(row).entry->id)); },
               .key = ui::ActionKey::remove});
    setAddButton(add);
    connect(add, &QPushButton::clicked, this, [this] { startDetached(edit(std::nullopt)); });
    setLoader([this] { return load(); });
}

QCoro::Task<> DiaryTab::load()
{
    QCoro::Task<QList<DiaryRow>> reading = readRows(m_service);
    co_await ui::loadRecords(list(), static_cast<ui::RecordModel<DiaryRow> *>(m_model), std::move(reading));
}

QCoro::Task<> DiaryTab::edit(std::optional<DiaryEntry> entry)
{
    if (isActing())
        co_return;
    // The tab can be destroyed while the dialog is open, so no member is touched after the wait
    // until this pointer is checked. An empty result also differs from Accepted and ends here
    // without a reload.
    QPointer<DiaryTab> self(this);
    auto *dialog = new DiaryEntryDialog(this, m_service, std::move(entry), m_scope.clock().now().date());
    QCoro::Task<std::optional<int>> showing = ui::showDialog(dialog);
    const std::optional<int> result = co_await std::move(showing);
    if (!self || result != QDialog::Accepted)
        co_return;
    QCoro::Task<> loading = load();
    co_await std::move(loading);
}

bool DiaryTab::tick(int row, bool done)
{
    if (isActing() || row < 0 || row >= m_model->rowCount())
        return false;
    const DiaryRow &r = m_model->at(row);
    if (!r.entry || !r.entry->id)
        return false;
    // Copied, because `r` refers to the model's records and the deferred step below replaces them.
    const QString id = *r.entry->id;
    // Moved between the groups at once; it keeps the new state until the next load.
    QList<DiaryEntry> entries = entriesOf(m_model->records());
    for (DiaryEntry &e : entries)
        if (e.id == id)
            e.done = done;
    // Runs once control is back in the event loop, so the rows are not replaced while the tick
    // that led here is still being handled. With `this` as context the step is dropped if the tab
    // goes first. With A and B open and C done, ticking B gives A, the heading, then B and C.
    QTimer::singleShot(0, this, [this, entries = std::move(entries), id, done] {
        m_model->setRecords(diaryRows(entries));
        list()->showRecords();
        startDetached(runAndReload([service = m_service, id, done]() mutable { return service.setDone(id, done); }));
    });
    return true;
}

QCoro::Task<> DiaryTab::remove(QString id)
{
    QCoro::Task<> removing = runAndReload([service = m_service, id]() mutable { return service.remove(id); });
    co_await std::move(removing);
}

} // namespace tandivo::diary
