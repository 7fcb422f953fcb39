#include "shared/ui/quantity_field.h"

#include "core/quantities.h"

namespace tandivo::ui {

QuantityField::QuantityField(const QString &objectName, QWidget *parent) : NumberField(objectName, parent) {}

double QuantityField::rounded(double x) const
{
    return roundQty(x);
}

QString QuantityField::shown(double x) const
{
    return qtyText(x);
}

QString QuantityField::plain(double x) const
{
    return qtyText(x);
}

QString QuantityField::unreadableText() const
{
    return tr("Enter a quantity such as 2 or 1.5");
}

QString QuantityField::negativeText() const
{
    return tr("Enter a quantity of 0 or more");
}

} // namespace tandivo::ui
