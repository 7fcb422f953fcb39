#include "features/cash/owner_gate.h"

#include "services/scope/app_scope.h"
#include "services/session/session.h"
#include "shared/empty_state.h"

#include <QCoreApplication>
#include <QStackedWidget>

namespace tandivo::cash {

bool admitOwner(AppScope &scope, QStackedWidget *pages, bool openable)
{
    if (openable && scope.session().user().isOwner)
        return true;
    auto *panel = new EmptyState(
        Glyph::lock, QCoreApplication::translate("tandivo::cash", "Not permitted"),
        QCoreApplication::translate("tandivo::cash", "Only the owner of the business keeps the cash book."),
        std::nullopt, {}, pages);
    panel->setObjectName(QStringLiteral("notPermitted"));
    pages->addWidget(panel);
    pages->setCurrentWidget(panel);
    return false;
}

} // namespace tandivo::cash
