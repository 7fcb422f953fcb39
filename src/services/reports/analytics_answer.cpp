/*
 * Fills an AnalyticsAnswer from the report's JSON, either piece by piece or from one complete
 * object. A single table, answerLists, serves both ways: listPaths gives out its order,
 * addListElement takes a position in that order and appends one element, and fromJson walks the
 * same table over the whole object. addRest reads the single figures in either case. Missing
 * numbers become 0 and missing sections count as empty, while a section of the wrong type throws.
 */
#include "services/reports/analytics_answer.h"

#include "core/json_convert.h"

#include <functional>

namespace tandivo::reports {

namespace bj = boost::json;

namespace {

double analyticsNumber(const json::Members &m, std::string_view key)
{
    return json::numberOr(m, key, 0);
}

QString analyticsText(const json::Members &m, std::string_view key)
{
    return json::textFormOrNull(m, key).value_or(QString());
}

// Keeps the count's text form beside its number, so it can be shown as sent and still be
// calculated with. A missing count becomes "0" and 0, not a blank.
AnswerCount analyticsCount(const bj::value *v)
{
    if (!v)
        return {QStringLiteral("0"), 0};
    return {json::textForm(*v), json::numberOrAt(v, 0)};
}

AnswerCount analyticsCount(const json::Members &m, std::string_view key)
{
    return analyticsCount(m.find(key));
}

ItemSales itemSales(const json::Members &m)
{
    // The braces fill the struct by position. The three figures are all numbers, so reordering the
    // fields of ItemSales would swap them without a compile error.
    return {analyticsText(m, "name"), analyticsNumber(m, "qty"), analyticsNumber(m, "revenue"),
            analyticsNumber(m, "profit")};
}

PartySales partySales(const json::Members &m)
{
    return {analyticsText(m, "name"), analyticsCount(m, "orders"), analyticsNumber(m, "revenue"),
            analyticsNumber(m, "profit")};
}

MethodAmount methodAmount(const json::Members &m)
{
    return {analyticsText(m, "method"), analyticsNumber(m, "amount")};
}

StockDetailLine stockDetailLine(const json::Members &m)
{
    StockDetailLine l;
    l.sku = analyticsText(m, "sku");
    l.name = analyticsText(m, "name");
    l.category = analyticsText(m, "category");
    l.qty = analyticsNumber(m, "qty");
    l.cost = analyticsNumber(m, "cost");
    l.retail = analyticsNumber(m, "retail");
    // Tiers are an object of name to price; when it is missing or of another type, the line simply
    // has no tiers.
    if (const bj::value *tiers = m.find("tiers"); tiers && tiers->is_object()) {
        for (const bj::key_value_pair &kv : tiers->get_object()) {
            // A null price is left out and not stored as 0, so a tier without a price stays
            // distinct from one priced at 0.
            if (kv.value().is_null())
                continue;
            l.tiers.insert(json::toQString(kv.key()), json::numberOrAt(&kv.value(), 0));
        }
    }
    l.valueCost = analyticsNumber(m, "valueCost");
    return l;
}

StockPerformanceLine performanceLine(const json::Members &m)
{
    StockPerformanceLine l;
    l.sku = analyticsText(m, "sku");
    l.name = analyticsText(m, "name");
    // Stays optional, unlike the texts above, so an item with no sale date is distinct from one
    // whose date is empty.
    l.lastSold = json::textFormOrNull(m, "lastSold");
    l.onHand = analyticsNumber(m, "onHand");
    l.unitCost = analyticsNumber(m, "unitCost");
    l.amountSold = analyticsNumber(m, "amountSold");
    l.qtySold = analyticsNumber(m, "qtySold");
    l.profit = analyticsNumber(m, "profit");
    l.profitPct = analyticsNumber(m, "profitPct");
    return l;
}

using ListReader = std::function<void(AnalyticsAnswer &, const json::Members &)>;

// One row of the table: the two names locate a list in the answer, and `read` appends one of its
// elements. The names are raw pointers, so they must outlive the table, as string literals do.
struct ListOf
{
    const char *section;
    const char *key;
    ListReader read;
};

// Every long list of the answer, where it stands and what it becomes.
const std::vector<ListOf> &answerLists()
{
    // Built on the first call and shared afterwards. A row's position is the number addListElement
    // takes, so a new row may shift the later ones; listPaths shifts with it, but a position
    // written down elsewhere would not.
    static const std::vector<ListOf> lists{
        {"sales", "series",
         [](AnalyticsAnswer &a, const json::Members &m) {
             a.sales.series.append({analyticsText(m, "date"), analyticsNumber(m, "revenue")});
         }},
        {"sales", "topProducts",
         [](AnalyticsAnswer &a, const json::Members &m) { a.sales.topProducts.append(itemSales(m)); }},
        {"sales", "byCategory",
         [](AnalyticsAnswer &a, const json::Members &m) { a.sales.byCategory.append(itemSales(m)); }},
        {"sales", "bySalesperson",
         [](AnalyticsAnswer &a, const json::Members &m) { a.sales.bySalesperson.append(partySales(m)); }},
        {"sales", "byCustomer",
         [](AnalyticsAnswer &a, const json::Members &m) { a.sales.byCustomer.append(partySales(m)); }},
        {"sales", "byType",
         [](AnalyticsAnswer &a, const json::Members &m) {
             a.sales.byType.append(
                 {analyticsText(m, "type"), analyticsCount(m, "count"), analyticsNumber(m, "total")});
         }},
        {"payments", "byMethod",
         [](AnalyticsAnswer &a, const json::Members &m) { a.payments.byMethod.append(methodAmount(m)); }},
        {"payments", "detail",
         [](AnalyticsAnswer &a, const json::Members &m) {
             // Only the date stays optional here; the other texts become empty when missing.
             a.payments.detail.append({json::textFormOrNull(m, "date"), analyticsText(m, "method"),
                                       analyticsText(m, "orderNo"), analyticsText(m, "client"),
                                       analyticsText(m, "source"), analyticsNumber(m, "amount")});
         }},
        {"stock", "outOfStock",
         [](AnalyticsAnswer &a, const json::Members &m) {
             a.stock.outOfStock.append({analyticsText(m, "name"), analyticsText(m, "branch")});
         }},
        {"stock", "byCategory",
         [](AnalyticsAnswer &a, const json::Members &m) {
             a.stock.byCategory.append(
                 {analyticsText(m, "name"), analyticsNumber(m, "units"), analyticsNumber(m, "cost")});
         }},
        {"stock", "stockDetail",
         [](AnalyticsAnswer &a, const json::Members &m) { a.stock.stockDetail.append(stockDetailLine(m)); }},
        {"stock", "sellingPrices",
         [](AnalyticsAnswer &a, const json::Members &m) {
             a.stock.sellingPrices.append({analyticsText(m, "name"), analyticsNumber(m, "cost"),
                                           analyticsNumber(m, "retail"), analyticsNumber(m, "margin")});
         }},
        {"stock", "reorder",
         [](AnalyticsAnswer &a, const json::Members &m) {
             a.stock.reorder.append({analyticsText(m, "name"), analyticsText(m, "branch"),
                                     analyticsNumber(m, "qty"), analyticsNumber(m, "reorder")});
         }},
        {"stock", "stockPerformance",
         [](AnalyticsAnswer &a, const json::Members &m) {
             a.stock.stockPerformance.append(performanceLine(m));
         }},
        {"purchases", "topProducts",
         [](AnalyticsAnswer &a, const json::Members &m) {
             a.purchases.topProducts.append(
                 {analyticsText(m, "name"), analyticsNumber(m, "qty"), analyticsNumber(m, "cost")});
         }},
        {"purchases", "supplierStatements",
         [](AnalyticsAnswer &a, const json::Members &m) {
             a.purchases.supplierStatements.append({analyticsText(m, "name"), analyticsNumber(m, "purchased"),
                                                    analyticsNumber(m, "paid"),
                                                    analyticsNumber(m, "balance")});
         }},
        {"purchases", "paymentsByMethod",
         [](AnalyticsAnswer &a, const json::Members &m) {
             // The same reader as the "payments" list of methods, because the elements have the
             // same two members.
             a.purchases.paymentsByMethod.append(methodAmount(m));
         }},
        {"purchases", "series",
         [](AnalyticsAnswer &a, const json::Members &m) {
             a.purchases.series.append({analyticsText(m, "date"), analyticsNumber(m, "cost")});
         }},
        {"debtors", "customers",
         [](AnalyticsAnswer &a, const json::Members &m) {
             a.debtors.customers.append({analyticsText(m, "name"), analyticsNumber(m, "balance")});
         }},
    };
    return lists;
}

// The section's object; an empty one when the answer has none.
const bj::object &analyticsSection(const bj::object &rest, std::string_view key)
{
    // Static because a reference to it is returned; a local object would be gone by the time the
    // caller reads it.
    static const bj::object none;
    const bj::value *v = json::member(rest, key);
    if (!v)
        return none;
    // Being absent is accepted above, but a list or a number in the section's place throws, so a
    // malformed answer is not shown as a report full of zeros.
    if (!v->is_object())
        throw json::FormatError("Unexpected data: \"" + std::string(key) + "\" is not an object.");
    return v->get_object();
}

} // namespace

std::vector<std::vector<std::string>> AnalyticsAnswer::listPaths()
{
    // The path at position i belongs to the reader that addListElement(i, ...) runs, so the caller
    // must keep this order.
    std::vector<std::vector<std::string>> paths;
    for (const ListOf &l : answerLists())
        paths.push_back({l.section, l.key});
    return paths;
}

void AnalyticsAnswer::addListElement(int list, const boost::json::object &element)
{
    // at() throws for a position outside the table. A negative one turns into a very large size_t
    // and is caught the same way.
    answerLists().at(size_t(list)).read(*this, json::Members(element));
}

void AnalyticsAnswer::addRest(const boost::json::object &rest)
{
    {
        const json::Members m(analyticsSection(rest, "sales"));
        sales.totalRevenue = analyticsNumber(m, "totalRevenue");
        sales.untaxedRevenue = analyticsNumber(m, "untaxedRevenue");
        sales.cogs = analyticsNumber(m, "cogs");
        sales.grossProfit = analyticsNumber(m, "grossProfit");
        sales.margin = analyticsNumber(m, "margin");
        // Without the member the count keeps the value it already had, where the figures around it
        // are set to 0.
        if (const bj::value *count = m.find("orderCount"))
            sales.orderCount = analyticsCount(count);
        sales.avgOrder = analyticsNumber(m, "avgOrder");
        sales.totalCollected = analyticsNumber(m, "totalCollected");
        sales.outstanding = analyticsNumber(m, "outstanding");
    }
    payments.total = json::numberOr(analyticsSection(rest, "payments"), "total", 0);
    {
        const bj::object &stockSection = analyticsSection(rest, "stock");
        stock.totalUnits = json::numberOr(stockSection, "totalUnits", 0);
        stock.totalCost = json::numberOr(stockSection, "totalCost", 0);
        // Names are appended in the order sent, while the figures are overwritten. Calling addRest
        // twice on one answer would therefore list the tiers twice.
        if (const bj::value *names = json::member(stockSection, "tierNames"); names && names->is_array())
            for (const bj::value &name : names->get_array())
                stock.tierNames.append(json::textForm(name));
    }
    {
        const bj::object &p = analyticsSection(rest, "purchases");
        purchases.totalCost = json::numberOr(p, "totalCost", 0);
        purchases.totalUnits = json::numberOr(p, "totalUnits", 0);
        purchases.paymentsTotal = json::numberOr(p, "paymentsTotal", 0);
    }
    debtors.total = json::numberOr(analyticsSection(rest, "debtors"), "total", 0);
}

AnalyticsAnswer AnalyticsAnswer::fromJson(const boost::json::object &answer)
{
    AnalyticsAnswer a;
    const std::vector<ListOf> &lists = answerLists();
    // The first round takes "series" from "sales" and passes each element to addListElement(0,
    // ...), which appends it to sales.series. Running the same readers as the piecewise way keeps
    // both results alike.
    for (size_t i = 0; i < lists.size(); ++i) {
        const bj::object &section = analyticsSection(answer, lists[i].section);
        const bj::value *list = json::member(section, lists[i].key);
        // A list that was not sent stays empty, and the walk goes on with the next one.
        if (!list)
            continue;
        const std::string what = std::string(lists[i].section) + " " + lists[i].key;
        for (const bj::value &e : json::asArray(*list, what))
            a.addListElement(int(i), json::asObject(e, what));
    }
    // The whole answer can be passed here, since addRest looks up its figures by name and ignores
    // the lists already read.
    a.addRest(answer);
    return a;
}

} // namespace tandivo::reports
