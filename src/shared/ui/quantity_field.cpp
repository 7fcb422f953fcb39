/*
 * Supplies the number field base with a quantity's rounding, text and messages; the text for
 * `shown` and `plain` is the same, so a quantity reads alike in both.
 */
#include "shared/ui/quantity_field.h"

#include "core/quantities.h"

namespace tandivo::ui {

namespace {

NumberStyle quantityFieldStyle()
{
    return {.rounded = [](double x) { return roundQty(x); },
            .shown = [](double x) { return qtyText(x); },
            .plain = [](double x) { return qtyText(x); },
            .unreadable = QuantityField::tr("Enter a quantity such as 2 or 1.5"),
            .negative = QuantityField::tr("Enter a quantity of 0 or more")};
}

} // namespace

QuantityField::QuantityField(const QString &objectName, QWidget *parent)
    : NumberField(quantityFieldStyle(), objectName, parent)
{}

} // namespace tandivo::ui
