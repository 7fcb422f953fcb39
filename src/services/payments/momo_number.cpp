/*
 * Supplies the mobile-money networks and a loose number check that looks at digit count alone.
 */
#include "services/payments/momo_number.h"

#include <algorithm>

namespace tandivo::payments {

const QList<MomoNetwork> &momoNetworks()
{
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const QList<MomoNetwork> networks{
        {QStringLiteral("mtn-gh"), QStringLiteral("MTN MoMo")},
        {QStringLiteral("vodafone-gh"), QStringLiteral("Telecel / Vodafone Cash")},
        {QStringLiteral("airteltigo-gh"), QStringLiteral("AirtelTigo Money")},
    };
    return networks;
}

bool isValidMomoNumber(const QString &number)
{
    const auto digits = std::count_if(number.begin(), number.end(),
                                      [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    // "1234 56789" has nine digits and passes; "1234-5678" has eight and fails.
    return digits > 8;
}

} // namespace tandivo::payments
