/*
 * Keeps document events in sorted lists, one for each day, and replaces only the days a write
 * touches. build and beforeCommit run inside the store's transaction and put their result in
 * m_staged; afterCommit turns it into new day lists, and afterRollback drops it, so a failed write
 * never shows in a reading. A published list is not changed again, which lets reading() take just
 * pointers under m_mutex. The maps from records to days and readers are used without that mutex
 * and rely on the store's lock.
 */
#include "kept_reading.h"

#include "ledger_journal.h"

#include <algorithm>
#include <tuple>
#include <unordered_set>

namespace tandivo::standin {

namespace {

// The position is the group that breaks ties in the day's order: "sales_order" is 0, "cash_entry"
// 5, and a kind not listed gets 6 and sorts last.
constexpr std::string_view kEventRecordKinds[] = {"sales_order",      "payment",          "purchase",
                                                  "purchase_return", "supplier_payment", "cash_entry"};

// Documents first, then their payments, receipts, returns, supplier
// payments and cash entries: the order a fresh reading adds them in.
int groupOf(std::string_view recordKind)
{
    for (int g = 0; g < int(std::size(kEventRecordKinds)); ++g)
        if (kEventRecordKinds[g] == recordKind)
            return g;
    return int(std::size(kEventRecordKinds));
}

// Goes through the record's kind, not the event's, so that the key equals the one made from a
// RecordRef in the change list.
uint64_t keyOf(const DocumentEvent &e)
{
    return recordKeyOf(recordKindOf(e.kind), e.id);
}

} // namespace

std::pair<DocumentEvent, KeptReading::Tie> KeptReading::tied(StandinStore &store, DocumentEvent event)
{
    const std::string_view kind = recordKindOf(event.kind);
    // Made before the event is moved from on the next line, as it needs the event's id. A record
    // without a row gets 0.
    const Tie tie{keyOf(event), store.rowOf(kind, event.id).value_or(0), groupOf(kind)};
    return {std::move(event), tie};
}

KeptReading::Staged KeptReading::readAll(StandinStore &store)
{
    Staged staged;
    staged.whole = true;
    const DocumentReading all = readDocuments(store);
    staged.currency = all.businessCurrency();
    std::unordered_map<uint64_t, int64_t> rows;
    std::vector<std::string_view> kinds(std::begin(kEventRecordKinds), std::end(kEventRecordKinds));
    // Collects all rows in one pass, instead of asking rowOf for each event as tied() does.
    store.eachRow(kinds, [&rows](std::string_view kind, std::string_view id, int64_t row) {
        rows.emplace(recordKeyOf(kind, id), row);
    });
    for (const DocumentEvent &e : all.events()) {
        const std::string_view kind = recordKindOf(e.kind);
        const uint64_t key = keyOf(e);
        const auto row = rows.find(key);
        staged.events.emplace_back(e, Tie{key, row == rows.end() ? 0 : row->second, groupOf(kind)});
    }
    return staged;
}

// Must run inside a transaction: the reading is only staged here, and its "whole" mark makes
// beforeCommit leave it alone until afterCommit takes it over.
void KeptReading::build(StandinStore &store)
{
    const std::vector<RecordRef> changes = store.takeChanges();
    m_staged = readAll(store);
    // A ledger built from nothing needs no separate posting of the changes.
    if (!ledgerBuilt(store)) {
        rebuildLedger(store);
        return;
    }
    // What changed while nothing kept the reading (documents a tool put in
    // the file, the demo grown at the start) is posted from this reading.
    std::set<RecordRef> moved = recordsMoved(store, changes);
    std::unordered_set<uint64_t> changed;
    for (const RecordRef &r : changes)
        changed.insert(recordKeyOf(r.kind, r.id));
    std::unordered_set<uint64_t> wanted;
    for (const RecordRef &r : moved)
        wanted.insert(recordKeyOf(r.kind, r.id));
    std::vector<DocumentEvent> events;
    // Picks the events to post: those whose record moved, and those that read a changed record.
    // The latter join "moved" too, so a sale that read a changed product is posted again although
    // the sale itself was not written.
    for (const auto &[e, tie] : m_staged.events) {
        bool readsChanged = false;
        for (const uint64_t read : e.readFrom)
            readsChanged = readsChanged || changed.count(read) > 0;
        if (readsChanged)
            moved.insert({std::string(recordKindOf(e.kind)), e.id});
        if (readsChanged || wanted.count(tie.record))
            events.push_back(e);
    }
    postMoved(store, changes, moved, events);
}

std::optional<RecordRef> KeptReading::keptRecord(uint64_t record) const
{
    if (const DocumentEvent *e = keptEvent(record))
        return RecordRef{std::string(recordKindOf(e->kind)), e->id};
    return std::nullopt;
}

// Finds the day first, then searches that day's ties, whose positions match those in the event
// list. The pointer is good only until afterCommit replaces the day.
const DocumentEvent *KeptReading::keptEvent(uint64_t record) const
{
    const auto day = m_dayOf.find(record);
    if (day == m_dayOf.end())
        return nullptr;
    const auto kept = m_days.find(day->second);
    if (kept == m_days.end())
        return nullptr;
    for (size_t i = 0; i < kept->second.ties.size(); ++i)
        if (kept->second.ties[i].record == record)
            return &(*kept->second.events)[i];
    return nullptr;
}

void KeptReading::beforeCommit(StandinStore &store)
{
    if (m_staged.whole)
        return; // built in this transaction
    m_staged = {};
    std::vector<RecordRef> changes = store.takeChanges();
    if (changes.empty())
        return;
    // Nothing is staged on this path, so afterCommit returns at once.
    if (!m_built) {
        // Nothing kept yet: the ledger alone follows.
        const std::set<RecordRef> moved = recordsMoved(store, changes);
        postMoved(store, changes, moved, readRecords(store, moved));
        return;
    }
    const auto settings = std::find_if(changes.begin(), changes.end(), [](const RecordRef &r) { return r.kind == "settings"; });
    if (settings != changes.end()) {
        // Only the business currency moves what the documents read.
        if (businessCurrencyOf(store.settings()) != m_currency) {
            m_staged = readAll(store);
            postMoved(store, changes, {}, {});
            return;
        }
        changes.erase(settings);
    }
    std::set<RecordRef> moved = recordsMoved(store, changes);
    for (const RecordRef &r : changes) {
        // The kept event is still the one from before this write, so it knows the document of a
        // payment that was just deleted.
        const uint64_t key = recordKeyOf(r.kind, r.id);
        // A payment's document, also when the payment is gone.
        if (const DocumentEvent *was = keptEvent(key); was && !was->ofId.empty())
            if (was->kind == EventKind::customerPayment || was->kind == EventKind::supplierPayment)
                moved.insert({was->kind == EventKind::customerPayment ? "sales_order" : "purchase", was->ofId});
        // These lists only grow between whole readings and may name a record twice or one whose
        // event is gone. keptRecord skips the gone ones and the set drops repeats.
        if (const auto readers = m_readers.find(key); readers != m_readers.end())
            for (const uint64_t reader : readers->second)
                if (std::optional<RecordRef> ref = keptRecord(reader))
                    moved.insert(std::move(*ref));
    }
    std::vector<DocumentEvent> events = readRecords(store, moved);
    postMoved(store, changes, moved, events);
    // Names every record read again, also those that gave no event this time, so that their old
    // events leave their days. The events are moved from only after postMoved has used them.
    for (const RecordRef &r : moved)
        m_staged.moved.push_back(recordKeyOf(r.kind, r.id));
    for (DocumentEvent &e : events)
        m_staged.events.push_back(tied(store, std::move(e)));
}

void KeptReading::afterRollback()
{
    m_staged = {};
}

void KeptReading::afterCommit()
{
    // Leaves m_staged empty, so nothing of this write is taken over a second time.
    Staged staged = std::exchange(m_staged, {});
    if (!staged.whole && staged.moved.empty())
        return;
    // The days whose events change: what they keep, and what comes.
    std::map<std::string, std::vector<std::pair<DocumentEvent, Tie>>> coming;
    std::set<std::string> touched;
    std::unordered_set<uint64_t> leaving;
    if (staged.whole) {
        m_dayOf.clear();
        m_readers.clear();
    }
    // The old day is marked before its entry goes. An event that moves from 5 to 6 March touches
    // both days: it leaves the first here and joins the second in the next loop.
    for (const uint64_t record : staged.moved) {
        const auto day = m_dayOf.find(record);
        if (day == m_dayOf.end())
            continue;
        touched.insert(day->second);
        leaving.insert(record);
        m_dayOf.erase(day);
    }
    for (auto &[e, tie] : staged.events) {
        touched.insert(e.day);
        m_dayOf[tie.record] = e.day;
        for (const uint64_t read : e.readFrom)
            m_readers[read].push_back(tie.record);
        // m_readers now holds these links, so the kept event need not.
        e.readFrom = {};
        coming[e.day].emplace_back(std::move(e), tie);
    }
    std::map<std::string, Day, std::less<>> days;
    for (const std::string &day : touched) {
        // For a day that only loses events this is an empty list, to which the remaining ones are
        // added below.
        std::vector<std::pair<DocumentEvent, Tie>> events = std::move(coming[day]);
        if (!staged.whole) {
            const auto kept = m_days.find(day);
            if (kept != m_days.end())
                for (size_t i = 0; i < kept->second.ties.size(); ++i)
                    if (!leaving.count(kept->second.ties[i].record))
                        events.emplace_back((*kept->second.events)[i], kept->second.ties[i]);
        }
        // Group and row settle what readsBefore leaves equal, since std::sort keeps no order among
        // equals: a sale (group 0) comes before a payment (group 1) of the same moment.
        std::sort(events.begin(), events.end(), [](const auto &a, const auto &b) {
            if (readsBefore(a.first, b.first))
                return true;
            if (readsBefore(b.first, a.first))
                return false;
            return std::tie(a.second.group, a.second.row) < std::tie(b.second.group, b.second.row);
        });
        // Always a new list, never an edit of the old one, which earlier readings may still share.
        Day d;
        auto list = std::make_shared<EventList::Day>();
        list->reserve(events.size());
        d.ties.reserve(events.size());
        for (auto &[e, tie] : events) {
            list->push_back(std::move(e));
            d.ties.push_back(tie);
        }
        d.events = std::move(list);
        days.emplace(day, std::move(d));
    }
    // Taken only for the swap; the sorting above is done, so readers wait briefly.
    std::lock_guard lock(m_mutex);
    if (staged.whole) {
        m_days.clear();
        m_currency = staged.currency;
        m_built = true;
    }
    for (auto &[day, d] : days) {
        if (d.events->empty())
            m_days.erase(day);
        else
            m_days[day] = std::move(d);
    }
}

DocumentReading KeptReading::reading(const ReadingAsk &ask) const
{
    std::vector<std::shared_ptr<const EventList::Day>> days;
    std::string currency;
    {
        std::lock_guard lock(m_mutex);
        currency = m_currency;
        // Days compare as text, which suits the form "2026-03-05". Both ends are included and an
        // empty end is open: from 03-05 to 03-07 takes the 5th and 7th, not the 4th or 8th.
        auto it = ask.days.from.empty() ? m_days.begin() : m_days.lower_bound(ask.days.from);
        for (; it != m_days.end() && (ask.days.to.empty() || it->first <= ask.days.to); ++it)
            days.push_back(it->second.events);
    }
    return DocumentReading(std::move(currency), std::move(days), kindMask(ask.kinds));
}

} // namespace tandivo::standin
