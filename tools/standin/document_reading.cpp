/*
 * Builds day-ordered lists of business events from stored records and answers questions on them,
 * such as sums by currency. A source (the store, a snapshot or a chosen set of records) feeds a
 * Context, over which the sales, purchase and cash readers run one after another while it collects
 * their events. readDocuments hands the result to DocumentReading, which sorts it and cuts it into
 * shared vectors, one for each day; readRecords returns it unsorted. EventList walks those days
 * and passes over kinds outside its mask, so the sums count only events the mask admits.
 */
#include "document_reading.h"

#include "local_days.h"
#include "reading_source.h"
#include "standin_store.h"
#include "store_reader.h"
#include "text_rules.h"

#include <QDate>
#include <QString>

#include <algorithm>
#include <tuple>

namespace tandivo::standin {

namespace {

// Forwards to the open store, so a reading inside a transaction sees what that transaction wrote.
// Holds only a reference: the store must outlive it.
class StoreSource final : public reading::Source
{
public:
    explicit StoreSource(StandinStore &store) : m_store(store) {}
    void each(std::string_view kind, const MomentSpan &span,
              const std::function<void(const bj::object &)> &use) override
    {
        m_store.eachRecord(kind, span, use);
    }
    std::optional<bj::object> record(std::string_view kind, std::string_view id) override
    {
        return m_store.record(kind, id);
    }
    bj::object settings() override { return m_store.settings(); }

private:
    StandinStore &m_store;
};

// The same forwarding over a StoreReader, which lets readFrom run one set of rules on either
// origin.
class SnapshotSource final : public reading::Source
{
public:
    explicit SnapshotSource(StoreReader &reader) : m_reader(reader) {}
    void each(std::string_view kind, const MomentSpan &span,
              const std::function<void(const bj::object &)> &use) override
    {
        m_reader.eachRecord(kind, span, use);
    }
    std::optional<bj::object> record(std::string_view kind, std::string_view id) override
    {
        return m_reader.record(kind, id);
    }
    bj::object settings() override { return m_reader.settings(); }

private:
    StoreReader &m_reader;
};

// The chosen records of the kinds that make events, and what their events
// read as they are read: the payments against a chosen document (what was
// paid on it later), every cash book; other kinds as stored.
class ChosenSource final : public reading::Source
{
public:
    ChosenSource(StandinStore &store, const std::set<RecordRef> &chosen) : m_store(store)
    {
        for (const RecordRef &r : chosen)
            m_ids[r.kind].push_back(r.id);
    }
    // The span is ignored for the kinds that make events, since the ids alone decide. Payments are
    // also fetched by the document they point at, because a chosen sale or purchase needs what was
    // paid on it later even when those payments were not chosen.
    void each(std::string_view kind, const MomentSpan &span,
              const std::function<void(const bj::object &)> &use) override
    {
        // idsOf returns a reference, so the empty list it falls back on has to outlive the lambda
        // call.
        static const std::vector<std::string> none;
        const auto idsOf = [this](std::string_view k) -> const std::vector<std::string> & {
            const auto it = m_ids.find(std::string(k));
            return it == m_ids.end() ? none : it->second;
        };
        if (kind == "payment")
            m_store.eachRecordChosen(kind, idsOf(kind), "$.salesOrderId", idsOf("sales_order"), use);
        else if (kind == "supplier_payment")
            m_store.eachRecordChosen(kind, idsOf(kind), "$.purchaseId", idsOf("purchase"), use);
        else if (kind == "sales_order" || kind == "purchase" || kind == "purchase_return" || kind == "cash_entry")
            m_store.eachRecordChosen(kind, idsOf(kind), {}, {}, use);
        else
            m_store.eachRecord(kind, span, use);
    }
    std::optional<bj::object> record(std::string_view kind, std::string_view id) override
    {
        return m_store.record(kind, id);
    }
    bj::object settings() override { return m_store.settings(); }

private:
    StandinStore &m_store;
    std::map<std::string, std::vector<std::string>> m_ids; // by kind
};

// A day `days` away, written yyyy-MM-dd; "" for no day.
std::string dayAway(const std::string &day, int days)
{
    // An empty or unreadable day gives an invalid QDate and so "", which keeps an open end of a
    // range open.
    const QDate d = QDate::fromString(QString::fromStdString(day), Qt::ISODate);
    return d.isValid() ? d.addDays(days).toString(Qt::ISODate).toStdString() : std::string();
}

// The Context writes into the local events vector by reference, so the vector is moved out only
// after all three readers have run.
DocumentReading readFrom(reading::Source &source, const ReadingAsk &ask)
{
    std::vector<DocumentEvent> events;
    reading::Context c(source, ask, events);
    reading::readSales(c);
    reading::readPurchases(c);
    reading::readCash(c);
    return DocumentReading(c.businessCurrency(), std::move(events));
}

} // namespace

std::string_view recordKindOf(EventKind kind)
{
    switch (kind) {
    case EventKind::sale:
    case EventKind::quotation:
    case EventKind::refund:
        return "sales_order";
    case EventKind::customerPayment:
        return "payment";
    case EventKind::goodsReceipt:
        return "purchase";
    case EventKind::supplierReturn:
        return "purchase_return";
    case EventKind::supplierPayment:
        return "supplier_payment";
    case EventKind::cashIn:
    case EventKind::cashOut:
    case EventKind::transfer:
        return "cash_entry";
    }
    // Reached only by a value outside the enum; the switch has no default, so compilers can warn
    // when a new kind is not handled.
    return "";
}

// Mixes the two hashes unevenly, so swapping kind and id gives a different key. std::hash is only
// promised to be stable within one run of the program, so keys must not be stored; two records may
// also share a key, which makes a match a hint and not proof of identity.
uint64_t recordKeyOf(std::string_view kind, std::string_view id)
{
    const uint64_t k = std::hash<std::string_view>{}(kind);
    return k ^ (std::hash<std::string_view>{}(id) + 0x9e3779b97f4a7c15ull + (k << 6) + (k >> 2));
}

std::vector<DocumentEvent> readRecords(StandinStore &store, const std::set<RecordRef> &chosen)
{
    std::vector<DocumentEvent> events;
    if (chosen.empty())
        return events;
    ChosenSource source(store, chosen);
    // The default ask has open days and no kinds listed, which means every kind; the chosen set
    // does the narrowing.
    const ReadingAsk every;
    reading::Context c(source, every, events);
    // Has to come before the readers run, because add() checks each event against this set as it
    // arrives.
    c.choose(&chosen);
    reading::readSales(c);
    reading::readPurchases(c);
    reading::readCash(c);
    return events;
}

std::string_view kindName(EventKind kind)
{
    switch (kind) {
    case EventKind::sale:
        return "sale";
    case EventKind::quotation:
        return "quotation";
    case EventKind::refund:
        return "refund";
    case EventKind::customerPayment:
        return "customerPayment";
    case EventKind::goodsReceipt:
        return "goodsReceipt";
    case EventKind::supplierReturn:
        return "supplierReturn";
    case EventKind::supplierPayment:
        return "supplierPayment";
    case EventKind::cashIn:
        return "cashIn";
    case EventKind::cashOut:
        return "cashOut";
    case EventKind::transfer:
        return "transfer";
    }
    return "?";
}

void Amounts::add(const std::string &currency, double amount)
{
    m_byCurrency[currency] += amount;
}

// Merges currency by currency; a currency missing here starts from 0.
Amounts &Amounts::operator+=(const Amounts &other)
{
    for (const auto &[currency, amount] : other.m_byCurrency)
        add(currency, amount);
    return *this;
}

double Amounts::of(std::string_view currency) const
{
    // The map's std::less<> lets a string_view be looked up without building a string.
    const auto it = m_byCurrency.find(currency);
    return it == m_byCurrency.end() ? 0 : it->second;
}

// Text comparison is enough because yyyy-MM-dd sorts like the calendar. An empty day is refused
// even when both ends are open.
bool DayRange::holds(std::string_view day) const
{
    return !day.empty() && (from.empty() || day >= from) && (to.empty() || day <= to);
}

// The flag is compared before the moment, so a bare day (false, 0) precedes even a negative moment
// (true, -5). Two bare days are equal, which leaves their order to the stable sort.
bool readsBefore(const DocumentEvent &a, const DocumentEvent &b)
{
    // A bare day has no moment: it goes before the day's timed events.
    return std::make_tuple(a.at.has_value(), a.at.value_or(0)) < std::make_tuple(b.at.has_value(), b.at.value_or(0));
}

// Each kind's bit is its position in the enum: sale (0) and refund (2) give 1 + 4 = 5. The enum
// must stay below 32 kinds to fit the mask.
uint32_t kindMask(const std::vector<EventKind> &kinds)
{
    if (kinds.empty())
        return ~0u;
    uint32_t mask = 0;
    for (const EventKind k : kinds)
        mask |= 1u << unsigned(k);
    return mask;
}

EventList::EventList(std::vector<std::shared_ptr<const Day>> days, uint32_t kinds)
    : m_days(std::move(days)), m_kinds(kinds)
{
}

// begin() starts at (0, 0) and moves on at once to the first wanted event, so dereferencing never
// needs to check the kind.
EventList::iterator::iterator(const EventList *list, size_t day, size_t at) : m_list(list), m_day(day), m_at(at)
{
    skipUnwanted();
}

// Leaves the iterator on a wanted event or exactly at end(). Empty days and days with no wanted
// kind are stepped over, with the position reset to 0 at each new day.
void EventList::iterator::skipUnwanted()
{
    while (m_day < m_list->m_days.size()) {
        const Day &day = *m_list->m_days[m_day];
        if (m_at >= day.size()) {
            ++m_day;
            m_at = 0;
        } else if (!m_list->wanted(day[m_at])) {
            ++m_at;
        } else {
            return;
        }
    }
    // end() is (number of days, 0), and equality compares both numbers, so the position has to be
    // 0 here or a loop would not stop.
    m_at = 0;
}

EventList::iterator &EventList::iterator::operator++()
{
    ++m_at;
    skipUnwanted();
    return *this;
}

// Counts by walking, so the cost grows with all events held, including those the mask hides. Keep
// the result instead of calling it in a loop.
size_t EventList::size() const
{
    size_t n = 0;
    for (auto it = begin(); it != end(); ++it)
        ++n;
    return n;
}

DocumentReading::DocumentReading(std::string businessCurrency, std::vector<DocumentEvent> events)
    : m_businessCurrency(std::move(businessCurrency))
{
    // Stable, so events of one day with equal moments stay in the order the readers added them.
    std::stable_sort(events.begin(), events.end(), [](const DocumentEvent &a, const DocumentEvent &b) {
        if (a.day != b.day)
            return a.day < b.day;
        return readsBefore(a, b);
    });
    // Cuts the sorted events into runs of equal days: days A, A, B give one vector of two and one
    // of one. The end of a run is found before its events are moved out, since the comparison
    // still needs their day text. No run is empty, which onDay relies on.
    for (size_t first = 0; first < events.size();) {
        size_t last = first;
        while (last < events.size() && events[last].day == events[first].day)
            ++last;
        m_days.push_back(std::make_shared<const EventList::Day>(std::make_move_iterator(events.begin() + long(first)),
                                                                std::make_move_iterator(events.begin() + long(last))));
        first = last;
    }
    // Made last, once m_days is filled; m_kinds still has all its bits set, so every event passed
    // in is seen.
    m_events = EventList(m_days, m_kinds);
}

// m_events is built from m_days and m_kinds, which works because the class declares it after them.
// Only the pointers are copied, so both share the same day vectors. The days must be sorted and
// none may be empty, as onDay reads each one's front().
DocumentReading::DocumentReading(std::string businessCurrency,
                                 std::vector<std::shared_ptr<const EventList::Day>> days, uint32_t kinds)
    : m_businessCurrency(std::move(businessCurrency)), m_days(std::move(days)), m_kinds(kinds),
      m_events(m_days, m_kinds)
{
}

EventList DocumentReading::onDay(std::string_view day) const
{
    const auto it = std::lower_bound(m_days.begin(), m_days.end(), day, [](const auto &d, std::string_view wanted) {
        return std::string_view(d->front().day) < wanted;
    });
    // lower_bound gives the first day not before the wanted one, which may be a later day, so
    // equality is checked too.
    if (it == m_days.end() || (*it)->front().day != day)
        return {};
    // The list shares ownership of the day and stays usable after the reading is gone. It can
    // still be empty() when the day holds no wanted kind.
    return EventList({*it}, m_kinds);
}

// A kept event adds its currency even when its amount is 0, so the result's empty() tells whether
// anything was kept, not whether the sum is zero.
Amounts DocumentReading::sum(const std::function<bool(const DocumentEvent &)> &keep,
                             const std::function<double(const DocumentEvent &)> &amount) const
{
    Amounts out;
    for (const DocumentEvent &e : m_events)
        if (keep(e))
            out.add(e.currency, amount(e));
    return out;
}

Amounts DocumentReading::total(EventKind kind) const
{
    return sum([kind](const DocumentEvent &e) { return e.kind == kind; },
               [](const DocumentEvent &e) { return e.total; });
}

// Methods are grouped exactly as written, so "cash" and "Cash" are separate keys; isCashMethod
// brings them together.
std::map<std::string, Amounts> DocumentReading::tendersByMethod(EventKind kind) const
{
    std::map<std::string, Amounts> out;
    for (const DocumentEvent &e : m_events)
        if (e.kind == kind)
            for (const Tender &t : e.tenders)
                out[t.method].add(e.currency, t.amount);
    return out;
}

// The source lives only for this call; the returned reading owns its events and does not refer to
// the store.
DocumentReading readDocuments(StandinStore &store, const ReadingAsk &ask)
{
    StoreSource source(store);
    return readFrom(source, ask);
}

DocumentReading readDocuments(StoreReader &snapshot, const ReadingAsk &ask)
{
    SnapshotSource source(snapshot);
    return readFrom(source, ask);
}

std::string businessCurrencyOf(const bj::object &settings)
{
    const std::string currency = trimmedText(reading::textIn(settings, "currency"));
    return currency.empty() ? std::string("GHS") : currency;
}

// Each call reads the snapshot anew. The function keeps a reference, so the snapshot must outlive
// every copy of it.
ReadingOf freshReadingOf(StoreReader &snapshot)
{
    return [&snapshot](const ReadingAsk &ask) { return readDocuments(snapshot, ask); };
}

// Looks for "cash" anywhere in the name, so "Petty cash" counts as well.
bool isCashMethod(std::string_view method)
{
    return lowerText(method).find("cash") != std::string::npos;
}

namespace reading {

Context::Context(Source &source, const ReadingAsk &ask, std::vector<DocumentEvent> &out)
    : m_source(source), m_ask(ask), m_out(out)
{
    m_businessCurrency = businessCurrencyOf(source.settings());
    // The spans handed to the sources are wider than the days asked for: 2026-03-05 to 2026-03-05
    // becomes 2026-03-04 to 2026-03-07. Coming from a span therefore does not show that a record
    // belongs to the asked days. This first span gets no end.
    m_fromTheFirstDay.from = dayAway(ask.days.from, -1);
    m_onTheDays = {m_fromTheFirstDay.from, dayAway(ask.days.to, 2)};
}

// No kinds listed means every kind, the same rule as kindMask.
bool Context::wants(EventKind kind) const
{
    return m_ask.kinds.empty() ||
           std::find(m_ask.kinds.begin(), m_ask.kinds.end(), kind) != m_ask.kinds.end();
}

bool Context::wantsAny(std::initializer_list<EventKind> kinds) const
{
    return std::any_of(kinds.begin(), kinds.end(), [this](EventKind k) { return wants(k); });
}

// With a chosen set, drops events of records fetched only as support, such as a payment read
// because its sales order was chosen. Matching uses the event's own id and the kind of record it
// comes from.
void Context::add(DocumentEvent event)
{
    if (m_chosen && !m_chosen->count(RecordRef{std::string(recordKindOf(event.kind)), event.id}))
        return;
    m_out.push_back(std::move(event));
}

// Takes the keys gathered since the last call and empties the collection, so it must run once for
// each event or its reads would be counted to the next one. Keys 9, 4, 9 become 4, 9.
void Context::finish(DocumentEvent &event)
{
    std::vector<uint64_t> reads = std::exchange(m_reads, {});
    std::sort(reads.begin(), reads.end());
    reads.erase(std::unique(reads.begin(), reads.end()), reads.end());
    event.readFrom = std::move(reads);
}

void Context::reads(std::string_view kind, std::string_view id)
{
    if (!id.empty())
        m_reads.push_back(recordKeyOf(kind, id));
}

const bj::object *Context::find(std::string_view kind, std::string_view id)
{
    if (id.empty())
        return nullptr;
    // Noted before the lookup, so an event lists this record even when it came from the cache or
    // does not exist.
    reads(kind, id);
    std::string key = std::string(kind) + '\n' + std::string(id);
    auto it = m_found.find(key);
    // A miss is kept too, as an empty optional, so a missing record is asked for only once. The
    // returned pointer leads into this cache and must not be kept beyond the Context.
    if (it == m_found.end())
        it = m_found.emplace(std::move(key), m_source.record(kind, id)).first;
    return it->second ? &*it->second : nullptr;
}

std::string Context::currencyOf(const bj::object &record) const
{
    const std::string code = trimmedText(textIn(record, "currency"));
    // A code that matches the business currency is returned in the business's own spelling, so
    // that Amounts does not split one currency over two keys.
    return code.empty() || sameText(code, m_businessCurrency) ? m_businessCurrency : code;
}

// Fills both fields and returns whether there is a day to file the event under. A true result does
// not promise a moment: a bare day leaves `at` empty.
bool dateFrom(DocumentEvent &event, std::string_view timeText)
{
    event.day = localDayOf(timeText);
    event.at = instantOf(timeText);
    return !event.day.empty();
}

// Fills the line from the product as it is now, but the document's own description wins over the
// product's name. When the product is gone, the line stays as it was.
void describeProduct(Context &c, EventLine &line)
{
    const bj::object *product = c.find("product", line.productId);
    if (!product)
        return;
    line.sku = textIn(*product, "sku");
    line.category = namedIn(*product, "category").name;
    if (line.description.empty())
        line.description = textIn(*product, "name");
}

} // namespace reading

} // namespace tandivo::standin
