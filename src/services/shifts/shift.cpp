#include "services/shifts/shift.h"

#include "core/format.h"
#include "core/json_convert.h"

#include <QCoreApplication>

#include <cmath>

namespace tandivo {

Shift Shift::fromJson(const json::bj::object &o)
{
    Shift s;
    const std::optional<QString> id = json::textFormOrNull(o, "id");
    if (!id)
        json::failField("id", "a shift id");
    s.id = *id;
    s.openingFloat = json::numberOrNull(o, "openingFloat");
    const json::bj::value *opened = json::member(o, "openedAt");
    if (opened && opened->is_string())
        s.openedAt = json::dateTimeOrNull(o, "openedAt");
    return s;
}

QString shiftClosedText(double variance)
{
    if (std::abs(variance) < 0.005)
        return QCoreApplication::translate("Shift", "Shift closed — the till balances.");
    const QString amount = format::fixed(std::abs(variance), 2);
    return variance > 0 ? QCoreApplication::translate("Shift", "Shift closed — over by %1.").arg(amount)
                        : QCoreApplication::translate("Shift", "Shift closed — short by %1.").arg(amount);
}

} // namespace tandivo
