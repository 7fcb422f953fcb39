#pragma once

// The business's calendar days. The stand-in takes the zone it runs in (TZ)
// as the business's: a time sent with its zone ("2026-03-05T23:30:00.000Z")
// falls on the local day of that moment, in winter and in summer time; a
// bare day ("2026-03-05", as imports file them) is that day as written.

#include <boost/json/object.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tandivo::standin {

// The local day of a date or time text, written yyyy-MM-dd; "" when the
// text is neither.
std::string localDayOf(std::string_view dateText);
// The local day of a cash entry's "date".
std::string localDayOf(const boost::json::object &entry);

// The moment a time text names, in seconds since the epoch; none for a bare
// day or a text that is no time.
std::optional<int64_t> instantOf(std::string_view timeText);

// Whether the text is a day written yyyy-MM-dd.
bool isDayText(std::string_view text);

} // namespace tandivo::standin
