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
#include <set>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// Marks the watch leaves: one record per kind and moment of a document that
// came, changed or went.
constexpr std::string_view kLedgerDirtyKind = "ledger_dirty";
constexpr std::string_view kLedgerBuiltKey = "ledger-built";
constexpr std::string_view kLedgerEntryNoKey = "ledger-entry-no";

// The kinds of records the automatic entries are read from.
constexpr std::string_view kLedgerWatchedKinds =
    "'sales_order', 'payment', 'purchase', 'supplier_payment', 'purchase_return', 'cash_entry', 'cash_book'";

std::string ledgerEntryNoText(long long n)
{
    char text[32];
    std::snprintf(text, sizeof text, "JE-%05lld", n);
    return text;
}

std::string nextEntryNo(StandinStore &store)
{
    const long long last = std::stoll(store.meta(kLedgerEntryNoKey).value_or("0"));
    store.setMeta(kLedgerEntryNoKey, std::to_string(last + 1));
    return ledgerEntryNoText(last + 1);
}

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
    storeEntry(store, "je-" + e.sourceKey, entryNo, e, signedLines(e.lines), true);
}

// Takes away the automatic entries `drop` chooses; their numbers by source.
std::map<std::string, std::string> removeAutomatic(StandinStore &store, const MomentSpan &span,
                                                   const std::function<bool(const bj::object &)> &drop)
{
    std::map<std::string, std::string> numbers;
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

std::string dayAfter(const std::string &day)
{
    return QDate::fromString(QString::fromStdString(day), Qt::ISODate)
        .addDays(1)
        .toString(Qt::ISODate)
        .toStdString();
}

void clearDirty(StandinStore &store)
{
    for (const bj::value &v : store.records(kLedgerDirtyKind))
        store.removeRecord(kLedgerDirtyKind, textMember(v.as_object(), "id").value_or(""));
}

std::string postingDate(const std::string &text)
{
    if (text.empty())
        return ledgerTimeText(nowSeconds());
    if (isDayText(text))
        return text + "T00:00:00.000";
    if (const std::optional<int64_t> at = instantOf(text))
        return ledgerTimeText(*at);
    throw Refusal(422, "\"date\" must be a date.");
}

} // namespace

std::string ledgerTimeText(int64_t secondsSinceEpoch)
{
    return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch)
        .toLocalTime()
        .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))
        .toStdString();
}

bj::object postJournal(StandinStore &store, const JournalPosting &posting)
{
    ledgerAccounts(store);
    const std::string id = posting.sourceKey.empty() ? std::string() : "je-" + posting.sourceKey;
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
        debits += inCents(l.debit);
        credits += inCents(l.credit);
    }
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
    const std::string entryNo = nextEntryNo(store);
    std::string entryId = id;
    if (entryId.empty()) {
        entryId = "je-" + entryNo;
        for (char &c : entryId)
            c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return storeEntry(store, entryId, entryNo, e, lines, false);
}

void installLedgerWatch(const std::string &storeFile)
{
    Db db(storeFile);
    // A mark per kind and moment, written once; the ledger reads them back.
    const auto mark = [](std::string_view row) {
        const std::string key =
            std::string(row) + ".kind || '|' || coalesce(" + std::string(row) + ".moment, '')";
        return "INSERT INTO records(kind, id, json) SELECT 'ledger_dirty', " + key + ", json_object('id', " +
               key + ", 'kind', " + std::string(row) + ".kind, 'moment', coalesce(" + std::string(row) +
               ".moment, '')) WHERE NOT EXISTS (SELECT 1 FROM records WHERE kind = 'ledger_dirty' AND id = " +
               key + ");";
    };
    const std::string kinds(kLedgerWatchedKinds);
    db.exec("CREATE TRIGGER IF NOT EXISTS ledger_watch_insert AFTER INSERT ON records WHEN NEW.kind IN (" +
            kinds + ") BEGIN " + mark("NEW") + " END");
    db.exec("CREATE TRIGGER IF NOT EXISTS ledger_watch_update AFTER UPDATE ON records WHEN NEW.kind IN (" +
            kinds + ") BEGIN " + mark("OLD") + " " + mark("NEW") + " END");
    db.exec("CREATE TRIGGER IF NOT EXISTS ledger_watch_delete AFTER DELETE ON records WHEN OLD.kind IN (" +
            kinds + ") BEGIN " + mark("OLD") + " END");
}

void catchUpLedger(StandinStore &store)
{
    ledgerAccounts(store);
    if (!store.meta(kLedgerBuiltKey)) {
        rebuildLedger(store);
        return;
    }
    const bj::array dirty = store.records(kLedgerDirtyKind);
    if (dirty.empty())
        return;
    std::set<std::string> days;
    bool books = false;
    bool undated = false;
    for (const bj::value &v : dirty) {
        const bj::object &mark = v.as_object();
        if (textMember(mark, "kind").value_or("") == kCashBookKind) {
            books = true;
            continue;
        }
        const std::string day = localDayOf(textMember(mark, "moment").value_or(""));
        if (day.empty())
            undated = true;
        else
            days.insert(day);
    }
    clearDirty(store);
    if (undated) {
        rebuildLedger(store);
        return;
    }
    if (books) {
        std::map<std::string, std::string> numbers = removeAutomatic(store, {}, isOpening);
        postOpenings(store, numbers);
    }
    if (days.empty())
        return;
    const MomentSpan span{*days.begin(), dayAfter(*days.rbegin())};
    std::map<std::string, std::string> numbers =
        removeAutomatic(store, span, [&days](const bj::object &entry) {
            return !isOpening(entry) && days.count(textMember(entry, "date").value_or("").substr(0, 10));
        });
    const DocumentReading reading = readDocuments(store, {.days = {*days.begin(), *days.rbegin()}});
    for (const DocumentEvent &e : reading.events())
        if (days.count(e.day))
            if (const std::optional<AutoEntry> entry = automaticEntryOf(store, e))
                postAutomatic(store, *entry, numbers);
}

size_t rebuildLedger(StandinStore &store)
{
    ledgerAccounts(store);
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
    store.setMeta(kLedgerBuiltKey, "1");
    return written;
}

} // namespace tandivo::standin
