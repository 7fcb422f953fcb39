#include "shared/ui/money_field.h"

#include "core/format.h"
#include "core/money.h"

namespace tandivo::ui {

MoneyField::MoneyField(const QString &objectName, QWidget *parent) : NumberField(objectName, parent)
{
    setPlaceholderText(QStringLiteral("0.00"));
}

double MoneyField::rounded(double x) const
{
    return roundCents(x);
}

QString MoneyField::shown(double x) const
{
    return format::grouped(x, 2);
}

QString MoneyField::plain(double x) const
{
    return format::fixed(x, 2);
}

QString MoneyField::unreadableText() const
{
    return tr("Enter an amount such as 1,234.50");
}

QString MoneyField::negativeText() const
{
    return tr("Enter an amount of 0 or more");
}

} // namespace tandivo::ui
