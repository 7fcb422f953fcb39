/*
 * Lists the contacts that match the search field and runs the actions on them. Enter, the clear
 * button and a finished edit all go through load(), which reads the search text afresh. The
 * constructor ties each button to a condition on the row and to a coroutine that is started
 * detached. Those coroutines may outlive the tab, so edit() and call() watch it through a QPointer
 * before they touch it again.
 */
#include "features/diary/directory/directory_tab.h"

#include "features/diary/directory/contact_dialog.h"

#include "core/async.h"
#include "platform/url_launcher.h"
#include "services/devices/devices.h"
#include "services/scope/app_scope.h"
#include "shared/empty_state.h"
#include "shared/icons.h"
#include "shared/ui/buttons.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/record_load.h"
#include "shared/ui/record_model.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace tandivo::diary {

DirectoryTab::DirectoryTab(AppScope &scope, QWidget *parent)
    : RecordActionsPage(QStringLiteral("directoryTab"), parent), m_scope(scope), m_service(scope.api()),
      m_search(new QLineEdit(this))
{
    m_search->setObjectName(QStringLiteral("contactSearch"));
    m_search->setPlaceholderText(tr("Search name, phone or company"));
    m_search->addAction(icons::icon(Glyph::search, 18), QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);
    column()->addWidget(m_search);
    // Typing does not search: Enter does, and so does the clear button.
    connect(m_search, &QLineEdit::returnPressed, this, [this] { startDetached(load()); });
    // This is the name Qt itself gives the clear button's action. If it is not found, only this
    // reload is lost and Enter still searches.
    if (auto *clear = m_search->findChild<QAction *>(QStringLiteral("_q_qlineeditclearaction")))
        connect(clear, &QAction::triggered, this, [this] {
            // Waits for the event loop, so that load() reads the field after it was emptied,
            // whichever slot of the action runs first.
            QTimer::singleShot(0, this, [this] { startDetached(load()); });
        });

    m_model = new ui::RecordModel<Contact>(
        {{.title = QString(), .text = [](const Contact &c) { return c.badge(); }, .searchable = false},
         {.title = tr("Name"), .text = [](const Contact &c) { return c.name; }},
         {.title = tr("Phone and details"), .text = [](const Contact &c) { return c.subtitle(); }}},
        this);
    setList(QStringLiteral("contactList"), m_model);
    list()->setFailurePrefix(tr("Could not load: "), ui::Prefix::exceptRefusals);
    // Name and details both stretch, so they share the width that the badge column leaves.
    list()->table()->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    list()->table()->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);

    // Edit and delete both rest on this condition; the delete action dereferences the id without a
    // test of its own.
    const auto hasId = [this](int row) { return m_model->at(row).id.has_value(); };
    auto *dial = ui::button(ui::ButtonRole::outlined, QStringLiteral("callContact"), tr("Call"), this, Glyph::call);
    dial->setToolTip(tr("Call"));
    auto *change = ui::button(ui::ButtonRole::outlined, QStringLiteral("editContact"), tr("Edit"), this, Glyph::edit);
    auto *drop = ui::button(ui::ButtonRole::outlined, QStringLiteral("deleteContact"), tr("Delete"), this,
                            Glyph::deleteOutline);
    auto *add =
        ui::button(ui::ButtonRole::filled, QStringLiteral("addContact"), tr("Add contact"), this, Glyph::personAdd);
    addAction({.button = dial,
               .applies = [this](int row) { return !m_model->at(row).phone.isEmpty(); },
               .run = [this](int row) { startDetached(call(m_model->at(row).phone)); }});
    addAction({.button = change,
               .applies = hasId,
               .run = [this](int row) { startDetached(edit(m_model->at(row))); },
               .key = ui::ActionKey::open});
    // Deleted at once, without asking.
    addAction({.button = drop,
               .applies = hasId,
               .run = [this](int row) { startDetached(remove(*m_model->at(row).id)); },
               .key = ui::ActionKey::remove});
    setAddButton(add);
    connect(add, &QPushButton::clicked, this, [this] { startDetached(edit(std::nullopt)); });
    // A reload started by the base page uses the same function, so it keeps the current search
    // text as its filter.
    setLoader([this] { return load(); });
}

QCoro::Task<> DirectoryTab::load()
{
    // Read once, so the empty-list message and the request are about the same text even if typing
    // goes on while the answer is awaited.
    const QString search = m_search->text();
    if (search.isEmpty())
        list()->setEmptyState(Glyph::contacts, tr("No contacts yet"), tr("Tap + to add a phone-directory contact."));
    else
        list()->setEmptyState(Glyph::contacts, tr("No matches"), tr("Try a different search."));
    QCoro::Task<QList<Contact>> reading = m_service.contacts(search);
    co_await ui::loadRecords(list(), m_model, std::move(reading));
}

// Opens the dialog for the given contact, or for a new one when there is none, and reloads the
// list only after it was accepted.
QCoro::Task<> DirectoryTab::edit(std::optional<Contact> contact)
{
    // Does nothing while the page is busy with another action.
    if (isActing())
        co_return;
    QPointer<DirectoryTab> self(this);
    auto *dialog = new ContactDialog(this, m_service, std::move(contact));
    QCoro::Task<std::optional<int>> showing = ui::showDialog(dialog);
    const std::optional<int> result = co_await std::move(showing);
    // The tab is tested first, as it may have been destroyed while the dialog was open. A dialog
    // that ended without a result compares unequal to Accepted and so counts as cancelled.
    if (!self || result != QDialog::Accepted)
        co_return;
    QCoro::Task<> loading = load();
    co_await std::move(loading);
}

// The number is a copy, because the list may be reloaded, and its row replaced, while the opener
// is awaited.
QCoro::Task<> DirectoryTab::call(QString phone)
{
    QPointer<DirectoryTab> self(this);
    bool started = false;
    // A number that gives no link leaves started false and so ends in the same message as an
    // opener that failed.
    if (const std::optional<QUrl> link = telephoneLink(phone)) {
        // Watched: on a desktop with no telephone handler the opener starts
        // and then fails, which a plain open takes for success.
        QCoro::Task<bool> opening =
            m_scope.devices().urlLauncher().openWatched(*link, platform::UrlLauncher::Mode::External);
        started = co_await std::move(opening);
    }
    if (self && !started)
        showErrorSnackBar(this, tr("Could not start a call."));
}

QCoro::Task<> DirectoryTab::remove(QString id)
{
    // The lambda owns copies of the service and the id, so it does not depend on the tab's members
    // or on the row it came from.
    QCoro::Task<> removing = runAndReload([service = m_service, id]() mutable { return service.remove(id); });
    co_await std::move(removing);
}

} // namespace tandivo::diary
