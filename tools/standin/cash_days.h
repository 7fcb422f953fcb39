#pragma once

// The business's calendar day of a cash entry: a date sent with a time
// (UTC, "2026-03-05T23:30:00.000Z") falls on the local day of the zone the
// stand-in runs in; a bare day ("2026-03-05", as imports file them) is that
// day as written. "" when the text is neither.

#include <boost/json/object.hpp>

#include <string>
#include <string_view>

namespace tandivo::standin {

std::string localDayOf(std::string_view dateText);
std::string localDayOf(const boost::json::object &entry);

} // namespace tandivo::standin
