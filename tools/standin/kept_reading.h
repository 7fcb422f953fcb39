#pragma once

// The stand-in's one reading of its documents (document_reading.h), kept in
// memory day by day and brought up to date as documents are written, so that
// the reports, the daily summary and the shift's figures answer from it
// without reading every document again.
//
// Each write's transaction notes the records it changed
// (StandinStore::takeChanges). Before it commits, the events of those
// records are read again, with those of the records whose events read a
// changed one (a product's name, a customer's, the document a payment is
// against, what was paid later on a document), and the ledger posts them
// (ledger_journal.h); once it committed they take the place of their old
// events here. A start reads every document once; a new business currency
// reads them all again.
//
//     KeptReading kept;
//     store.watch(&kept);
//     store.transaction([&](StandinStore &s) { kept.build(s); });
//     const DocumentReading today = kept.reading({.days = {"2026-03-05", "2026-03-05"}});

#include "document_reading.h"
#include "shared_store.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace tandivo::standin {

class KeptReading final : public WriteWatch
{
public:
    // Reads every document, and posts to the ledger what changed while
    // nothing kept it; taken once the transaction commits.
    void build(StandinStore &store);

    // The kept events of the days and kinds asked for, as a fresh reading
    // of the store would read them.
    DocumentReading reading(const ReadingAsk &ask = {}) const;

    void beforeCommit(StandinStore &store) override;
    void afterCommit() override;
    void afterRollback() override;

private:
    // Where an event stands among those of its day and moment: by its kind of
    // record, then as stored.
    struct Tie
    {
        uint64_t record = 0; // recordKeyOf its record
        int64_t row = 0;
        int group = 0;
    };
    struct Day
    {
        std::shared_ptr<const EventList::Day> events;
        std::vector<Tie> ties; // beside each event
    };
    struct Staged
    {
        bool whole = false; // every event read again
        std::string currency;
        std::vector<uint64_t> moved; // records read again
        std::vector<std::pair<DocumentEvent, Tie>> events;
    };

    Staged readAll(StandinStore &store);
    std::pair<DocumentEvent, Tie> tied(StandinStore &store, DocumentEvent event);
    // The record of a kept event, when one is kept for it.
    std::optional<RecordRef> keptRecord(uint64_t record) const;
    const DocumentEvent *keptEvent(uint64_t record) const;

    mutable std::mutex m_mutex; // over m_days and m_currency, for the readers
    std::map<std::string, Day, std::less<>> m_days;
    std::string m_currency;
    bool m_built = false;

    // Used under the store's lock alone.
    std::unordered_map<uint64_t, std::string> m_dayOf;            // record: the day of its event
    std::unordered_map<uint64_t, std::vector<uint64_t>> m_readers; // record: the records whose events read it
    Staged m_staged;
};

} // namespace tandivo::standin
