/*
 * Finds kinds by stored name with a scan of actions::all, so a kind left out of that array reads
 * back as none, and translates their nouns.
 */
#include "services/sync/action_kinds.h"

#include <QCoreApplication>

namespace tandivo {

std::optional<ActionKind> actionKindNamed(QStringView name)
{
    for (const ActionKind &kind : actions::all)
        if (kind.name == name)
            return kind;
    return std::nullopt;
}

QString nounOf(ActionKind kind)
{
    if (!kind.noun || !*kind.noun)
        return QCoreApplication::translate("tandivo::actions", "action");
    return QCoreApplication::translate("tandivo::actions", kind.noun);
}

} // namespace tandivo
