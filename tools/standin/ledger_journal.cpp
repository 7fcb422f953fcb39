/*
 * Writes journal entries to the store by two routes that meet in storeEntry: postJournal checks a
 * caller's debits and credits first, while automatic entries arrive as signed amounts from
 * ledger_postings. Changes flow from catchUpLedger through recordsMoved and postMoved to either a
 * replacement of the touched entries or a full rebuild. The two routes share the number counter in
 * the store's meta and the id form "je-" plus source key, by which an entry is found again.
 * Replacing works by removing first and posting second, with a map from source key to number
 * carried between the two steps.
 */
#include "ledger_journal.h"

#include "cash_books.h"
#include "demo_sales_documents.h"
#include "document_kinds.h"
#include "document_reading.h"
#include "json_members.h"
#include "ledger_chart.h"
#include "ledger_postings.h"
#include "local_days.h"
#include "payroll_ledger.h"
#include "purchases.h"
#include "routes.h"
#include "sqlite_db.h"

#include "core/json_convert.h"
#include "core/money.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <boost/json/array.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <algorithm>
#include <set>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// Marks an older stand-in left: one record per kind and moment of a
// document that came, changed or went.
constexpr std::string_view kLedgerDirtyKind = "ledger_dirty";
// Its presence alone tells that a rebuild has finished; the value is not read.
constexpr std::string_view kLedgerBuiltKey = "ledger-built";
// Holds the last number given out, as decimal text; when missing, the count starts from 0.
constexpr std::string_view kLedgerEntryNoKey = "ledger-entry-no";

// Pads to five digits but does not cut longer numbers: 12 gives "JE-00012" and 123456 gives
// "JE-123456".
std::string ledgerEntryNoText(long long n)
{
    char text[32];
    std::snprintf(text, sizeof text, "JE-%05lld", n);
    return text;
}

// Reads the counter and writes it back one higher, so it must run inside the store's transaction
// or two entries could get the same number. The counter does not go back when an entry is removed,
// which leaves a gap rather than giving an old number to a new source.
std::string nextEntryNo(StandinStore &store)
{
    const long long last = std::stoll(store.meta(kLedgerEntryNoKey).value_or("0"));
    store.setMeta(kLedgerEntryNoKey, std::to_string(last + 1));
    return ledgerEntryNoText(last + 1);
}

// Whole cents let sums be compared exactly, which doubles do not. The product must be rounded and
// not cut: 0.29 * 100 comes out just under 29 as a double, and a plain cast would give 28.
long long inCents(double x)
{
    return std::llround(roundCents(x) * 100);
}

struct StoredLine
{
    std::string accountId;
    double debit = 0;
    double credit = 0;
};

// Both routes store through here, so the record has one shape whatever made it. The total adds up
// the debit side alone, which is enough because the lines are expected to balance already; nothing
// here checks that. `automatic` decides whether later replacements and rebuilds may remove the
// entry.
bj::object storeEntry(StandinStore &store, const std::string &id, const std::string &entryNo,
                      const AutoEntry &e, const std::vector<StoredLine> &lines, bool automatic)
{
    bj::array out;
    double total = 0;
    for (const StoredLine &l : lines) {
        out.push_back(bj::object{
            {"accountId", l.accountId}, {"debit", roundCents(l.debit)}, {"credit", roundCents(l.credit)}});
        total += roundCents(l.debit);
    }
    bj::object record{{"id", id},
                      {"entryNo", entryNo},
                      {"date", e.date},
                      {"memo", e.memo},
                      {"reference", e.reference},
                      {"journal", e.journal},
                      {"sourceType", e.sourceType},
                      {"sourceKey", e.sourceKey},
                      {"automatic", automatic},
                      {"total", roundCents(total)},
                      {"lines", std::move(out)},
                      {"createdAt", e.date}};
    store.putRecord(kJournalEntryKind, record);
    return record;
}

// Turns the sign into a side: 25 becomes a debit of 25, -25 a credit of 25, so stored amounts are
// not negative.
std::vector<StoredLine> signedLines(const std::vector<AutoLine> &lines)
{
    std::vector<StoredLine> out;
    for (const AutoLine &l : lines)
        out.push_back({l.accountId, l.amount > 0 ? l.amount : 0, l.amount < 0 ? -l.amount : 0});
    return out;
}

// Posts an automatic entry under the number it had before, when it had one.
void postAutomatic(StandinStore &store, const AutoEntry &e, std::map<std::string, std::string> &numbers)
{
    const auto kept = numbers.find(e.sourceKey);
    const std::string entryNo = kept != numbers.end() ? kept->second : nextEntryNo(store);
    // The id is built from the source key, so postEventsOf can look the entry up directly without
    // searching the journal.
    storeEntry(store, "je-" + e.sourceKey, entryNo, e, signedLines(e.lines), true);
}

// Takes away the automatic entries `drop` chooses; their numbers by source.
std::map<std::string, std::string> removeAutomatic(StandinStore &store, const MomentSpan &span,
                                                   const std::function<bool(const bj::object &)> &drop)
{
    std::map<std::string, std::string> numbers;
    // Ids are gathered during the walk and removed after it, so that the records are not changed
    // while they are being read.
    std::vector<std::string> ids;
    store.eachRecord(kJournalEntryKind, span, [&](const bj::object &entry) {
        if (!tandivo::json::flagIfTrue(entry, "automatic") || !drop(entry))
            return;
        numbers[textMember(entry, "sourceKey").value_or("")] = textMember(entry, "entryNo").value_or("");
        ids.push_back(textMember(entry, "id").value_or(""));
    });
    for (const std::string &id : ids)
        store.removeRecord(kJournalEntryKind, id);
    return numbers;
}

bool isOpening(const bj::object &entry)
{
    return textMember(entry, "sourceType").value_or("") == "OPENING";
}

// A book with no opening balance gives no entry and is not counted.
size_t postOpenings(StandinStore &store, std::map<std::string, std::string> &numbers)
{
    size_t written = 0;
    for (const bj::value &v : store.records(kCashBookKind)) {
        if (const std::optional<AutoEntry> e = openingEntryOf(store, v.as_object())) {
            postAutomatic(store, *e, numbers);
            ++written;
        }
    }
    return written;
}

void clearDirty(StandinStore &store)
{
    for (const bj::value &v : store.records(kLedgerDirtyKind))
        store.removeRecord(kLedgerDirtyKind, textMember(v.as_object(), "id").value_or(""));
}

// The automatic entries a record's events may have made.
std::vector<std::string> sourcesOf(const RecordRef &r)
{
    std::vector<std::string> kinds;
    if (r.kind == "sales_order")
        kinds = {"sale", "refund", "quotation"};
    else if (r.kind == "payment")
        kinds = {"customerPayment"};
    else if (r.kind == "purchase")
        kinds = {"goodsReceipt"};
    else if (r.kind == "purchase_return")
        kinds = {"supplierReturn"};
    else if (r.kind == "supplier_payment")
        kinds = {"supplierPayment"};
    else if (r.kind == "cash_entry")
        kinds = {"cashIn", "cashOut", "transfer"};
    for (std::string &k : kinds)
        k += ":" + r.id;
    return kinds;
}

std::string postingDate(const std::string &text)
{
    if (text.empty())
        return ledgerTimeText(nowSeconds());
    // A bare day is kept as its own midnight without passing through a time zone, which could move
    // it to a neighbouring day.
    if (isDayText(text))
        return text + "T00:00:00.000";
    if (const std::optional<int64_t> at = instantOf(text))
        return ledgerTimeText(*at);
    throw Refusal(422, "\"date\" must be a date.");
}

} // namespace

std::string ledgerTimeText(int64_t secondsSinceEpoch)
{
    // Uses the local zone of the machine the program runs on. The input is whole seconds, so the
    // milliseconds come out as 000.
    return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch)
        .toLocalTime()
        .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))
        .toStdString();
}

bj::object postJournal(StandinStore &store, const JournalPosting &posting)
{
    // Makes the starter chart if there is none, so that the account codes below can be found.
    ledgerAccounts(store);
    const std::string id = posting.sourceKey.empty() ? std::string() : "je-" + posting.sourceKey;
    // A repeated key is answered before the lines are looked at, so a caller may safely retry, but
    // different amounts under the same key change nothing.
    if (!id.empty())
        if (std::optional<bj::object> posted = store.record(kJournalEntryKind, id))
            return std::move(*posted);
    std::vector<StoredLine> lines;
    long long debits = 0;
    long long credits = 0;
    for (const JournalLine &l : posting.lines) {
        const std::optional<bj::object> account = accountByCode(store, l.accountCode);
        if (!account)
            throw Refusal(422, "No account has the code " + l.accountCode + ".");
        if (!std::isfinite(l.debit) || !std::isfinite(l.credit) || l.debit < 0 || l.credit < 0)
            throw Refusal(422, "Amounts must be numbers of 0 or more.");
        lines.push_back({textMember(*account, "id").value_or(""), l.debit, l.credit});
        // Each line is rounded before it is added, as storeEntry rounds each line; comparing
        // unrounded sums could accept an entry whose stored lines differ by a cent.
        debits += inCents(l.debit);
        credits += inCents(l.credit);
    }
    // Amounts that round to nothing count as none: a debit of 0.004 is refused here.
    if (debits == 0)
        throw Refusal(422, "An entry needs an amount.");
    if (debits != credits)
        throw Refusal(422, "Debits and credits must be equal.");
    AutoEntry e{.sourceKey = posting.sourceKey,
                .sourceType = posting.sourceType,
                .journal = posting.journal,
                .memo = posting.memo,
                .reference = posting.reference,
                .date = postingDate(posting.date)};
    // The number is taken after the last check, so a refused posting does not use one up.
    const std::string entryNo = nextEntryNo(store);
    std::string entryId = id;
    // Without a source key the entry number makes the id unique: "JE-00012" gives "je-je-00012".
    if (entryId.empty()) {
        entryId = "je-" + entryNo;
        for (char &c : entryId)
            c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return storeEntry(store, entryId, entryNo, e, lines, false);
}

void installLedgerWatch(const std::string &storeFile)
{
    // An older stand-in watched the documents with triggers of the file;
    // the store now notes its changes itself (StandinStore::takeChanges).
    Db db(storeFile);
    for (const char *trigger : {"ledger_watch_insert", "ledger_watch_update", "ledger_watch_delete"})
        db.exec(std::string("DROP TRIGGER IF EXISTS ") + trigger);
}

// Stays true after the first finished rebuild, since nothing here clears the key.
bool ledgerBuilt(StandinStore &store)
{
    return store.meta(kLedgerBuiltKey).has_value();
}

// `events` must cover what the given records hold now: their old entries are removed first, and a
// record without an event, such as a deleted one, ends up with none. Numbers are kept by source
// key, so a sale posted again keeps its number, while an order that turned from sale to refund
// gets a new one.
void postEventsOf(StandinStore &store, const std::set<RecordRef> &records, const std::vector<DocumentEvent> &events)
{
    ledgerAccounts(store);
    std::map<std::string, std::string> numbers; // by source, of the entries replaced
    for (const RecordRef &r : records) {
        for (const std::string &source : sourcesOf(r)) {
            const std::optional<bj::object> entry = store.record(kJournalEntryKind, "je-" + source);
            // An entry that was not posted automatically is left alone even when its key matches.
            if (!entry || !tandivo::json::flagIfTrue(*entry, "automatic"))
                continue;
            numbers[source] = textMember(*entry, "entryNo").value_or("");
            store.removeRecord(kJournalEntryKind, "je-" + source);
        }
    }
    for (const DocumentEvent &e : events)
        if (const std::optional<AutoEntry> entry = automaticEntryOf(store, e))
            postAutomatic(store, *entry, numbers);
}

void postOpeningsAgain(StandinStore &store)
{
    // The openings of the other books go too, which also clears the entry of a book that was
    // deleted or whose opening became 0; the rest get their numbers back.
    std::map<std::string, std::string> numbers = removeAutomatic(store, {}, isOpening);
    postOpenings(store, numbers);
}

std::set<RecordRef> recordsMoved(StandinStore &store, const std::vector<RecordRef> &changes)
{
    std::set<RecordRef> moved;
    for (const RecordRef &r : changes) {
        if (r.kind == "sales_order" || r.kind == "payment" || r.kind == "purchase" || r.kind == "purchase_return" ||
            r.kind == "supplier_payment" || r.kind == "cash_entry")
            moved.insert(r);
        // What was paid later on a document is read from its payments.
        if (r.kind == "payment" || r.kind == "supplier_payment")
            if (const std::optional<bj::object> payment = store.record(r.kind, r.id)) {
                const bool sale = r.kind == "payment";
                // A changed payment "p-3" on order "so-7" moves both; the set keeps the order once
                // even when several of its payments changed.
                const std::string of = textMember(*payment, sale ? "salesOrderId" : "purchaseId").value_or("");
                if (!of.empty())
                    moved.insert({sale ? "sales_order" : "purchase", of});
            }
    }
    return moved;
}

void catchUpLedger(StandinStore &store)
{
    ledgerAccounts(store);
    // Taken before the choice below, so that changes a rebuild already covers are not posted a
    // second time at the next catch-up.
    const std::vector<RecordRef> changes = store.takeChanges();
    if (!ledgerBuilt(store)) {
        rebuildLedger(store);
        return;
    }
    const std::set<RecordRef> moved = recordsMoved(store, changes);
    postMoved(store, changes, moved, readRecords(store, moved));
}

void postMoved(StandinStore &store, const std::vector<RecordRef> &changes, const std::set<RecordRef> &moved,
               const std::vector<DocumentEvent> &events)
{
    const auto changed = [&changes](std::string_view kind) {
        return std::any_of(changes.begin(), changes.end(), [kind](const RecordRef &r) { return r.kind == kind; });
    };
    // Settings can alter the amounts of entries whose own documents did not change, so replacing
    // the moved ones would not be enough. The rebuild also covers openings and moved records,
    // hence the return.
    if (!ledgerBuilt(store) || changed("settings")) {
        rebuildLedger(store);
        return;
    }
    if (changed(kCashBookKind))
        postOpeningsAgain(store);
    if (!moved.empty())
        postEventsOf(store, moved, events);
}

size_t rebuildLedger(StandinStore &store)
{
    ledgerAccounts(store);
    // Removal must come before posting, since it collects the numbers the new entries take over.
    // The number of a source that no longer gives an entry is dropped with the map.
    std::map<std::string, std::string> numbers =
        removeAutomatic(store, {}, [](const bj::object &) { return true; });
    size_t written = postOpenings(store, numbers);
    const DocumentReading reading = readDocuments(store);
    for (const DocumentEvent &e : reading.events()) {
        if (const std::optional<AutoEntry> entry = automaticEntryOf(store, e)) {
            postAutomatic(store, *entry, numbers);
            ++written;
        }
    }
    // Payroll is kept as posted; whatever of it the ledger lacks is posted now.
    written += postPayrollToLedger(store);
    clearDirty(store);
    // Set last, so a first build that throws on the way is not taken for a finished one.
    store.setMeta(kLedgerBuiltKey, "1");
    return written;
}

} // namespace tandivo::standin
