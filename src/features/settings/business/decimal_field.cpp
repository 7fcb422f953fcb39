/*
 * Supplies the three conversions and two messages a number field needs to take a decimal: the
 * value is not rounded, and both of its texts come from decimalText, so they cannot differ.
 */
#include "features/settings/business/decimal_field.h"

#include "features/settings/business/business_edits.h"

namespace tandivo::settings {

namespace {

ui::NumberStyle decimalStyle()
{
    // Identity, so 0.125 stays 0.125.
    return {.rounded = [](double x) { return x; },
            .shown = [](double x) { return decimalText(x); },
            .plain = [](double x) { return decimalText(x); },
            .unreadable = DecimalField::tr("Enter a number such as 1 or 0.5"),
            .negative = DecimalField::tr("Enter a number of 0 or more")};
}

} // namespace

DecimalField::DecimalField(const QString &objectName, QWidget *parent)
    : ui::NumberField(decimalStyle(), objectName, parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace tandivo::settings
