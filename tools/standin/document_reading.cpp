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
#include <type_traits>

namespace tandivo::standin {

namespace {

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

// A day `days` away, written yyyy-MM-dd; "" for no day.
std::string dayAway(const std::string &day, int days)
{
    const QDate d = QDate::fromString(QString::fromStdString(day), Qt::ISODate);
    return d.isValid() ? d.addDays(days).toString(Qt::ISODate).toStdString() : std::string();
}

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

Amounts &Amounts::operator+=(const Amounts &other)
{
    for (const auto &[currency, amount] : other.m_byCurrency)
        add(currency, amount);
    return *this;
}

double Amounts::of(std::string_view currency) const
{
    const auto it = m_byCurrency.find(currency);
    return it == m_byCurrency.end() ? 0 : it->second;
}

bool DayRange::holds(std::string_view day) const
{
    return !day.empty() && (from.empty() || day >= from) && (to.empty() || day <= to);
}

DocumentReading::DocumentReading(std::string businessCurrency, std::vector<DocumentEvent> events)
    : m_businessCurrency(std::move(businessCurrency)), m_events(std::move(events))
{
    // A bare day has no moment: it goes before the day's timed events.
    std::stable_sort(m_events.begin(), m_events.end(), [](const DocumentEvent &a, const DocumentEvent &b) {
        return std::make_tuple(std::string_view(a.day), a.at.has_value(), a.at.value_or(0)) <
               std::make_tuple(std::string_view(b.day), b.at.has_value(), b.at.value_or(0));
    });
}

std::span<const DocumentEvent> DocumentReading::onDay(std::string_view day) const
{
    const auto [first, last] =
        std::equal_range(m_events.begin(), m_events.end(), day, [](const auto &a, const auto &b) {
            if constexpr (std::is_same_v<std::decay_t<decltype(a)>, DocumentEvent>)
                return std::string_view(a.day) < b;
            else
                return a < std::string_view(b.day);
        });
    return {first, last};
}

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

std::map<std::string, Amounts> DocumentReading::tendersByMethod(EventKind kind) const
{
    std::map<std::string, Amounts> out;
    for (const DocumentEvent &e : m_events)
        if (e.kind == kind)
            for (const Tender &t : e.tenders)
                out[t.method].add(e.currency, t.amount);
    return out;
}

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

bool isCashMethod(std::string_view method)
{
    return lowerText(method).find("cash") != std::string::npos;
}

namespace reading {

Context::Context(Source &source, const ReadingAsk &ask, std::vector<DocumentEvent> &out)
    : m_source(source), m_ask(ask), m_out(out)
{
    const std::string currency = trimmedText(textIn(source.settings(), "currency"));
    m_businessCurrency = currency.empty() ? std::string("GHS") : currency;
    m_fromTheFirstDay.from = dayAway(ask.days.from, -1);
    m_onTheDays = {m_fromTheFirstDay.from, dayAway(ask.days.to, 2)};
}

bool Context::wants(EventKind kind) const
{
    return m_ask.kinds.empty() ||
           std::find(m_ask.kinds.begin(), m_ask.kinds.end(), kind) != m_ask.kinds.end();
}

bool Context::wantsAny(std::initializer_list<EventKind> kinds) const
{
    return std::any_of(kinds.begin(), kinds.end(), [this](EventKind k) { return wants(k); });
}

const bj::object *Context::find(std::string_view kind, std::string_view id)
{
    if (id.empty())
        return nullptr;
    std::string key = std::string(kind) + '\n' + std::string(id);
    auto it = m_found.find(key);
    if (it == m_found.end())
        it = m_found.emplace(std::move(key), m_source.record(kind, id)).first;
    return it->second ? &*it->second : nullptr;
}

std::string Context::currencyOf(const bj::object &record) const
{
    const std::string code = trimmedText(textIn(record, "currency"));
    return code.empty() || sameText(code, m_businessCurrency) ? m_businessCurrency : code;
}

bool dateFrom(DocumentEvent &event, std::string_view timeText)
{
    event.day = localDayOf(timeText);
    event.at = instantOf(timeText);
    return !event.day.empty();
}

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
