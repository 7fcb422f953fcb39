// What a user checks of the cash book: "/cash/books" with each book's
// totals and balance, and "/cash/entries" (of one book with "bookId"),
// newest first. Entries come in as documents (cash_entry_document.cpp).
#include "cash_books.h"
#include "http_json.h"
#include "json_members.h"
#include "routes.h"

#include <httplib.h>

#include <algorithm>

namespace tandivo::standin {

void addCashRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.get("/cash/books", [&store](const Caller &, const httplib::Request &, httplib::Response &res) {
        sendJson(res, store.transaction([](StandinStore &s) { return cashBooksWithTotals(s); }));
    });
    routes.get("/cash/entries",
               [&store](const Caller &, const httplib::Request &req, httplib::Response &res) {
                   const std::string bookId = req.get_param_value("bookId");
                   boost::json::array entries = store.transaction([&](StandinStore &s) {
                       boost::json::array out;
                       for (const boost::json::value &v : s.records(kCashEntryKind))
                           if (bookId.empty() || textMember(v.as_object(), "bookId").value_or("") == bookId)
                               out.push_back(v);
                       return out;
                   });
                   std::reverse(entries.begin(), entries.end());
                   sendJson(res, entries);
               });
}

} // namespace tandivo::standin
