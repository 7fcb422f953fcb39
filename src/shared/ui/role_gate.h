#pragma once

// A screen that only some users may use checks that itself, whatever page
// opened it: a role rule says who may, and anyone else gets the "Not
// permitted" panel with the rule's reason in the screen's page stack.
//
//     m_pages = new QStackedWidget(this);
//     if (!ui::admitRole(scope, m_pages, ui::RoleRule::managerOrAbove(tr("Only managers keep the accounts."))))
//         return;                       // the panel shows; build nothing else
//
// The panel is "notPermitted". The rule is asked once, when the screen is made.

#include <QString>

#include <functional>

class QStackedWidget;

namespace tandivo {
class AppScope;
struct SessionUser;
} // namespace tandivo

namespace tandivo::ui {

struct RoleRule
{
    std::function<bool(const SessionUser &)> admits;
    QString refusal; // the line under "Not permitted"

    // The owner of the business (the session's owner flag).
    static RoleRule owner(QString refusal);
    // Role "ADMIN".
    static RoleRule admin(QString refusal);
    // Role "ADMIN" or "MANAGER".
    static RoleRule managerOrAbove(QString refusal);
};

// True when the signed-in user passes `rule` and the screen can open
// (`openable`); otherwise shows the "Not permitted" panel in `pages` and
// returns false.
bool admitRole(AppScope &scope, QStackedWidget *pages, const RoleRule &rule, bool openable = true);

} // namespace tandivo::ui
