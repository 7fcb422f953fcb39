/*
 * Fills a page with a table of user accounts and runs the dialog that adds or changes one. The
 * constructor builds the page, hands it the loader and starts the first load itself. A load gets
 * users and branches in one answer: the users go to the table model, while the branches are kept
 * for the next dialog. An accepted dialog leads to a fresh load, so the table shows what the
 * service returns and not what was typed. Both coroutines may outlive the widget, so they check a
 * QPointer after a wait before touching members.
 */
#include "features/settings/users/users_manager.h"

#include "features/settings/users/users_dialog.h"

#include "core/async.h"
#include "core/format.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/ui/buttons.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/labels.h"
#include "shared/ui/record_actions_page.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/record_load.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace tandivo::settings {

namespace {

// Administrators, managers and everyone else, told apart by colour.
ui::ColorRole usersRoleColour(const AppUser &u)
{
    if (u.role == QStringLiteral("ADMIN"))
        return ui::ColorRole::primary;
    if (u.role == QStringLiteral("MANAGER"))
        return ui::ColorRole::success;
    return ui::ColorRole::offlineBar;
}

// The position, else the role with only its first letter in capitals ("Manager").
QString usersRoleText(const AppUser &u)
{
    if (u.position)
        return *u.position;
    // "MANAGER" becomes "M" plus "anager"; an empty role stays an empty text, as left and mid of
    // an empty string are empty.
    return u.role.left(1).toUpper() + u.role.mid(1).toLower();
}

// Reads the users and keeps the branches of the same answer aside.
QCoro::Task<QList<AppUser>> readUsers(UsersService users, std::shared_ptr<QList<Branch>> branches)
{
    // The caller's list loader takes a task that yields users alone, so the branches leave through
    // the shared pointer instead.
    UsersAndBranches held = co_await users.load();
    *branches = std::move(held.branches);
    // The explicit move is needed because held.users is a member of a local, which co_return would
    // otherwise copy.
    co_return std::move(held.users);
}

} // namespace

UsersManager::UsersManager(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_users(scope.api()),
      m_page(new ui::RecordActionsPage(QStringLiteral("usersPage")))
{
    setObjectName(QStringLiteral("usersManager"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);

    auto *header = new QHBoxLayout;
    m_count = ui::label(QString(), ui::TextRole::helper, m_page, QStringLiteral("usersCount"));
    header->addWidget(m_count, 1);
    auto *add = ui::button(ui::ButtonRole::filled, QStringLiteral("newUser"), tr("New user"), m_page, Glyph::add);
    connect(add, &QPushButton::clicked, this, [this] { startDetached(edit(std::nullopt)); });
    header->addWidget(add);
    m_page->column()->addLayout(header);

    m_model = new ui::RecordModel<AppUser>(
        {{.title = tr("Name"),
          .text =
              [](const AppUser &u) {
                  return u.active ? u.name : tr("%1 (inactive)").arg(format::isolated(u.name));
              },
          .tone = [](const AppUser &u) -> std::optional<ui::ColorRole> {
              if (!u.active)
                  return ui::ColorRole::error;
              return std::nullopt;
          }},
         {.title = tr("Email"), .text = [](const AppUser &u) { return u.email; }},
         {.title = tr("Role / position"),
          .text = [](const AppUser &u) { return usersRoleText(u); },
          .tone = [](const AppUser &u) -> std::optional<ui::ColorRole> { return usersRoleColour(u); }}},
        this);
    m_page->setList(QStringLiteral("usersList"), m_model);
    ui::RecordListView *list = m_page->list();
    list->setFailureTitle(tr("Could not load users"));
    list->setFailurePrefix(tr("Could not load users: "), ui::Prefix::exceptRefusals);
    list->setEmptyState(Glyph::people, tr("No users yet"));
    list->table()->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    auto *change = ui::button(ui::ButtonRole::outlined, QStringLiteral("editUser"), tr("Edit"), this, Glyph::edit);
    // The row's user is copied into the coroutine's parameter, so a later reload of the model
    // cannot change the user being edited.
    m_page->addAction({.button = change,
                       .run = [this](int row) { startDetached(edit(m_model->at(row))); },
                       .key = ui::ActionKey::open});
    m_page->setLoader([this] { return load(); });
    setTabOrder(add, list);
    startDetached(load());
}

QCoro::Task<> UsersManager::load()
{
    QPointer<UsersManager> self(this);
    auto branches = std::make_shared<QList<Branch>>();
    // The reading shares ownership of the branch list, so its write has a valid target even if
    // this widget is gone by then.
    QCoro::Task<QList<AppUser>> reading = readUsers(m_users, branches);
    const bool shown = co_await ui::loadRecords(m_page->list(), m_model, std::move(reading));
    // When the records were not shown, the branches and the count of the last shown load stay as
    // they are, in step with each other.
    if (!self || !shown)
        co_return;
    m_branches = std::move(*branches);
    m_count->setText(tr("%1 user(s)").arg(m_model->rowCount()));
}

QCoro::Task<> UsersManager::edit(std::optional<AppUser> user)
{
    // A dialog opened during a load would get the branches of the load before it, so the request
    // is dropped rather than queued.
    if (m_page->isActing() || m_page->list()->state() == ui::RecordListView::State::loading)
        co_return;
    QPointer<UsersManager> self(this);
    auto *dialog = new UsersDialog(this, m_users, positionOptions(m_scope.settings().settings()), m_branches,
                                   std::move(user));
    QCoro::Task<std::optional<int>> showing = ui::showDialog(dialog);
    const std::optional<int> result = co_await std::move(showing);
    // An empty result compares unequal to Accepted, so a dialog that ended without an answer
    // counts as dismissed and causes no reload.
    if (!self || result != QDialog::Accepted)
        co_return;
    QCoro::Task<> loading = load();
    co_await std::move(loading);
}

} // namespace tandivo::settings
