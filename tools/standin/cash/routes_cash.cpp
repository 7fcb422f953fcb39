// What a user checks of the cash book: "/cash/books" with each book's
// totals and balance, and "/cash/entries" (of one book with "bookId", from
// and to a day, of a category, at most "take"), the last recorded first. The
// days of "from" and "to" are the business's calendar days, which the client
// picks on its local calendar; the stand-in takes the zone it runs in (TZ) as
// the business's, so an entry made at 23:30 local is found on that day
// wherever UTC has got to. New entries
// come in as documents (cash_entry_document.cpp); changes to them, books and
// categories have their own files. Only the owner of the business gets in.
#include "cash_books.h"
#include "http_json.h"
#include "json_members.h"
#include "local_days.h"
#include "routes.h"
#include "streamed_json.h"

#include <httplib.h>

#include <charconv>
#include <cstdint>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

bool usesCategory(const bj::object &entry, const std::string &categoryId)
{
    return textMember(entry, "categoryId").value_or("") == categoryId ||
           textMember(entry, "subCategoryId").value_or("") == categoryId;
}

} // namespace

void addCashRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.get("/cash/books", [&store](const Caller &caller, const httplib::Request &, httplib::Response &res) {
        if (!keepsTheCash(caller, res))
            return;
        StoreReader snapshot(store.file());
        sendJson(res, cashBooksWithTotals(snapshot, false));
    });
    routes.get("/cash/entries",
               [&store, &streams = routes.streams()](const Caller &caller, const httplib::Request &req,
                                                     httplib::Response &res) {
                   if (!keepsTheCash(caller, res))
                       return;
                   const std::string bookId = req.get_param_value("bookId");
                   const std::string from = req.get_param_value("from");
                   const std::string to = req.get_param_value("to");
                   const std::string categoryId = req.get_param_value("categoryId");
                   const std::string takeText = req.get_param_value("take");
                   size_t take = SIZE_MAX;
                   if (!takeText.empty()) {
                       const auto [end, ec] = std::from_chars(takeText.data(), takeText.data() + takeText.size(), take);
                       if (ec != std::errc() || end != takeText.data() + takeText.size()) {
                           sendError(res, 400, "\"take\" must be a whole number.");
                           return;
                       }
                   }
                   // Newest first (the last recorded at the top), written as read
                   // from a snapshot: a ledger runs to tens of thousands of entries.
                   auto reader = std::make_shared<StoreReader>(store.file());
                   auto answer = std::make_shared<StreamedJson>(streams.started(req.path));
                   Statement &rows = reader->records(kCashEntryKind, true);
                   if (bookId.empty() && from.empty() && to.empty() && categoryId.empty()) {
                       answer->list(atMost(take, storedRows(reader, rows)));
                   } else {
                       answer->list(atMost(take, storedRowsWhere(reader, rows, [=](const bj::object &e) {
                                               return (bookId.empty() ||
                                                       textMember(e, "bookId").value_or("") == bookId) &&
                                                      (from.empty() || localDayOf(e) >= from) &&
                                                      (to.empty() || localDayOf(e) <= to) &&
                                                      (categoryId.empty() || usesCategory(e, categoryId));
                                           })));
                   }
                   sendStreamed(res, std::move(answer));
               });
    addCashBookEditRoutes(routes);
    addCashEntryChangeRoutes(routes);
    addCashCategoryRoutes(routes);
    addCashReportRoutes(routes);
}

} // namespace tandivo::standin
