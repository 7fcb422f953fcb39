#pragma once

// Cash books as the service keeps them: "cash_book" records (an opening
// balance) and "cash_entry" records of money in, out, or moved to another
// book. A book's totals and balance are worked out from its entries.

#include "routes.h"
#include "standin_store.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <optional>
#include <string>

#include <string_view>

namespace tandivo::standin {

class StoreReader;

inline constexpr std::string_view kCashBookKind = "cash_book";
inline constexpr std::string_view kCashEntryKind = "cash_entry";

inline constexpr std::string_view kCashCategoryKind = "cash_category";

// Every book with its "totalIn", "totalOut", "totalMoved" and "balance";
// closed (archived) books only when `withClosed`; read from one snapshot.
boost::json::array cashBooksWithTotals(StoreReader &snapshot, bool withClosed = true);

// An entry's fields as a body gives them, checked: its book open, its type,
// an amount above 0, a date, known categories, and for a move another open
// book to go to. Throws Refusal (document_kinds.h).
struct CheckedCashEntry
{
    boost::json::object fields; // bookId, book, date, type, amount, categories, mode, party ... transferBookId
    boost::json::object book;
    std::optional<boost::json::object> target; // of a move
};
CheckedCashEntry checkCashEntry(StandinStore &store, const boost::json::object &body);
// The other side of a move: money in to the target book, under `id`.
boost::json::object arrivalOf(const boost::json::object &entry, const boost::json::object &book,
                              const boost::json::object &target, std::string id);

inline constexpr std::string_view kNotTheOwner = "Only the owner of the business keeps the cash book.";

// The cash book is the owner's. True for the owner of the business; anyone
// else is answered 403.
bool keepsTheCash(const Caller &caller, httplib::Response &res);
bool isOwner(const Caller &caller);

// Books made, changed and closed, and the daily reminder's settings.
void addCashBookEditRoutes(Routes &routes);
// Entries changed in place, corrected (reversed and entered again) and
// deleted, each once per "clientUuid".
void addCashEntryChangeRoutes(Routes &routes);
// Two-level categories, their removal and the starter set.
void addCashCategoryRoutes(Routes &routes);
// The report over a period and its CSV.
void addCashReportRoutes(Routes &routes);

} // namespace tandivo::standin
