/*
 * Turns a cell's value into display text, ignoring the locale the view passes in.
 */
#include "shared/ui/number_delegates.h"

#include "core/format.h"
#include "core/quantities.h"

namespace tandivo::ui {

MoneyDelegate::MoneyDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

QString MoneyDelegate::displayText(const QVariant &value, const QLocale &) const
{
    // An invalid value would convert to 0 and show as an amount; the cell stays blank instead.
    if (!value.isValid())
        return QString();
    const double x = value.toDouble();
    return m_currency.isEmpty() ? format::grouped(x, 2) : format::money(m_currency, x);
}

QString QuantityDelegate::displayText(const QVariant &value, const QLocale &) const
{
    if (!value.isValid())
        return QString();
    return qtyText(value.toDouble());
}

} // namespace tandivo::ui
