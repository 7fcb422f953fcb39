/*
 * Reads the exchange rates as editable rows and sends single changes back. A row keeps the
 * received text beside the parsed number, so a rate that does not read as a number can still be
 * shown. Typed input is tidied and checked in rateEntry; saving sends the entry it is given
 * without checking it again, so entries should come from there.
 */
#include "services/settings/exchange_rates.h"

#include "data/remote/api_client.h"
#include "data/remote/api_path.h"
#include "data/remote/record_list.h"

#include "core/iso_time.h"
#include "core/json.h"
#include "core/json_convert.h"
#include "core/json_writer.h"

namespace tandivo {

namespace bj = boost::json;

ExchangeRateRow ExchangeRateRow::fromJson(const bj::object &o)
{
    ExchangeRateRow row;
    const bj::value *code = json::member(o, "code");
    row.code = code ? json::textForm(*code) : QString();
    const bj::value *rate = json::member(o, "rate");
    row.rateText = rate ? json::textForm(*rate) : QString();
    row.rate = json::numberOrNull(o, "rate");
    // A missing or unreadable time only leaves the date unset; the row itself is kept.
    if (const std::optional<QString> at = json::textFormOrNull(o, "updatedAt")) {
        if (const std::optional<IsoTime> t = readIsoTime(*at))
            row.setOn = toDateTime(*t).date();
    }
    return row;
}

bj::object RateEntry::toJson() const
{
    return bj::object{{"code", code.toStdString()}, {"rate", rate}};
}

std::optional<RateEntry> rateEntry(const QString &code, const QString &rateText)
{
    const QString tidy = code.trimmed().toUpper();
    const std::optional<double> rate = json::parseDecimal(rateText.trimmed().toStdString());
    // Written as !(rate > 0) so that a NaN is refused too, which a test for rate <= 0 would let
    // through. " usd " with "15.5" gives USD at 15.5; "US" or a rate of "0" gives none.
    if (tidy.size() != 3 || !rate || !(*rate > 0))
        return std::nullopt;
    return RateEntry{tidy, *rate};
}

QString rateFieldText(std::optional<double> rate)
{
    // Adding 0.0 turns a negative zero into plain zero, so the field never starts with a minus
    // sign before a zero.
    return rate ? QString::fromStdString(json::formatDouble(*rate + 0.0)) : QString();
}

QCoro::Task<QList<ExchangeRateRow>> ExchangeRatesService::rows()
{
    const std::optional<bj::value> answer = co_await m_api->get(QStringLiteral("/settings/rates"));
    // No answer at all fails too: the rates are never an empty body.
    co_return recordList<ExchangeRateRow>(answer.value_or(nullptr), "the rates", BadRow::fail);
}

// The entry is taken by value, so the coroutine owns its copy for as long as the request runs.
QCoro::Task<> ExchangeRatesService::save(RateEntry entry)
{
    co_await m_api->put(QStringLiteral("/settings/rates"), entry.toJson());
}

QCoro::Task<> ExchangeRatesService::remove(QString code)
{
    // Built before the first wait: a code that is no segment fails here.
    const QString path = apiPath(u"/settings/rates/%1", {code});
    co_await m_api->del(path);
}

} // namespace tandivo
