// Cash entries as the document reading reads them: money in, money out, and
// a move between books read once, from the entry the money left by; its
// arrival ("transferOfId") is the same money and is not read again. An entry
// is in its book's currency.
#include "cash_books.h"
#include "local_days.h"
#include "reading_source.h"

namespace tandivo::standin::reading {

namespace {

struct BookSeen
{
    std::string name;
    std::string currency;
};

// The id is the entry's own id member when that has text, else the one in the embedded object; the
// name comes from the embedded object alone. An entry with just a category id keeps that id with
// an empty name.
Named categoryIn(const bj::object &entry, std::string_view idKey, std::string_view key)
{
    Named named = namedIn(entry, key);
    if (const std::string id = textIn(entry, idKey); !id.empty())
        named.id = id;
    return named;
}

} // namespace

void readCash(Context &c)
{
    if (!c.wantsAny({EventKind::cashIn, EventKind::cashOut, EventKind::transfer}))
        return;
    // Filled before the entries are read, because each entry takes its book's name and currency
    // from here.
    std::map<std::string, BookSeen> books;
    c.source().each(kCashBookKind, {}, [&](const bj::object &book) {
        books[textIn(book, "id")] = {textIn(book, "name"), c.currencyOf(book)};
    });
    c.source().each(kCashEntryKind, c.onTheDays(), [&](const bj::object &entry) {
        if (entry.contains("transferOfId") && !entry.at("transferOfId").is_null())
            return;
        const std::string type = textIn(entry, "type");
        DocumentEvent e;
        if (type == "TRANSFER")
            e.kind = EventKind::transfer;
        else if (type == "IN" || type == "OUT")
            e.kind = type == "IN" ? EventKind::cashIn : EventKind::cashOut;
        else
            return;
        // The day is tested after dateFrom has set it; an entry without a readable date is left
        // out.
        if (!c.wants(e.kind) || !dateFrom(e, textIn(entry, "date")) || !c.holds(e.day))
            return;
        c.startEvent();
        e.id = textIn(entry, "id");
        e.type = type;
        e.total = numberIn(entry, "amount");
        const std::string bookId = textIn(entry, "bookId");
        const auto book = books.find(bookId);
        // An entry whose book is not in the map still counts: it falls back to the business's
        // currency and to the book name the entry carries itself.
        e.currency = book == books.end() ? c.businessCurrency() : book->second.currency;
        e.cash.book = {bookId, book == books.end() ? namedIn(entry, "book").name : book->second.name};
        if (e.kind == EventKind::transfer) {
            const std::string toId = textIn(entry, "transferBookId");
            const auto to = books.find(toId);
            e.cash.toBook = {toId, to == books.end() ? std::string() : to->second.name};
        } else {
            e.cash.category = categoryIn(entry, "categoryId", "category");
            e.cash.subCategory = categoryIn(entry, "subCategoryId", "subCategory");
        }
        e.cash.mode = textMember(entry, "mode").value_or("cash");
        e.cash.note = textIn(entry, "note");
        e.cash.reversesId = textIn(entry, "reversesId");
        // A transfer gets no tender, since its money goes to another book; cash in and cash out
        // get one for the full amount.
        if (e.kind != EventKind::transfer)
            e.tenders.push_back({e.cash.mode, e.total});
        e.party = {std::string(), textIn(entry, "party")};
        e.reference = textIn(entry, "reference");
        e.user = namedIn(entry, "user");
        // The books came from the map and not through find(), so the event's dependence on them is
        // noted by hand, after startEvent() and before finish().
        c.reads(kCashBookKind, e.cash.book.id);
        c.reads(kCashBookKind, e.cash.toBook.id);
        c.finish(e);
        c.add(std::move(e));
    });
}

} // namespace tandivo::standin::reading
