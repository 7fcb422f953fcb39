#pragma once

// The ledger's journal: "journal_entry" records, each a balanced set of
// debits and credits on the accounts of the chart (ledger_chart.h):
//
//     {"id", "entryNo": "JE-00012", "date": local time without a zone,
//      "memo", "reference", "journal": "Sales", "sourceType": "SALE",
//      "sourceKey": "sale:so-7", "automatic": true, "total": debits,
//      "lines": [{"accountId", "debit", "credit"}], "createdAt": = date}
//
// Automatic entries are posted from the document reading (document_reading.h)
// when their document is written: each write's transaction posts, before it
// commits, the entries of the records it changed (one entry per document,
// keyed by it, keeping its number). A rebuild
// posts them all again from the documents and gives each back its number,
// so running it twice gives the same ledger. Entries posted otherwise
// (manual entries, expenses, pay runs) are kept by both; a rebuild also
// posts the pay runs and payments the ledger lacks (payroll_ledger.h).
//
// Other families post through postJournal, inside the store's transaction:
//
//     const bj::object entry = postJournal(s, {.sourceType = "PAYROLL", .journal = "Payroll",
//         .sourceKey = "payrun:" + runId, .date = "2026-03-31T17:00:00.000",
//         .memo = "Pay run March 2026", .reference = runNo,
//         .lines = {{"6400", 5000, 0}, {"2400", 0, 750}, {"1200", 0, 4250}}});

#include "document_reading.h"
#include "standin_store.h"

#include <boost/json/object.hpp>

#include <set>

#include <string>
#include <string_view>
#include <vector>

namespace tandivo::standin {

inline constexpr std::string_view kJournalEntryKind = "journal_entry";

struct JournalLine
{
    std::string accountCode; // as the chart has it now
    double debit = 0;
    double credit = 0;
};

struct JournalPosting
{
    std::string sourceType; // "MANUAL", "EXPENSE", "PAYROLL", ...
    std::string journal;    // the journal's name: "General", "Expenses", "Payroll"
    // Posted once: a second posting of the same key answers the first entry
    // and posts nothing. "" for none.
    std::string sourceKey;
    // A time text (with or without a zone) or a bare day; "" is now. Kept as
    // the business's local time without a zone.
    std::string date;
    std::string memo;
    std::string reference;
    std::vector<JournalLine> lines;
};

// Posts the entry and answers it. Throws Refusal (422) when a line names no
// account of the chart, an amount is negative or not a number, no line
// carries an amount, or the debits and credits, each to cents, differ.
boost::json::object postJournal(StandinStore &store, const JournalPosting &posting);

// Takes away what an older stand-in left in the store's file to watch its
// documents (outside any transaction).
void installLedgerWatch(const std::string &storeFile);

// Whether the automatic entries were ever posted from every document.
bool ledgerBuilt(StandinStore &store);

// Brings the automatic entries up to the documents: the first time all of
// them, later those of the records changed since (StandinStore::takeChanges).
// Run inside the store's transaction, where no kept reading takes the
// changes (the kept reading posts them itself: kept_reading.h).
void catchUpLedger(StandinStore &store);

// Posts the automatic entries of the moved records again from their events
// (readRecords), each in place of the entry it made before, under its
// number; a changed cash book posts the openings again, and a new business
// currency (or a ledger never built) every entry.
void postMoved(StandinStore &store, const std::vector<RecordRef> &changes, const std::set<RecordRef> &moved,
               const std::vector<DocumentEvent> &events);

// The records whose events the changes move: the changed documents, and
// those that changed payments are against.
std::set<RecordRef> recordsMoved(StandinStore &store, const std::vector<RecordRef> &changes);

// Posts every automatic entry again from the documents, keeping the others;
// how many automatic entries it wrote.
size_t rebuildLedger(StandinStore &store);

// The local time text of a moment ("2026-03-05T23:30:00.000"), as entries keep it.
std::string ledgerTimeText(int64_t secondsSinceEpoch);

} // namespace tandivo::standin
