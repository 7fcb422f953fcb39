#pragma once

// The exchange rates as the rates screen lists and edits them: each row as
// the service sent it (its code and rate in their received text), the one
// rate a save sends, and the requests.
//
//     ExchangeRatesService rates(scope.api());
//     QList<ExchangeRateRow> rows = co_await rates.rows();
//     if (const std::optional<RateEntry> e = rateEntry(typedCode, typedRate))
//         co_await rates.save(*e);             // PUT {"code":"USD","rate":15.5}
//     co_await rates.remove(row.code);         // one encoded segment, whatever the code holds

#include <QCoro/QCoroTask>

#include <boost/json/object.hpp>

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tandivo {

class ApiClient;

struct ExchangeRateRow
{
    QString code;     // text form of "code"
    QString rateText; // text form of "rate", as received
    // "rate" read as a number (JSON number or numeric text); none when it is neither.
    std::optional<double> rate;
    // The date of "updatedAt" as written (no zone conversion); none when missing or unreadable.
    std::optional<QDate> setOn;

    static ExchangeRateRow fromJson(const boost::json::object &o);
    bool operator==(const ExchangeRateRow &) const = default;
};

// A rate to save: the code trimmed and in upper case, exactly three
// characters; the rate above zero.
struct RateEntry
{
    QString code;
    double rate = 0;

    boost::json::object toJson() const; // {"code", "rate"}
    bool operator==(const RateEntry &) const = default;
};

// The entry of a typed code and rate text; none when the code is not three
// characters once trimmed or the rate does not read as a number above zero.
std::optional<RateEntry> rateEntry(const QString &code, const QString &rateText);

// What the rate field starts with: the rate as a decimal always with a
// fraction ("15.0", "15.2"); empty for none.
QString rateFieldText(std::optional<double> rate);

class ExchangeRatesService
{
public:
    explicit ExchangeRatesService(ApiClient &api) : m_api(&api) {}

    // GET "/settings/rates": the objects of the list in the order sent
    // (anything but a list of objects fails with json::FormatError).
    QCoro::Task<QList<ExchangeRateRow>> rows();
    // PUT "/settings/rates": adds the currency or changes its rate.
    QCoro::Task<> save(RateEntry entry);
    // DELETE "/settings/rates/<code>".
    QCoro::Task<> remove(QString code);

private:
    ApiClient *m_api;
};

} // namespace tandivo
