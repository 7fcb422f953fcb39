/*
 * Makes the "stock" section from the stock items, the product records and the sales of the period.
 * StockRows first sums quantities and sales when it is constructed, then reads one product per
 * nextDetail call, gathering the price, performance and category figures on the way. Those figures
 * and the shortage lists are complete only after nextDetail has returned false. stockSection runs
 * this in one go; streamStockSection spreads the same calls over the steps of a streamed answer.
 */
#include "report_stock.h"

#include "json_members.h"
#include "store_reader.h"

#include "core/json.h"
#include "core/json_convert.h"
#include "core/json_writer.h"
#include "core/money.h"

#include <boost/json/array.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

std::string text(const bj::object &o, std::string_view key)
{
    return textMember(o, key).value_or("");
}

// A missing number counts as 0, which for a minimum level means that no minimum is watched.
double number(const bj::object &o, std::string_view key)
{
    return tandivo::json::numberOr(o, key, 0);
}

// Empty when the product has no category object; the grouping by category puts its own label in
// place of that.
std::string categoryName(const bj::object &product)
{
    const bj::value *c = product.if_contains("category");
    return c && c->is_object() ? text(c->get_object(), "name") : std::string();
}

// A product's price at each tier named: the price for the smallest quantity.
bj::object tierPrices(const bj::object &product, const std::map<std::string, std::string> &tierNames)
{
    std::map<std::string, std::pair<double, double>> best; // tier name: (min quantity, price)
    const bj::value *items = product.if_contains("priceListItems");
    for (const bj::value &v : items && items->is_array() ? items->get_array() : bj::array()) {
        const bj::object *item = v.if_object();
        if (!item)
            continue;
        // An item whose tier is not among the stored ones has no name to be listed under and is
        // skipped.
        const auto name = tierNames.find(text(*item, "pricingCategoryId"));
        if (name == tierNames.end())
            continue;
        const double minQty = number(*item, "minQty");
        // The first item of a tier goes in as it is; a later one replaces it only with a smaller
        // minimum quantity. With 8.00 from 10 units and 9.50 from 1 unit, the tier shows 9.50 in
        // either order. On equal quantities the first stays.
        auto [it, added] = best.try_emplace(name->second, minQty, number(*item, "price"));
        if (!added && minQty < it->second.first)
            it->second = {minQty, number(*item, "price")};
    }
    bj::object tiers;
    for (const auto &[name, price] : best)
        tiers[name] = price.second;
    return tiers;
}

struct Sold
{
    double qty = 0;
    double amount = 0; // with tax
    double net = 0;
    double cost = 0;
    // Set by sales only; empty when the period has none.
    std::string lastDay;
};

// The section's rows in the order the branches' stock items were first
// stored: what each product holds over the branches asked for is summed
// first, from the items' own columns; then each product is read once.
class StockRows
{
public:
    StockRows(StoreReader &snapshot, const DocumentReading &reading, const ReportPeriodAsk &ask)
        : m_snapshot(snapshot)
    {
        // Tiers and branches are read first: the branch names are needed in the loop over the
        // stock below, the tier names when products are read. The list keeps the order of the
        // records for the answer, the map finds a name by id.
        m_snapshot.eachRecord("pricing_category", [&](const bj::object &tier) {
            m_tierNames[text(tier, "id")] = text(tier, "name");
            m_tierList.push_back(bj::value(text(tier, "name")));
        });
        m_snapshot.eachRecord("branch", [&](const bj::object &b) { m_branchNames[text(b, "id")] = text(b, "name"); });
        // With no branch asked for, the query gets no value, not an empty id.
        std::optional<std::string> branch;
        if (!ask.branchId.empty())
            branch = ask.branchId;
        std::map<std::string, size_t> branchAt;
        Statement &rows = m_snapshot.stockQuantities(branch);
        while (rows.step()) {
            const std::string productId(rows.textView(0));
            // The size before the push is the index the new product will have. Indexes are kept
            // instead of pointers because the vector moves its elements as it grows.
            auto [product, added] = m_productAt.try_emplace(productId, m_products.size());
            if (added)
                m_products.push_back({productId});
            const std::string branchId(rows.textView(1));
            auto [where, newBranch] = branchAt.try_emplace(branchId, m_branches.size());
            // A branch without a stored record is shown by its id.
            if (newBranch)
                m_branches.push_back(m_branchNames.count(branchId) ? m_branchNames[branchId] : branchId);
            const double qty = rows.real(2);
            m_products[product->second].qty += qty;
            // The quantity is kept per branch as well as summed per product: with 0 in one branch
            // and 7 in another the product holds 7, yet the first branch is still listed as out of
            // stock.
            m_items.push_back({product->second, where->second, qty});
        }
        // Sales are summed in advance so that nextDetail can look them up by product without going
        // through the documents again.
        for (const DocumentEvent &e : reading.events()) {
            const bool sale = e.kind == EventKind::sale || e.kind == EventKind::refund;
            if (!sale || !inReportPeriod(e, ask))
                continue;
            const double sign = e.kind == EventKind::refund ? -1 : 1;
            for (const EventLine &l : e.lines) {
                // Lines of products without a stock item in the branches asked for are left out,
                // as no row would show them.
                if (!m_productAt.count(l.productId))
                    continue;
                Sold &s = m_sold[l.productId];
                s.qty += sign * l.quantity;
                s.amount += sign * inBusinessCurrency(e, l.net + l.tax);
                s.net += sign * inBusinessCurrency(e, l.net);
                // The cost is taken without the document's rate, while the amounts above are
                // converted.
                s.cost += sign * l.quantity * l.unitCost.value_or(0);
                // A refund lowers the figures but is not a sale, so it does not move the last day
                // sold.
                if (e.kind == EventKind::sale)
                    s.lastDay = std::max(s.lastDay, e.day);
            }
        }
    }

    const bj::array &tierNames() const { return m_tierList; }

    // The next product's "stockDetail" row; false when every product was read.
    bool nextDetail(bj::object &row)
    {
        while (m_next < m_products.size()) {
            // The position moves on before the record is looked up, so a product that is gone is
            // passed over once and not tried again. The reference stays good because no products
            // are added after construction.
            Product &h = m_products[m_next++];
            const std::optional<bj::object> found = m_snapshot.record("product", h.id);
            if (!found)
                continue; // a product gone: its stock is not counted
            const bj::object &p = *found;
            // Marks the product as found and fills in what outOfStockAndReorder needs, which is
            // why that method has to wait for the last product.
            h.known = true;
            h.name = text(p, "name");
            h.minLevel = number(p, "minLevel");
            h.reorderQty = number(p, "reorderQty");
            const double cost = number(p, "costPrice");
            const double retail = number(p, "basePrice");
            // Rounded per product, so the total equals the sum of the values listed: 3 units at
            // 0.333 are 0.999 and count as 1.00.
            const double valueCost = roundCents(h.qty * cost);
            const std::string category = categoryName(p);
            m_totalUnits += h.qty;
            m_totalCost += valueCost;
            const std::string categoryKey = category.empty() ? std::string("Uncategorised") : category;
            // Tested before the lookups below, which create the entry.
            if (!m_byCategory.count(categoryKey))
                m_categoryOrder.push_back(categoryKey);
            m_byCategory[categoryKey].first += h.qty;
            m_byCategory[categoryKey].second += valueCost;
            // The row keeps an empty category as it is; the "Uncategorised" label is used for the
            // grouping alone.
            row = bj::object{{"sku", text(p, "sku")},
                             {"name", h.name},
                             {"category", category},
                             {"qty", roundHalfAway(h.qty, 3)},
                             {"cost", cost},
                             {"retail", retail},
                             {"tiers", tierPrices(p, m_tierNames)},
                             {"valueCost", valueCost}};
            // Kept for a later list, so that each product record is read once. The margin is a
            // share of the retail price: cost 6 and retail 8 give 25.0, and a retail price of 0
            // gives 0 instead of a division by zero.
            m_prices.push_back(bj::object{{"name", h.name},
                                          {"cost", cost},
                                          {"retail", retail},
                                          {"margin", retail > 0 ? roundHalfAway((retail - cost) / retail * 100, 1) : 0.0}});
            const auto sold = m_sold.find(h.id);
            // A product without sales in the period gets zeros, and null for its last day sold.
            const Sold s = sold != m_sold.end() ? sold->second : Sold{};
            const double profit = s.net - s.cost;
            m_performance.push_back(
                bj::object{{"sku", text(p, "sku")},
                           {"name", h.name},
                           {"lastSold", s.lastDay.empty() ? bj::value(nullptr) : bj::value(s.lastDay)},
                           {"onHand", roundHalfAway(h.qty, 3)},
                           {"unitCost", cost},
                           {"amountSold", roundCents(s.amount)},
                           {"qtySold", roundHalfAway(s.qty, 3)},
                           {"profit", roundCents(profit)},
                           {"profitPct", s.net > 0 ? roundHalfAway(profit / s.net * 100, 1) : 0.0}});
            return true;
        }
        return false;
    }

    // Once every product was read.
    std::vector<bj::object> &sellingPrices() { return m_prices; }
    std::vector<bj::object> &stockPerformance() { return m_performance; }

    // The items out of stock, and those at or below their product's minimum.
    std::pair<bj::array, bj::array> outOfStockAndReorder() const
    {
        bj::array outOfStock, reorder;
        for (const Item &item : m_items) {
            const Product &p = m_products[item.product];
            // The record was not found, so there is neither a name nor a minimum to show.
            if (!p.known)
                continue;
            const std::string &where = m_branches[item.branch];
            // The two tests are independent: an item at 0 with a minimum set appears in both
            // lists. With a minimum of 5 and a reorder quantity of 20, an item at 5 is listed with
            // "reorder" 25; without a minimum it is not listed for reorder at all.
            if (item.qty <= 0)
                outOfStock.push_back(bj::object{{"name", p.name}, {"branch", where}});
            if (p.minLevel > 0 && item.qty <= p.minLevel)
                reorder.push_back(bj::object{
                    {"name", p.name}, {"branch", where}, {"qty", item.qty}, {"reorder", p.minLevel + p.reorderQty}});
        }
        return {std::move(outOfStock), std::move(reorder)};
    }

    bj::array byCategory()
    {
        // The highest value at cost comes first; categories of equal value keep the order in which
        // they were met.
        std::stable_sort(m_categoryOrder.begin(), m_categoryOrder.end(), [&](const std::string &a, const std::string &b) {
            return m_byCategory[a].second > m_byCategory[b].second;
        });
        bj::array categories;
        for (const std::string &c : m_categoryOrder)
            categories.push_back(bj::object{{"name", c},
                                            {"units", roundHalfAway(m_byCategory[c].first, 3)},
                                            {"cost", roundCents(m_byCategory[c].second)}});
        return categories;
    }

    double totalUnits() const { return roundHalfAway(m_totalUnits, 3); }
    // Adds up values already in whole cents; rounding again removes what binary fractions leave
    // behind.
    double totalCost() const { return roundCents(m_totalCost); }

private:
    struct Product
    {
        std::string id;
        double qty = 0;
        // Set by nextDetail once the product's record was found.
        bool known = false;
        std::string name;
        double minLevel = 0;
        double reorderQty = 0;
    };
    // One stock item: positions in `m_products` and `m_branches`, and the quantity held there.
    struct Item
    {
        size_t product;
        size_t branch;
        double qty;
    };

    // Borrowed: the reader must live as long as nextDetail is being called.
    StoreReader &m_snapshot;
    std::map<std::string, std::string> m_tierNames; // by id
    bj::array m_tierList;
    std::map<std::string, std::string> m_branchNames;
    std::vector<Product> m_products; // in the order first stocked
    std::map<std::string, size_t> m_productAt;
    std::vector<std::string> m_branches;
    std::vector<Item> m_items;
    std::map<std::string, Sold> m_sold;
    // The product nextDetail reads next.
    size_t m_next = 0;
    double m_totalUnits = 0, m_totalCost = 0;
    std::vector<std::string> m_categoryOrder;
    std::map<std::string, std::pair<double, double>> m_byCategory; // units, value at cost
    std::vector<bj::object> m_prices, m_performance;
};

// Moves the rows out and leaves the list empty, so a list can be taken this way once.
bj::array arrayOf(std::vector<bj::object> &rows)
{
    bj::array out;
    out.reserve(rows.size());
    for (bj::object &row : rows)
        out.push_back(std::move(row));
    rows.clear();
    return out;
}

} // namespace

bj::object stockSection(StoreReader &snapshot, const DocumentReading &reading, const ReportPeriodAsk &ask)
{
    StockRows rows(snapshot, reading, ask);
    bj::array detail;
    // Every product has to be read before the calls below, which use what nextDetail gathered.
    for (bj::object row; rows.nextDetail(row);)
        detail.push_back(std::move(row));
    auto [outOfStock, reorder] = rows.outOfStockAndReorder();
    return {{"totalUnits", rows.totalUnits()},
            {"totalCost", rows.totalCost()},
            {"outOfStock", std::move(outOfStock)},
            {"byCategory", rows.byCategory()},
            {"stockDetail", std::move(detail)},
            {"sellingPrices", arrayOf(rows.sellingPrices())},
            {"reorder", std::move(reorder)},
            {"stockPerformance", arrayOf(rows.stockPerformance())},
            {"tierNames", rows.tierNames()}};
}

void streamStockSection(StreamedJson &answer, std::shared_ptr<StoreReader> snapshot,
                        std::shared_ptr<const DocumentReading> reading, const ReportPeriodAsk &ask)
{
    // What the steps share. They run after this function has returned, so each holds it by shared
    // pointer.
    struct Held
    {
        std::shared_ptr<StoreReader> snapshot;
        std::shared_ptr<const DocumentReading> reading;
        std::unique_ptr<StockRows> rows;
        // The position in the list being written, used by both lists that rowsOf makes, one after
        // the other.
        size_t at = 0;
    };
    auto held = std::make_shared<Held>();
    held->snapshot = std::move(snapshot);
    held->reading = std::move(reading);
    // The items are summed when the answer reaches them, after the sections before.
    answer.later([held, ask](std::string &out) {
        held->rows = std::make_unique<StockRows>(*held->snapshot, *held->reading, ask);
        // StockRows reads the documents in its constructor and keeps no reference to them, so this
        // hold on the reading can be let go before the long list of products.
        held->reading.reset();
        out += "{\"tierNames\":";
        tandivo::json::writeJson(out, held->rows->tierNames());
        out += ",\"stockDetail\":";
    });
    answer.list([held](std::string &out) {
        bj::object row;
        if (!held->rows->nextDetail(row))
            return false;
        tandivo::json::writeJson(out, row);
        return true;
    });
    // Takes the getter and not the list itself: the rows do not exist yet while the steps are
    // being added. The getter is called when the step runs, after every product was read.
    const auto rowsOf = [held](std::vector<bj::object> &(StockRows::*list)()) {
        return [held, list](std::string &out) mutable {
            std::vector<bj::object> &rows = ((*held->rows).*list)();
            // With two rows the first two calls write them and the third ends the list. It then
            // frees the memory and sets the position back to 0, without which the next list would
            // start in the middle.
            if (held->at >= rows.size()) {
                rows.clear();
                rows.shrink_to_fit();
                held->at = 0;
                return false;
            }
            tandivo::json::writeJson(out, rows[held->at]);
            // A row is let go as soon as it is written, so memory shrinks as the answer leaves.
            rows[held->at] = {};
            ++held->at;
            return true;
        };
    };
    answer.text(",\"sellingPrices\":");
    answer.list(rowsOf(&StockRows::sellingPrices));
    answer.text(",\"stockPerformance\":");
    answer.list(rowsOf(&StockRows::stockPerformance));
    // These figures need every product read, so they come last. The keys therefore stand in
    // another order than in stockSection, with the same names.
    answer.later([held](std::string &out) {
        auto [outOfStock, reorder] = held->rows->outOfStockAndReorder();
        out += ",\"outOfStock\":";
        tandivo::json::writeJson(out, outOfStock);
        out += ",\"reorder\":";
        tandivo::json::writeJson(out, reorder);
        out += ",\"byCategory\":";
        tandivo::json::writeJson(out, held->rows->byCategory());
        out += ",\"totalUnits\":";
        tandivo::json::writeJson(out, held->rows->totalUnits());
        out += ",\"totalCost\":";
        tandivo::json::writeJson(out, held->rows->totalCost());
        out += '}';
        // The last step to use the rows; they are freed here instead of when the answer itself
        // goes.
        held->rows.reset();
    });
}

} // namespace tandivo::standin
