/*
 * Fetches the exchange rates and reduces the service's answer to one entry per code. The coroutine
 * waits for the request and hands the answer to a local parser; a wrong shape throws there, and
 * the error reaches whoever awaits the list.
 */
#include "services/settings/currency_rates.h"

#include "data/remote/api_client.h"

#include "core/json_convert.h"

#include <algorithm>

namespace tandivo {

namespace {

QList<CurrencyRate> ratesFrom(const std::optional<boost::json::value> &answer)
{
    // A missing answer becomes JSON null, which is not a list, so it fails instead of passing for
    // an empty set of rates.
    const boost::json::value whole = answer.value_or(nullptr);
    const boost::json::array &list = json::asArray(whole, "the rates");
    QList<CurrencyRate> rates;
    for (const boost::json::value &e : list) {
        const boost::json::object &o = json::asObject(e, "a rate");
        const boost::json::value *code = json::member(o, "code");
        if (!code)
            continue;
        CurrencyRate rate{json::textForm(*code), json::numberOr(o, "rate", 0)};
        // USD 15, EUR 17, USD 16 ends as USD 16, EUR 17. Codes are compared exactly, so "usd" and
        // "USD" stay two entries.
        auto known = std::find_if(rates.begin(), rates.end(),
                                  [&](const CurrencyRate &r) { return r.code == rate.code; });
        if (known != rates.end())
            known->rate = rate.rate;
        else
            rates.append(std::move(rate));
    }
    return rates;
}

} // namespace

QCoro::Task<QList<CurrencyRate>> CurrencyRatesService::list()
{
    co_return ratesFrom(co_await m_api.get(QStringLiteral("/settings/rates")));
}

} // namespace tandivo
