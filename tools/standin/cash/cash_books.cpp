/*
 * Works out what each cash book holds and checks that the caller is the owner. Cash events from
 * one snapshot are first summed per book id. The book records are then copied and given those
 * sums, with a balance that starts from the opening amount. The owner check sends its own refusal,
 * so a caller only has to return.
 */
#include "cash_books.h"

#include "document_reading.h"
#include "http_json.h"
#include "json_members.h"
#include "store_reader.h"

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

bj::array cashBooksWithTotals(StoreReader &snapshot, bool withClosed)
{
    // A move is out of one book and into the other.
    std::map<std::string, BookTotals> totals;
    const DocumentReading cash =
        readDocuments(snapshot, {.kinds = {EventKind::cashIn, EventKind::cashOut, EventKind::transfer}});
    for (const DocumentEvent &e : cash.events()) {
        BookTotals &t = totals[e.cash.book.id];
        if (e.kind == EventKind::transfer) {
            t.moved += e.total;
            // A move counts on both sides: 50 moved adds 50 to the source's moved and 50 to the
            // target's in.
            totals[e.cash.toBook.id].in += e.total;
        } else {
            (e.kind == EventKind::cashIn ? t.in : t.out) += e.total;
        }
    }
    bj::array books;
    snapshot.eachRecord(kCashBookKind, [&](const bj::object &book) {
        if (withClosed || !tandivo::json::flagIfTrue(book, "archived"))
            books.push_back(book);
    });
    for (bj::value &v : books) {
        bj::object &book = v.as_object();
        // A book without events gets zeros here, so its balance is its opening amount.
        const BookTotals t = totals[textMember(book, "id").value_or("")];
        book["totalIn"] = roundCents(t.in);
        book["totalOut"] = roundCents(t.out);
        book["totalMoved"] = roundCents(t.moved);
        // Opening 100 with 40 in, 25 out and 10 moved gives 105.
        book["balance"] =
            roundCents(tandivo::json::numberOr(book, "openingBalance", 0) + t.in - t.out - t.moved);
    }
    return books;
}

} // namespace tandivo::standin
