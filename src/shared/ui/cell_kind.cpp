/*
 * Turns typed text into a checked number for a table cell and turns numbers back into text.
 * Reading goes from the parser to rounding by kind and then to the sign check, and each failure
 * yields a message worded for that kind.
 */
#include "shared/ui/cell_kind.h"

#include "shared/ui/number_text.h"

#include "core/format.h"
#include "core/money.h"
#include "core/quantities.h"

#include <QCoreApplication>

namespace tandivo::ui {

namespace {

QString trCell(const char *text)
{
    return QCoreApplication::translate("tandivo::ui::LineTable", text);
}

} // namespace

bool isNumberKind(CellKind kind)
{
    return kind == CellKind::number || kind == CellKind::money || kind == CellKind::quantity;
}

CellRead readCell(CellKind kind, const QString &text, bool allowNegative)
{
    // Neither a value nor a problem: the caller has to tell this case from a good number.
    if (!isNumberKind(kind) || text.trimmed().isEmpty())
        return {};
    const std::optional<double> x = readNumber(text);
    if (!x) {
        switch (kind) {
        case CellKind::money:
            return {std::nullopt, trCell("Enter an amount such as 1,234.50")};
        case CellKind::quantity:
            return {std::nullopt, trCell("Enter a quantity such as 2 or 1.5")};
        default:
            return {std::nullopt, trCell("Enter a number such as 12.5")};
        }
    }
    const double value = kind == CellKind::money      ? roundCents(*x)
                         : kind == CellKind::quantity ? roundQty(*x)
                                                      : *x;
    // The sign is checked after rounding, so -0.004 as money becomes zero and passes, while -0.01
    // is refused. A refused negative still carries its value next to the problem.
    if (value < 0 && !allowNegative)
        return {value, kind == CellKind::money      ? trCell("Enter an amount of 0 or more")
                       : kind == CellKind::quantity ? trCell("Enter a quantity of 0 or more")
                                                    : trCell("Enter a number of 0 or more")};
    return {value, std::nullopt};
}

QString shownNumber(CellKind kind, double value)
{
    return kind == CellKind::money ? format::grouped(value, 2) : qtyText(value);
}

QString plainNumber(CellKind kind, double value)
{
    return kind == CellKind::money ? format::fixed(value, 2) : qtyText(value);
}

} // namespace tandivo::ui
