/*
 * Passes the owner rule and its refusal text to the shared role gate, so each caller gets the same
 * check and wording.
 */
#include "features/cash/owner_gate.h"

#include "shared/ui/role_gate.h"

#include <QCoreApplication>

namespace tandivo::cash {

bool admitOwner(AppScope &scope, QStackedWidget *pages, bool openable)
{
    return ui::admitRole(
        scope, pages,
        ui::RoleRule::owner(
            QCoreApplication::translate("tandivo::cash", "Only the owner of the business keeps the cash book.")),
        openable);
}

} // namespace tandivo::cash
