/*
 * Adds up the cash entries book by book and decides who may see the result. The totals go onto the
 * book objects handed back and are not written to the store, so each call works them out afresh.
 * Route handlers ask keepsTheCash first and return at once on false, because the 403 is then
 * already in the response.
 */
#include "cash_books.h"

#include "http_json.h"
#include "json_members.h"

#include "core/json_convert.h"
#include "core/money.h"

#include <map>

namespace tandivo::standin {

namespace bj = boost::json;

namespace {

struct BookTotals
{
    double in = 0;
    double out = 0;
    double moved = 0;
};

} // namespace

bool isOwner(const Caller &caller)
{
    return tandivo::json::flagIfTrue(caller.user, "isOwner");
}

bool keepsTheCash(const Caller &caller, httplib::Response &res)
{
    if (isOwner(caller))
        return true;
    sendError(res, 403, std::string(kNotTheOwner));
    return false;
}

bj::array cashBooksWithTotals(StandinStore &store, bool withClosed)
{
    std::map<std::string, BookTotals> totals;
    for (const bj::value &v : store.records(kCashEntryKind)) {
        const bj::object &e = v.as_object();
        BookTotals &t = totals[textMember(e, "bookId").value_or("")];
        const std::string type = textMember(e, "type").value_or("");
        const double amount = tandivo::json::numberOr(e, "amount", 0);
        (type == "IN" ? t.in : type == "OUT" ? t.out : t.moved) += amount;
    }
    bj::array books;
    for (bj::value &v : store.records(kCashBookKind))
        if (withClosed || !tandivo::json::flagIfTrue(v.as_object(), "archived"))
            books.push_back(std::move(v));
    for (bj::value &v : books) {
        bj::object &book = v.as_object();
        // A book without entries gets zeroed totals here, so its balance is its opening balance.
        const BookTotals t = totals[textMember(book, "id").value_or("")];
        book["totalIn"] = roundCents(t.in);
        book["totalOut"] = roundCents(t.out);
        book["totalMoved"] = roundCents(t.moved);
        // Opening 100, in 50, out 20 and moved 30 give 100; the sums are rounded only here, once
        // each.
        book["balance"] =
            roundCents(tandivo::json::numberOr(book, "openingBalance", 0) + t.in - t.out - t.moved);
    }
    return books;
}

} // namespace tandivo::standin
