#pragma once

// Inside the document reading (document_reading.h): where its records come
// from, the records it looks up by id, and the small readers each family of
// documents shares. reading_sales.cpp, reading_purchases.cpp and
// reading_cash.cpp each add the events of their records.

#include "document_reading.h"
#include "json_members.h"
#include "standin_store.h"

#include "core/json_convert.h"

#include <boost/json/object.hpp>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tandivo::standin::reading {

namespace bj = boost::json;

// One consistent view of the store: a transaction, or a snapshot.
class Source
{
public:
    virtual ~Source() = default;
    virtual void each(std::string_view kind, const MomentSpan &span,
                      const std::function<void(const bj::object &)> &use) = 0;
    virtual std::optional<bj::object> record(std::string_view kind, std::string_view id) = 0;
    virtual bj::object settings() = 0;
};

class Context
{
public:
    Context(Source &source, const ReadingAsk &ask, std::vector<DocumentEvent> &out);

    Source &source() { return m_source; }
    const std::string &businessCurrency() const { return m_businessCurrency; }
    bool wants(EventKind kind) const;
    bool wantsAny(std::initializer_list<EventKind> kinds) const;
    bool holds(std::string_view day) const { return m_ask.days.holds(day); }
    // The stored moments that may fall on the days asked for (a zone is at
    // most 14 hours from UTC), and those that may fall on them or after:
    // what is paid on a document comes after it.
    const MomentSpan &onTheDays() const { return m_onTheDays; }
    const MomentSpan &fromTheFirstDay() const { return m_fromTheFirstDay; }
    // A record looked up by id, read once per reading; null when there is none.
    const bj::object *find(std::string_view kind, std::string_view id);
    // A currency as a document names it: the business's when it names none.
    std::string currencyOf(const bj::object &record) const;
    // Adds an event; only of the records chosen, when a choice was made.
    void add(DocumentEvent event);
    // Notes that the event being read reads a record without finding it.
    void reads(std::string_view kind, std::string_view id);
    // Only the events of these records are added, when set.
    void choose(const std::set<RecordRef> *chosen) { m_chosen = chosen; }
    // Starts the reading of the next event: what was found before it is not its.
    void startEvent() { m_reads.clear(); }
    // Ends it: what was found since it started is what it was read from.
    void finish(DocumentEvent &event);

private:
    Source &m_source;
    const ReadingAsk &m_ask;
    std::vector<DocumentEvent> &m_out;
    std::string m_businessCurrency;
    MomentSpan m_onTheDays;
    MomentSpan m_fromTheFirstDay;
    std::map<std::string, std::optional<bj::object>> m_found; // by kind and id
    std::vector<uint64_t> m_reads;
    const std::set<RecordRef> *m_chosen = nullptr;
};

void readSales(Context &c);
void readPurchases(Context &c);
void readCash(Context &c);

inline std::string textIn(const bj::object &o, std::string_view key)
{
    return textMember(o, key).value_or("");
}

inline double numberIn(const bj::object &o, std::string_view key)
{
    return tandivo::json::numberOr(o, key, 0);
}

// {"id","name"} of a member that holds a reference.
inline Named namedIn(const bj::object &o, std::string_view key)
{
    const bj::value *v = o.if_contains(key);
    if (!v || !v->is_object())
        return {};
    return {textIn(v->get_object(), "id"), textIn(v->get_object(), "name")};
}

// Sets the event's day and moment from a time text; false when it has no readable day.
bool dateFrom(DocumentEvent &event, std::string_view timeText);

// The product of a line: its SKU, its category's name, and its name where
// the line has no description of its own.
void describeProduct(Context &c, EventLine &line);

} // namespace tandivo::standin::reading
