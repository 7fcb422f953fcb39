/*
 * Builds a DailySummary from the top-level object of the answer. summaryNumber supplies the
 * figures, and eachObject walks the two lists, passing their entries to lambdas that append to the
 * result. Nothing is kept between calls.
 */
#include "services/reports/summary_answer.h"

#include "core/json_convert.h"

namespace tandivo::reports {

namespace bj = boost::json;

namespace {

// A missing or null name gives empty text, so the entry keeps its row and its figures.
QString nameOf(const bj::object &o)
{
    const bj::value *v = o.if_contains("name");
    return v && !v->is_null() ? json::textForm(*v) : QString();
}

// Calls `read` in list order and before returning, which is why the lambdas below may capture the
// local summary by reference.
template <typename Read> void eachObject(const bj::object &o, std::string_view key, Read read)
{
    const bj::value *v = o.if_contains(key);
    if (!v || !v->is_array())
        return;
    for (const bj::value &item : v->get_array())
        if (const bj::object *entry = item.if_object())
            read(*entry);
}

} // namespace

double summaryNumber(const bj::object &o, std::string_view key)
{
    return json::numberOr(o, key, 0);
}

DailySummary DailySummary::fromJson(const bj::value &answer)
{
    const bj::object &o = json::asObject(answer, "the summary");
    DailySummary d;
    if (const bj::value *date = o.if_contains("date"); date && !date->is_null())
        d.date = json::textForm(*date);
    d.revenue = summaryNumber(o, "revenue");
    d.orders = summaryNumber(o, "orders");
    d.itemsSold = summaryNumber(o, "itemsSold");
    d.grossProfit = summaryNumber(o, "grossProfit");
    d.margin = summaryNumber(o, "margin");
    d.refunds = summaryNumber(o, "refunds");
    d.linesWithoutCost = summaryNumber(o, "linesWithoutCost");
    d.restockTotal = summaryNumber(o, "restockTotal");
    eachObject(o, "top", [&d](const bj::object &e) {
        d.top.append({nameOf(e), summaryNumber(e, "qty"), summaryNumber(e, "revenue")});
    });
    eachObject(o, "restock", [&d](const bj::object &e) {
        // Filled by position: the numbers are all doubles, so reordering the fields of
        // SummaryRestock without changing this line would swap figures with no compile error.
        d.restock.append({nameOf(e), summaryNumber(e, "onHand"), summaryNumber(e, "minLevel"),
                          summaryNumber(e, "soldToday"), summaryNumber(e, "reorderQty")});
    });
    return d;
}

} // namespace tandivo::reports
