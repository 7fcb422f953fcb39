#pragma once

// GET "/hotel/reports" for a period and grouping, read into a HotelReport
// off the interface thread (a year of days and thousands of guests).
// An answer that is not a JSON object fails the load.

#include "features/hotel/reports/hotel_report.h"

#include "data/remote/api_path.h"

#include <QCoro/QCoroTask>

namespace tandivo {
class ApiClient;
}

namespace tandivo::hotel {

QCoro::Task<HotelReport> fetchHotelReport(ApiClient &api, ApiQuery query, QString currency);

} // namespace tandivo::hotel
