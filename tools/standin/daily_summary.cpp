/*
 * Turns one local day's analytics and documents into a summary object for the reports screen and
 * into short English replies for the assistant. Each public function has a short form that makes a
 * fresh reading of the snapshot and hands it to the full form. The full forms go through
 * readToday, which gathers the figures once into a Today; the text builders and the summary then
 * work from that struct alone. Restock entries join the stock rows of the analytics answer with
 * the product records, which hold the minimum and reorder quantities.
 */
#include "daily_summary.h"

#include "json_members.h"
#include "report_analytics.h"
#include "report_sales.h"
#include "store_reader.h"

#include "core/json.h"
#include "core/json_convert.h"
#include "core/money.h"

#include <boost/json/array.hpp>

#include <QLocale>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <vector>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// Limits on what is listed, not on what is counted: totals still cover the entries beyond them.
constexpr size_t kBestSellers = 5;
constexpr size_t kRestockShown = 10;

double number(const bj::object &o, std::string_view key)
{
    return tandivo::json::numberOr(o, key, 0);
}

std::string text(const bj::object &o, std::string_view key)
{
    return textMember(o, key).value_or("");
}

// Hands back a reference into `o`, or to a shared empty array when the key is absent or holds
// another kind. Callers can loop without a check, but `o` must outlive the result.
const bj::array &arrayAt(const bj::object &o, std::string_view key)
{
    static const bj::array none;
    const bj::value *v = o.if_contains(key);
    return v && v->is_array() ? v->get_array() : none;
}

const bj::object &objectAt(const bj::object &o, std::string_view key)
{
    static const bj::object none;
    const bj::value *v = o.if_contains(key);
    return v && v->is_object() ? v->get_object() : none;
}

// The whole of today, as the reports screen asks for it.
ReportPeriodAsk todayAsk(QDate today)
{
    // ISODate gives year-month-day, so the two bounds run from the first to the last millisecond
    // of the same day.
    const std::string day = today.toString(Qt::ISODate).toStdString();
    ReportPeriodAsk ask;
    readReportAsk(day + "T00:00:00.000", day + "T23:59:59.999", ask);
    return ask;
}

// One product to buy again. It is filled by position in restockOf, so the order of the fields
// matters there.
struct Restock
{
    std::string name;
    double onHand = 0;
    double minLevel = 0;
    double soldToday = 0;
    double reorderQty = 0;
};

// Products at or below their minimum, or out of stock, over every branch;
// out of stock first, each group in the stored order.
std::vector<Restock> restockOf(StoreReader &snapshot, const bj::object &stock)
{
    // Two indexes over the same products. A record without a SKU goes into the name index only, so
    // a row with an empty SKU cannot match it by accident. Where two records share a key, the
    // later one replaces the earlier.
    std::map<std::string, bj::object> bySku, byName;
    snapshot.eachRecord("product", [&](const bj::object &p) {
        if (!text(p, "sku").empty())
            bySku[text(p, "sku")] = p;
        byName[text(p, "name")] = p;
    });
    std::vector<Restock> out, low;
    for (const bj::value &v : arrayAt(stock, "stockPerformance")) {
        const bj::object *row = v.if_object();
        if (!row)
            continue;
        // The SKU decides first; the name is tried only when the SKU finds nothing. A row that
        // matches neither is dropped, because its minimum is unknown.
        const auto sku = bySku.find(text(*row, "sku"));
        const bj::object *product = sku != bySku.end() ? &sku->second : nullptr;
        if (!product) {
            const auto name = byName.find(text(*row, "name"));
            product = name != byName.end() ? &name->second : nullptr;
        }
        if (!product)
            continue;
        Restock r{text(*row, "name"), number(*row, "onHand"), number(*product, "minLevel"), number(*row, "qtySold"),
                  0};
        // Stock of zero or less always passes. Above zero, a product needs a minimum that is set
        // and not exceeded: 3 on hand with a minimum of 5 is kept, 3 on hand with a minimum of 0
        // is skipped.
        if (r.onHand > 0 && !(r.minLevel > 0 && r.onHand <= r.minLevel))
            continue;
        // Orders up to the minimum plus the reorder quantity. With a minimum of 5, a reorder
        // quantity of 20 and 3 on hand this gives 22; with -2 on hand it gives 27. Stock already
        // above that level gives 0, not a negative order.
        r.reorderQty = roundHalfAway(std::max(0.0, r.minLevel + number(*product, "reorderQty") - r.onHand), 3);
        // A quantity sold below zero is shown as 0.
        r.soldToday = std::max(0.0, r.soldToday);
        (r.onHand <= 0 ? out : low).push_back(r);
    }
    // Joining the two lists here keeps the stored order inside each group, which a sort by
    // quantity would lose. The callers cut the list short, so the products that are out of stock
    // must come first.
    out.insert(out.end(), low.begin(), low.end());
    return out;
}

// Everything the answers need for one day, held as copies so that it does not depend on the
// analytics answer it was taken from.
struct Today
{
    bj::object sales;
    bj::object stock;
    bj::object debtors;
    double refunds = 0;
    // Counts sale lines, not units: a line of 12 pieces without a cost adds 1.
    int linesWithoutCost = 0;
    std::vector<Restock> restock;
    std::string currency;
};

// Uses one period for both sources: the analytics answer supplies sales, stock and debtors, and
// the document reading supplies refunds and lines without a cost. The restock list is worked out
// last because it needs t.stock.
Today readToday(StoreReader &snapshot, const ReadingOf &read, QDate today)
{
    const ReportPeriodAsk ask = todayAsk(today);
    bj::object analytics = analyticsAnswer(snapshot, read, ask);
    Today t;
    t.sales = objectAt(analytics, "sales");
    t.stock = objectAt(analytics, "stock");
    t.debtors = objectAt(analytics, "debtors");
    const DocumentReading reading = read(readingFor(ask));
    for (const DocumentEvent &e : reading.events()) {
        // Events outside the day are passed over here, so the reading may hold more than the
        // period asked for.
        if (!inReportPeriod(e, ask))
            continue;
        // Each refund is converted and rounded to cents before it is added, so the sum is one of
        // whole-cent amounts in the business currency.
        if (e.kind == EventKind::refund)
            t.refunds += roundCents(inBusinessCurrency(e, e.total));
        if (e.kind == EventKind::sale)
            for (const EventLine &l : e.lines)
                t.linesWithoutCost += l.unitCost ? 0 : 1;
    }
    t.restock = restockOf(snapshot, t.stock);
    const bj::object settings = snapshot.settings();
    t.currency = text(settings, "currency");
    return t;
}

std::string money(const Today &t, double amount)
{
    const std::string figure = QLocale::c().toString(amount, 'f', 2).toStdString();
    return t.currency.empty() ? figure : t.currency + " " + figure;
}

// Up to 12 significant digits without trailing zeros: 3 stays "3", 2.5 stays "2.5", and a sum such
// as 0.1 + 0.2 reads "0.3".
std::string quantity(double q)
{
    return QString::number(q, 'g', 12).toStdString();
}

std::string lower(std::string s)
{
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes beyond ASCII can have where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The question's words, in lower case, split at anything but letters.
std::vector<std::string> wordsOf(const std::string &question)
{
    // Starts with one empty word so that back() is always valid. A new word is opened only after a
    // filled one, so runs of spaces add nothing. "Who owes?" gives "who", "owes" and a last empty
    // word, which matches no keyword.
    std::vector<std::string> words(1);
    for (const char c : lower(question)) {
        if (std::isalpha(static_cast<unsigned char>(c)))
            words.back() += c;
        else if (!words.back().empty())
            words.emplace_back();
    }
    return words;
}

// True when at least one word equals a wanted one exactly. The wanted words must be in lower case,
// as wordsOf delivers the question.
bool mentions(const std::vector<std::string> &words, std::initializer_list<std::string_view> wanted)
{
    return std::any_of(words.begin(), words.end(), [&](const std::string &w) {
        return std::find(wanted.begin(), wanted.end(), w) != wanted.end();
    });
}

// Takes the first entries in the order the analytics answer gives them, without sorting. Every
// entry must be an object, since as_object throws on anything else.
std::string bestSellersText(const Today &t)
{
    const bj::array &top = arrayAt(t.sales, "topProducts");
    if (top.empty())
        return "Nothing has been sold yet today.";
    std::string out = "Today's best sellers: ";
    for (size_t i = 0; i < top.size() && i < kBestSellers; ++i) {
        const bj::object &p = top[i].as_object();
        out += (i ? "; " : "") + text(p, "name") + " (" + quantity(number(p, "qty")) + " sold, " +
               money(t, number(p, "revenue")) + ")";
    }
    return out + ".";
}

std::string owingText(const Today &t)
{
    const bj::array &customers = arrayAt(t.debtors, "customers");
    // The test for an empty list must come first, as it guards customers[0]. Only that first entry
    // is looked at, so the list has to arrive with the largest balance first.
    if (customers.empty() || number(customers[0].as_object(), "balance") <= 0)
        return "No customer owes you anything.";
    const bj::object &first = customers[0].as_object();
    return text(first, "name") + " owes the most: " + money(t, number(first, "balance")) + ". Customers owe " +
           money(t, number(t.debtors, "total")) + " in all.";
}

// The count covers the whole list while the names stop at kRestockShown: with 12 products the text
// says 12 and names 10. The order quantity is left out when it is 0.
std::string restockText(const Today &t)
{
    if (t.restock.empty())
        return "Nothing needs restocking: every product is above its minimum.";
    std::string out = std::to_string(t.restock.size()) + " product(s) need restocking: ";
    for (size_t i = 0; i < t.restock.size() && i < kRestockShown; ++i) {
        const Restock &r = t.restock[i];
        out += (i ? "; " : "") + r.name + " (" + (r.onHand <= 0 ? std::string("out of stock") : quantity(r.onHand) + " left") +
               (r.reorderQty > 0 ? ", order " + quantity(r.reorderQty) : std::string()) + ")";
    }
    return out + ".";
}

} // namespace

bj::object dailySummaryAnswer(StoreReader &snapshot, QDate today)
{
    return dailySummaryAnswer(snapshot, freshReadingOf(snapshot), today);
}

// Adds up the items over all products sold but lists only the first few. In the same way
// restockTotal is the full count beside a shortened restock list, so a client can tell that there
// are more.
bj::object dailySummaryAnswer(StoreReader &snapshot, const ReadingOf &read, QDate today)
{
    const Today t = readToday(snapshot, read, today);
    bj::array top;
    double items = 0;
    const bj::array &products = arrayAt(t.sales, "topProducts");
    for (size_t i = 0; i < products.size(); ++i) {
        const bj::object &p = products[i].as_object();
        items += number(p, "qty");
        // qty and revenue are passed on as stored, and at() throws when either is missing, unlike
        // the lenient number() used for the sum.
        if (i < kBestSellers)
            top.push_back(bj::object{{"name", text(p, "name")}, {"qty", p.at("qty")}, {"revenue", p.at("revenue")}});
    }
    bj::array restock;
    for (size_t i = 0; i < t.restock.size() && i < kRestockShown; ++i) {
        const Restock &r = t.restock[i];
        restock.push_back(bj::object{{"name", r.name},
                                     {"onHand", roundHalfAway(r.onHand, 3)},
                                     {"minLevel", r.minLevel},
                                     {"soldToday", roundHalfAway(r.soldToday, 3)},
                                     {"reorderQty", r.reorderQty}});
    }
    // The C locale writes the day and month names in English whatever the machine's language.
    return {{"date", QLocale::c().toString(today, QStringLiteral("dddd d MMMM yyyy")).toStdString()},
            {"revenue", number(t.sales, "totalRevenue")},
            {"orders", number(t.sales, "orderCount")},
            {"itemsSold", roundHalfAway(items, 3)},
            {"grossProfit", number(t.sales, "grossProfit")},
            {"margin", number(t.sales, "margin")},
            {"refunds", roundCents(t.refunds)},
            {"linesWithoutCost", t.linesWithoutCost},
            {"top", std::move(top)},
            {"restockTotal", t.restock.size()},
            {"restock", std::move(restock)}};
}

std::string assistantInsights(StoreReader &snapshot, QDate today)
{
    return assistantInsights(snapshot, freshReadingOf(snapshot), today);
}

std::string assistantAnswer(StoreReader &snapshot, QDate today, const std::string &question)
{
    return assistantAnswer(snapshot, freshReadingOf(snapshot), today, question);
}

// Joins three parts in a fixed order: the best seller with the takings, the largest debt, and the
// restock count. Each part has its own wording for an empty result, so the text is never blank.
std::string assistantInsights(StoreReader &snapshot, const ReadingOf &read, QDate today)
{
    const Today t = readToday(snapshot, read, today);
    std::string out;
    const bj::array &top = arrayAt(t.sales, "topProducts");
    if (top.empty()) {
        out = "No sales yet today.";
    } else {
        const bj::object &best = top[0].as_object();
        out = "Today's best seller is " + text(best, "name") + ": " + quantity(number(best, "qty")) + " sold for " +
              money(t, number(best, "revenue")) + ". Takings so far: " + money(t, number(t.sales, "totalRevenue")) +
              " from " + quantity(number(t.sales, "orderCount")) + " sale(s).";
    }
    out += " " + owingText(t);
    const size_t low = t.restock.size();
    out += low == 0 ? std::string(" No product is at or below its minimum stock.")
                    : " " + std::to_string(low) + " product(s) are at or below their minimum stock.";
    return out;
}

std::string assistantAnswer(StoreReader &snapshot, const ReadingOf &read, QDate today, const std::string &question)
{
    // Whole words: "lowest" asks nothing about who owes.
    const std::vector<std::string> q = wordsOf(question);
    // The three topics are tested independently, so one question can touch several: "Who owes me
    // and what is low?" sets both owing and restock.
    const bool sellers = mentions(q, {"best", "top", "sell", "sells", "seller", "sellers", "selling", "sold", "popular"});
    const bool owing =
        mentions(q, {"owe", "owes", "owing", "owed", "debt", "debts", "debtor", "debtors", "unpaid", "outstanding"});
    const bool restock = mentions(q, {"restock", "restocking", "reorder", "reordering", "stock", "low"});
    // Decided before readToday runs, so a question without a known word does not cost the
    // analytics work.
    if (!sellers && !owing && !restock)
        return "I can answer questions about today's best sellers (\"What were my top sellers?\"), who owes you "
               "money (\"Who owes me the most?\") and what to restock (\"What should I restock?\").";
    const Today t = readToday(snapshot, read, today);
    // Answers follow this fixed order, not the order of the question, and are put on separate
    // lines.
    std::vector<std::string> parts;
    if (sellers)
        parts.push_back(bestSellersText(t));
    if (owing)
        parts.push_back(owingText(t));
    if (restock)
        parts.push_back(restockText(t));
    std::string out;
    for (const std::string &p : parts)
        out += (out.empty() ? "" : "\n") + p;
    return out;
}

} // namespace tandivo::standin
