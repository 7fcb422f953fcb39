/*
 * Sends the daily summary's requests: reads and settings go straight to the API client, while a
 * send goes through sendAction and the engine. An answer without a value becomes JSON null, which
 * DailySummary and SummarySettings reject and SummarySent takes as an empty result.
 */
#include "services/reports/summary_service.h"

#include "core/json_convert.h"
#include "data/remote/api_client.h"
#include "data/remote/request_options.h"
#include "services/sync/send_action.h"

#include <stdexcept>

namespace tandivo::reports {

namespace bj = boost::json;

QCoro::Task<DailySummary> DailySummaryService::today() const
{
    const std::optional<bj::value> answer = co_await m_api->get(QStringLiteral("/reports/daily-summary"));
    co_return DailySummary::fromJson(answer.value_or(bj::value()));
}

QCoro::Task<SummarySettings> DailySummaryService::settings() const
{
    RequestOptions options;
    options.neverCached = true;
    ApiQuery noQuery;
    const std::optional<bj::value> answer =
        co_await m_api->get(QStringLiteral("/reports/daily-summary/settings"), noQuery, options);
    co_return SummarySettings::fromJson(answer.value_or(bj::value()));
}

QCoro::Task<> DailySummaryService::saveSettings(SummarySettings settings, int utcOffsetMinutes) const
{
    bj::object body = settings.toBody(utcOffsetMinutes);
    co_await m_api->put(QStringLiteral("/reports/daily-summary/settings"), std::move(body));
}

QCoro::Task<SummarySent> DailySummaryService::sendNow(QDate day, ActionKey key) const
{
    // The text contains the day, so a retry for the same day asks the key for its uuid under the
    // same text.
    const QString uuid = key.uuidFor(QStringLiteral("daily-summary-send ") + day.toString(Qt::ISODate));
    // A service made without an engine stops here, before any request is built.
    if (!m_engine)
        throw std::logic_error("a summary is sent through the store of kept actions");
    ActionRequest request{.path = QStringLiteral("/reports/daily-summary/send"),
                          .body = {{"clientUuid", json::toJsonString(uuid)}},
                          .subject = day.toString(Qt::ISODate)};
    const std::optional<bj::value> answer =
        co_await sendAction(*m_engine, actions::dailySummary, std::move(request), key);
    // Reached only when sendAction did not throw, so a failed send leaves the key unfinished for
    // the retry. It also comes before the parse, because the service has already answered by then.
    key.done();
    co_return SummarySent::fromJson(answer.value_or(bj::value()));
}

} // namespace tandivo::reports
