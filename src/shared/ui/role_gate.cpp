/*
 * Decides whether the signed-in user may use a screen. A rule pairs a test on the user with a
 * refusal text; admitRole runs the test and, on refusal, puts a panel with that text in front in
 * the page stack, which owns it from addWidget on.
 */
#include "shared/ui/role_gate.h"

#include "services/scope/app_scope.h"
#include "services/session/session.h"
#include "services/session/session_user.h"
#include "shared/empty_state.h"

#include <QCoreApplication>
#include <QStackedWidget>

namespace tandivo::ui {

RoleRule RoleRule::owner(QString refusal)
{
    return {[](const SessionUser &u) { return u.isOwner; }, std::move(refusal)};
}

RoleRule RoleRule::admin(QString refusal)
{
    return {[](const SessionUser &u) { return u.isAdmin(); }, std::move(refusal)};
}

RoleRule RoleRule::managerOrAbove(QString refusal)
{
    return {[](const SessionUser &u) { return u.isManagerOrAbove(); }, std::move(refusal)};
}

bool admitRole(AppScope &scope, QStackedWidget *pages, const RoleRule &rule, bool openable)
{
    // An empty test admits nobody; calling it would throw, so it is checked first.
    if (openable && rule.admits && rule.admits(scope.session().user()))
        return true;
    auto *panel = new EmptyState(Glyph::lock, QCoreApplication::translate("tandivo::ui::RoleGate", "Not permitted"),
                                 rule.refusal, std::nullopt, {}, pages);
    panel->setObjectName(QStringLiteral("notPermitted"));
    pages->addWidget(panel);
    pages->setCurrentWidget(panel);
    return false;
}

} // namespace tandivo::ui
