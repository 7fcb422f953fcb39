/*
 * Settles once, at construction, whether an order's amounts are printed in its own currency, and
 * formats them with the matching code.
 */
#include "features/sales/document/document_currency.h"

#include "core/format.h"
#include "core/json_writer.h"
#include "data/models/sales_order.h"
#include "services/settings/business_settings.h"

namespace tandivo::sales {

// Members are initialised in the order the class declares them, so m_foreign must stay declared
// before m_converts, which reads it. Requiring a rate above 0 also keeps amount() from dividing by
// zero.
DocumentCurrency::DocumentCurrency(const SalesOrder &order, const BusinessSettings &settings)
    : m_businessCode(settings.currency), m_documentCode(order.currency), m_rate(order.fxRate),
      m_foreign(!order.currency.isEmpty() && order.currency != settings.currency),
      m_converts(m_foreign && order.fxRate > 0)
{}

QString DocumentCurrency::figure(double stored) const
{
    return format::grouped(amount(stored));
}

QString DocumentCurrency::money(double stored) const
{
    return format::money(code(), amount(stored));
}

QString DocumentCurrency::metaText() const
{
    if (!m_foreign)
        return m_businessCode;
    return m_documentCode + QStringLiteral(" at ") + QString::fromStdString(json::formatDouble(m_rate)) +
           QLatin1Char(' ') + m_businessCode;
}

QString businessMoney(const BusinessSettings &settings, double amount)
{
    return format::money(settings.currency, amount);
}

} // namespace tandivo::sales
