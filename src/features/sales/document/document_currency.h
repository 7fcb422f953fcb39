#pragma once

// The currency a printed sales document is written in. A document is foreign
// when its currency is set and differs from the business's; its amounts are
// then divided by its rate (business units per unit of its currency), but
// only when that rate is above 0. The plain-text summary never converts.

#include <QString>

namespace tandivo {
struct BusinessSettings;
struct SalesOrder;
} // namespace tandivo

namespace tandivo::sales {

class DocumentCurrency
{
public:
    DocumentCurrency(const SalesOrder &order, const BusinessSettings &settings);

    bool foreign() const { return m_foreign; }
    bool converts() const { return m_converts; }
    // The code amounts are printed with.
    QString code() const { return m_converts ? m_documentCode : m_businessCode; }
    // The amount as printed: divided by the rate when converting.
    double amount(double stored) const { return m_converts ? stored / m_rate : stored; }
    // "#,##0.00" of amount(stored), without a code.
    QString figure(double stored) const;
    // The code, a space and figure(stored).
    QString money(double stored) const;
    // The "Currency" fact: the business code alone, or "USD at 12.5 GHS".
    QString metaText() const;

private:
    QString m_businessCode;
    QString m_documentCode;
    double m_rate;
    bool m_foreign;
    bool m_converts;
};

// The business currency, a space and "#,##0.00" of the amount as stored.
QString businessMoney(const BusinessSettings &settings, double amount);

} // namespace tandivo::sales
