#include "features/cash/owner_gate.h"

#include "services/scope/app_scope.h"
#include "services/session/session.h"
#include "shared/empty_state.h"

#include <QCoreApplication>

namespace tandivo::cash {

bool signedInAsOwner(AppScope &scope)
{
    return scope.session().user().isOwner;
}

QWidget *notPermittedPanel(QWidget *parent)
{
    auto *panel = new EmptyState(
        Glyph::lock, QCoreApplication::translate("tandivo::cash", "Not permitted"),
        QCoreApplication::translate("tandivo::cash", "Only the owner of the business keeps the cash book."),
        std::nullopt, {}, parent);
    panel->setObjectName(QStringLiteral("notPermitted"));
    return panel;
}

} // namespace tandivo::cash
