#pragma once

// The exchange rates the business keeps, as the service lists them.
//
//     CurrencyRatesService rates(scope.api());
//     QList<CurrencyRate> known = co_await rates.list();   // in the service's order

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>

namespace tandivo {

class ApiClient;

struct CurrencyRate
{
    QString code;
    // Units of the business currency for one unit of `code`; 0 when unreadable.
    double rate = 0;

    bool operator==(const CurrencyRate &) const = default;
};

class CurrencyRatesService
{
public:
    explicit CurrencyRatesService(ApiClient &api) : m_api(api) {}

    // GET "/settings/rates". Entries without a code are skipped; a code
    // listed again keeps its first place and takes the later rate. An answer
    // that is not a list of objects fails with json::FormatError.
    QCoro::Task<QList<CurrencyRate>> list();

private:
    ApiClient &m_api;
};

} // namespace tandivo
