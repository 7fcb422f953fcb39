// The "cash_entry" kind, posted to "/cash/entries" or uploaded: money in or
// out of a cash book, or moved from it to another book of the business. A
// move is kept twice: as the move out of its book and as money in to the
// other, so that each book's ledger shows it and both balances change.
#include "cash_books.h"
#include "cash_import.h"
#include "document_kinds.h"
#include "json_members.h"
#include "product_records.h"
#include "text_rules.h"

#include "core/json_convert.h"

#include <cmath>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// Checks cash entries and stores new ones. checkCashEntry turns a body into normalised fields plus
// the source book and, for a move, the target book, throwing a Refusal at the first problem and
// writing nothing. applyCashEntry adds the id, time, user and UUID, stores the entry and, for a
// move, a second one built by arrivalOf. Edits and corrections call the same check and arrivalOf,
// so a rule changed here applies to them too. openBook treats an archived book like an unknown
// one.
bj::object openBook(StandinStore &s, std::string_view id, const std::string &complaint)
{
    std::optional<bj::object> book = s.record(kCashBookKind, id);
    if (!book || tandivo::json::flagOr(*book, "archived", false))
        throw Refusal(400, complaint);
    return *book;
}

// Copies the name as it is now, so an entry can be shown without looking the record up again.
bj::value nameRef(const bj::object &record)
{
    return bj::object{{"id", record.at("id")}, {"name", record.at("name")}};
}

// A member that is text or null (missing counts as null).
bj::value textOrNullIn(const bj::object &body, std::string_view key)
{
    const bj::value *v = body.if_contains(key);
    if (!v || v->is_null())
        return nullptr;
    // Refusing other types here lets callers use get_string on any result that is not null.
    if (!v->is_string())
        throw Refusal(400, "\"" + std::string(key) + "\" must be text or null.");
    return *v;
}

// The category an entry names: null, or a known one.
bj::value categoryRef(StandinStore &s, const bj::value &id)
{
    if (id.is_null())
        return nullptr;
    // Sub-categories are looked up in the same kind as categories.
    const std::optional<bj::object> category = s.record("cash_category", id.get_string());
    if (!category)
        throw Refusal(400, "Unknown category.");
    return nameRef(*category);
}

bj::object applyCashEntry(StandinStore &s, const Caller &caller, const bj::object &body)
{
    CheckedCashEntry checked = checkCashEntry(s, body);
    bj::object entry{{"id", newRecordId("centry-")}};
    for (const auto &kv : checked.fields)
        entry[kv.key()] = kv.value();
    entry["correctedAt"] = nullptr;
    entry["reversesId"] = nullptr;
    entry["createdAt"] = isoUtc(nowSeconds());
    entry["user"] = recordedBy(caller);
    // at() throws when the member is missing, so a body that gets here must carry a "clientUuid".
    entry["clientUuid"] = body.at("clientUuid");
    s.putRecord(kCashEntryKind, entry);
    // Comes after the entry has its id, because the arrival stores that id as "transferOfId".
    if (checked.target)
        s.putRecord(kCashEntryKind, arrivalOf(entry, checked.book, *checked.target, newRecordId("centry-")));
    return entry;
}

} // namespace

CheckedCashEntry checkCashEntry(StandinStore &s, const bj::object &body)
{
    const bj::object book = openBook(s, textMember(body, "bookId").value_or(""), "Unknown cash book.");
    const std::string type = textMember(body, "type").value_or("");
    if (type != "IN" && type != "OUT" && type != "TRANSFER")
        throw Refusal(400, "\"type\" must be IN, OUT or TRANSFER.");
    const bj::value *amountValue = body.if_contains("amount");
    // A missing or unreadable amount becomes 0 and is refused below.
    const double amount = amountValue ? tandivo::json::numberOf(*amountValue).value_or(0) : 0;
    // Written as !(amount > 0) so that NaN is refused as well; isfinite stops infinity.
    if (!(amount > 0) || !std::isfinite(amount))
        throw Refusal(400, "Enter an amount greater than zero.");
    const bj::value date = textOrNullIn(body, "date");
    // The first ten characters are the day in a text such as "2026-04-03T09:30"; the date is
    // stored as it was sent.
    if (!date.is_null() && !sheetDate(std::string_view(date.get_string()).substr(0, 10), false))
        throw Refusal(400, "\"date\" must be a date and time.");
    const bool transfer = type == "TRANSFER";
    std::optional<bj::object> target;
    if (transfer) {
        const std::string targetId = textMember(body, "transferBookId").value_or("");
        target = openBook(s, targetId, "Choose the book the money is going to.");
        // A move within one book would take the amount out and put it back in, leaving two entries
        // and no change.
        if (targetId == textMember(book, "id"))
            throw Refusal(400, "Money moves to another book.");
    }
    // Moves carry no category, even if the body sends one, as they are neither income nor expense.
    const bj::value categoryId = transfer ? bj::value(nullptr) : textOrNullIn(body, "categoryId");
    const bj::value subCategoryId = transfer ? bj::value(nullptr) : textOrNullIn(body, "subCategoryId");
    const std::string mode = textMember(body, "mode").value_or("");

    // Holds only what a body may decide. The id, creation time, user and correction marks are left
    // out on purpose: update copies every member here over the stored entry.
    bj::object fields{{"bookId", book.at("id")},
                      {"book", nameRef(book)},
                      {"date", date.is_null() ? bj::value(isoUtc(nowSeconds())) : date},
                      {"type", type},
                      {"amount", amount},
                      {"categoryId", categoryId},
                      {"category", categoryRef(s, categoryId)},
                      {"subCategoryId", subCategoryId},
                      {"subCategory", categoryRef(s, subCategoryId)},
                      {"mode", mode.empty() ? std::string("cash") : mode},
                      {"party", textOrNullIn(body, "party")},
                      {"note", textOrNullIn(body, "note")},
                      {"reference", textOrNullIn(body, "reference")},
                      {"transferBookId", target ? target->at("id") : bj::value(nullptr)}};
    return {std::move(fields), book, std::move(target)};
}

// Starts from a copy, so amount, date, mode, party and reference match the outgoing side. Moving
// 100 from one book to another gives a TRANSFER of 100 in the first and an IN of 100 in the
// second. The caller picks the id: a new one for a new move, the old one when a move is edited.
bj::object arrivalOf(const bj::object &entry, const bj::object &book, const bj::object &target, std::string id)
{
    bj::object arrived = entry;
    arrived["id"] = std::move(id);
    arrived["bookId"] = target.at("id");
    arrived["book"] = nameRef(target);
    arrived["type"] = "IN";
    // Nulled because the copied value names the target, which is now this entry's own book.
    arrived["transferBookId"] = nullptr;
    arrived["transferOfId"] = entry.at("id");
    arrived["note"] = "Moved from " + textMember(book, "name").value_or("another book");
    // Only the outgoing entry keeps the UUID it was posted with.
    arrived.erase("clientUuid");
    return arrived;
}

// Ties the posted path to applyCashEntry. The values are positional and must follow the order
// DocumentKind expects.
DocumentKind cashEntryKind()
{
    return {"cash_entry", "/cash/entries", kCashEntryKind, applyCashEntry, isOwner, true, kNotTheOwner};
}

} // namespace tandivo::standin
