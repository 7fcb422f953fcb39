#pragma once

// The "Users" tab of the settings screen: the accounts of the business with
// their role or position, and the dialog that adds one or changes one. It
// loads the accounts and the branches when made and after every save.

#include "services/settings/users_service.h"
#include "shared/ui/record_model.h"

#include <QCoro/QCoroTask>

#include <QWidget>

#include <optional>

class QLabel;

namespace tandivo {
class AppScope;
namespace ui {
class RecordActionsPage;
}
} // namespace tandivo

namespace tandivo::settings {

class UsersManager : public QWidget
{
    Q_OBJECT
public:
    explicit UsersManager(AppScope &scope, QWidget *parent = nullptr);

    QCoro::Task<> load();

private:
    QCoro::Task<> edit(std::optional<AppUser> user);

    AppScope &m_scope;
    UsersService m_users;
    ui::RecordActionsPage *m_page;
    ui::RecordModel<AppUser> *m_model;
    QLabel *m_count;
    QList<Branch> m_branches;
};

} // namespace tandivo::settings
