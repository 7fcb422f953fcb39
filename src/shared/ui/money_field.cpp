/*
 * Supplies NumberField with the rounding, texts and messages for money; reading and checking stay
 * in the base.
 */
#include "shared/ui/money_field.h"

#include "core/format.h"
#include "core/money.h"

namespace tandivo::ui {

namespace {

// The lambdas capture nothing, as NumberStyle holds plain function pointers. For 1234.5, `shown`
// gives "1,234.50" and `plain` gives "1234.50".
NumberStyle moneyFieldStyle()
{
    return {.rounded = [](double x) { return roundCents(x); },
            .shown = [](double x) { return format::grouped(x, 2); },
            .plain = [](double x) { return format::fixed(x, 2); },
            .unreadable = MoneyField::tr("Enter an amount such as 1,234.50"),
            .negative = MoneyField::tr("Enter an amount of 0 or more")};
}

} // namespace

MoneyField::MoneyField(const QString &objectName, QWidget *parent)
    : NumberField(moneyFieldStyle(), objectName, parent)
{
    setPlaceholderText(QStringLiteral("0.00"));
}

} // namespace tandivo::ui
