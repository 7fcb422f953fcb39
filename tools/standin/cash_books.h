#pragma once

// Cash books as the service keeps them: "cash_book" records (an opening
// balance) and "cash_entry" records of money in, out, or moved to another
// book. A book's totals and balance are worked out from its entries.

#include "standin_store.h"

#include <boost/json/array.hpp>

#include <string_view>

namespace tandivo::standin {

inline constexpr std::string_view kCashBookKind = "cash_book";
inline constexpr std::string_view kCashEntryKind = "cash_entry";

// Every book with its "totalIn", "totalOut", "totalMoved" and "balance".
boost::json::array cashBooksWithTotals(StandinStore &store);

} // namespace tandivo::standin
