/*
 * Asks the service for a hotel report and has the answer read on another thread.
 */
#include "features/hotel/reports/report_request.h"

#include "core/off_thread.h"
#include "core/user_error.h"
#include "data/remote/api_client.h"

#include <QCoreApplication>

#include <boost/json/value.hpp>

namespace tandivo::hotel {

// The query and currency are taken by value so that they outlive the caller's arguments while this
// waits; `api` must outlive the request.
QCoro::Task<HotelReport> fetchHotelReport(ApiClient &api, ApiQuery query, QString currency)
{
    std::optional<boost::json::value> answer =
        co_await api.get(QStringLiteral("/hotel/reports"), std::move(query));
    if (!answer || !answer->is_object())
        throw UserError(QCoreApplication::translate("HotelReport", "The report sent is not a JSON object."));
    // The lambda owns the answer and currency it reads. get_object relies on the is_object check
    // above.
    auto read = [answer = std::move(*answer), currency = std::move(currency)] {
        return readHotelReport(answer.get_object(), currency);
    };
    HotelReport report = co_await runOffThread(std::move(read));
    co_return report;
}

} // namespace tandivo::hotel
