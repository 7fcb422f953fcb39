/*
 * Works out the stock section and writes it as JSON text, row by row, so that a large stock need
 * not be built as values first. StockRows sums quantities and sales by product when it is made,
 * then hands out the rows of three lists through one cursor per list. streamStockSection queues
 * the steps that write the members, and stockSection runs the same steps to the end and parses the
 * text, so both give the same figures. The order of the steps matters: totals and categories are
 * gathered while the "stockDetail" rows are written, so they can only follow that list.
 */
#include "report_stock.h"

#include "json_members.h"
#include "store_reader.h"

#include "core/json.h"
#include "core/json_convert.h"
#include "core/json_writer.h"
#include "core/money.h"

#include <boost/json/monotonic_resource.hpp>
#include <boost/json/parser.hpp>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// A member that textMember does not find reads as empty text, so callers cannot tell an absent
// member from an empty one.
std::string text(const bj::object &o, std::string_view key)
{
    return textMember(o, key).value_or("");
}

// Falls back to 0, which the rows rely on: no minimum level means no reorder entry, and no retail
// price means a margin of 0.
double number(const bj::object &o, std::string_view key)
{
    return tandivo::json::numberOr(o, key, 0);
}

// Empty when the category is absent or not an object; nextDetail then counts the product under a
// stand-by name.
std::string categoryName(const bj::object &product)
{
    const bj::value *c = product.if_contains("category");
    return c && c->is_object() ? text(c->get_object(), "name") : std::string();
}

// A product's price at each tier named, by tier name: the price for the
// smallest quantity.
std::vector<std::pair<std::string, double>> tierPrices(const bj::object &product,
                                                       const std::map<std::string, std::string> &tierNames)
{
    // Keyed by name, not id, so tiers sharing a name become one entry, and the result comes out
    // sorted by name.
    std::map<std::string, std::pair<double, double>> best; // tier name: (min quantity, price)
    const bj::value *items = product.if_contains("priceListItems");
    for (const bj::value &v : items && items->is_array() ? items->get_array() : bj::array()) {
        const bj::object *item = v.if_object();
        if (!item)
            continue;
        const auto name = tierNames.find(text(*item, "pricingCategoryId"));
        // An entry for a tier that has no pricing category record is left out, as there is no name
        // to show it under.
        if (name == tierNames.end())
            continue;
        const double minQty = number(*item, "minQty");
        auto [it, added] = best.try_emplace(name->second, minQty, number(*item, "price"));
        // With 4.50 from 10 units and 5.00 from 1 unit, 5.00 is kept whichever comes first. At
        // equal quantities the entry met first stays.
        if (!added && minQty < it->second.first)
            it->second = {minQty, number(*item, "price")};
    }
    std::vector<std::pair<std::string, double>> tiers;
    for (const auto &[name, price] : best)
        tiers.emplace_back(name, price.second);
    return tiers;
}

// One JSON object's members written straight into the answer's text: the
// section's hundreds of thousands of rows are never built as values.
class ObjectText
{
public:
    // The braces follow the object's lifetime: opened here, closed by the destructor. A nested
    // object must therefore end before its parent writes another member, and the text is complete
    // only once the outer one is gone.
    explicit ObjectText(std::string &out) : m_out(out) { m_out += '{'; }
    ~ObjectText() { m_out += '}'; }
    // A copy would append a second closing brace to the same text.
    ObjectText(const ObjectText &) = delete;
    ObjectText &operator=(const ObjectText &) = delete;

    ObjectText &number(std::string_view key, double value)
    {
        name(key);
        m_out += tandivo::json::formatDouble(value);
        return *this;
    }
    ObjectText &text(std::string_view key, std::string_view value)
    {
        name(key);
        m_out += '"';
        tandivo::json::appendJsonEscaped(m_out, value);
        m_out += '"';
        return *this;
    }
    ObjectText &null(std::string_view key)
    {
        name(key);
        m_out += "null";
        return *this;
    }
    // A member whose value the caller appends next.
    std::string &member(std::string_view key)
    {
        // The caller must append exactly one JSON value before the next member is written, or the
        // text is no longer valid JSON.
        name(key);
        return m_out;
    }

private:
    void name(std::string_view key)
    {
        // The comma goes before a member rather than after it, so the last one leaves none behind
        // and an empty object stays "{}".
        if (!m_first)
            m_out += ',';
        m_first = false;
        m_out += '"';
        tandivo::json::appendJsonEscaped(m_out, key);
        m_out += "\":";
    }

    std::string &m_out;
    bool m_first = true;
};

// What a product sold in the period, with refunds taken off, so the figures can fall below zero
// when more came back than was sold.
struct Sold
{
    double qty = 0;
    double amount = 0; // with tax
    double net = 0;
    double cost = 0;
    // Empty when no sale fell in the period; nextPerformance then writes null.
    std::string lastDay;
};

struct TextHash
{
    using is_transparent = void;
    // Together with is_transparent and std::equal_to<>, this lets the product index be searched
    // with a string_view, without making a std::string for each row read.
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// The section's rows in the order the branches' stock items were first
// stored: what each product holds over the branches asked for is summed
// first, from the items' own columns; then the products are read in one
// pass over their records, keeping of each only what its rows show.
class StockRows
{
public:
    // The steps build on one another: tier names are needed to read the products' prices, and the
    // stock rows decide which products exist here before sales and records are matched to them.
    StockRows(StoreReader &snapshot, const DocumentReading &reading, const ReportPeriodAsk &ask)
    {
        snapshot.eachRecord("pricing_category", [&](const bj::object &tier) {
            // Kept twice: by id to resolve price list items, and as a list in stored order for the
            // answer's "tierNames".
            m_tierNames[text(tier, "id")] = text(tier, "name");
            m_tierList.push_back(bj::value(text(tier, "name")));
        });
        std::map<std::string, std::string> branchNames;
        snapshot.eachRecord("branch", [&](const bj::object &b) { branchNames[text(b, "id")] = text(b, "name"); });
        std::optional<std::string> branch;
        if (!ask.branchId.empty())
            branch = ask.branchId;
        std::map<std::string, size_t> branchAt;
        Statement &rows = snapshot.stockQuantities(branch);
        while (rows.step()) {
            const std::string_view productId = rows.textView(0);
            auto product = m_productAt.find(productId);
            if (product == m_productAt.end()) {
                // The size before emplace_back is the index the new product is about to get, so
                // these two lines must stay together and in this order. Branches are numbered the
                // same way below.
                product = m_productAt.emplace(std::string(productId), m_products.size()).first;
                m_products.emplace_back();
            }
            const std::string branchId(rows.textView(1));
            auto [where, newBranch] = branchAt.try_emplace(branchId, m_branches.size());
            // A branch without a record is shown by its id.
            if (newBranch)
                m_branches.push_back(branchNames.count(branchId) ? branchNames[branchId] : branchId);
            const double qty = rows.real(2);
            m_products[product->second].qty += qty;
            // Kept per branch besides the product's sum, because shortages are judged per branch:
            // 5 in one branch and 0 in another is 5 on hand, yet out of stock in the second.
            m_items.push_back({product->second, where->second, qty});
        }
        for (const DocumentEvent &e : reading.events()) {
            const bool sale = e.kind == EventKind::sale || e.kind == EventKind::refund;
            if (!sale || !inReportPeriod(e, ask))
                continue;
            const double sign = e.kind == EventKind::refund ? -1 : 1;
            for (const EventLine &l : e.lines) {
                // Products sold but not stocked in the branches asked for have no row, so their
                // sales are passed over.
                const auto at = m_productAt.find(l.productId);
                if (at == m_productAt.end())
                    continue;
                Sold &s = m_products[at->second].sold;
                s.qty += sign * l.quantity;
                s.amount += sign * inBusinessCurrency(e, l.net + l.tax);
                s.net += sign * inBusinessCurrency(e, l.net);
                // A line without a unit cost adds nothing here, so its whole net amount shows as
                // profit.
                s.cost += sign * l.quantity * l.unitCost.value_or(0);
                // A refund lowers the figures but does not count as a day of sale. Comparing the
                // days as text gives the later date because they are in ISO form.
                if (e.kind == EventKind::sale)
                    s.lastDay = std::max(s.lastDay, e.day);
            }
        }
        readProducts(snapshot, branch);
        // Only now may the index go, as readProducts still finds its products through it. The rows
        // use positions in m_products from here on.
        m_productAt = {};
    }

    const bj::array &tierNames() const { return m_tierList; }

    // Appends the next product's "stockDetail" row; false when every product
    // was written. A product gone is not counted.
    bool nextDetail(std::string &out)
    {
        const Product *p = next(m_nextDetail);
        if (!p)
            return false;
        // Rounded per product, and it is this rounded value that is added up, so the total equals
        // the sum of the rows: 2 units at 1.333 show as 2.67 and add 2.67.
        const double valueCost = roundCents(p->qty * p->cost);
        m_totalUnits += p->qty;
        m_totalCost += valueCost;
        // Only the grouping uses the substitute name; the row itself keeps the empty category.
        const std::string &categoryKey = p->category.empty() ? kUncategorised : p->category;
        auto [category, added] = m_byCategory.try_emplace(categoryKey);
        if (added)
            m_categoryOrder.push_back(categoryKey);
        category->second.first += p->qty;
        category->second.second += valueCost;
        ObjectText row(out);
        row.text("sku", p->sku)
            .text("name", p->name)
            .text("category", p->category)
            .number("qty", roundHalfAway(p->qty, 3))
            .number("cost", p->cost)
            .number("retail", p->retail);
        {
            // The inner scope closes the tiers object before "valueCost" is written; without it
            // that member would land inside the tiers.
            ObjectText tiers(row.member("tiers"));
            for (const auto &[name, price] : p->tiers)
                tiers.number(name, price);
        }
        row.number("valueCost", valueCost);
        return true;
    }

    // Appends the next product's "sellingPrices" row.
    bool nextPrice(std::string &out)
    {
        const Product *p = next(m_nextPrice);
        if (!p)
            return false;
        // The temporary lives until the semicolon, where its destructor writes the closing brace.
        // Margin is the share of the retail price: cost 6 and retail 8 give 25.0. A retail price
        // of 0 or less gives 0 and avoids dividing by zero.
        ObjectText(out)
            .text("name", p->name)
            .number("cost", p->cost)
            .number("retail", p->retail)
            .number("margin", p->retail > 0 ? roundHalfAway((p->retail - p->cost) / p->retail * 100, 1) : 0.0);
        return true;
    }

    // Appends the next product's "stockPerformance" row.
    bool nextPerformance(std::string &out)
    {
        const Product *p = next(m_nextPerformance);
        if (!p)
            return false;
        const Sold &s = p->sold;
        // Both sides are without tax, while "amountSold" includes it. Net sales of 20 that cost 15
        // give a profit of 5 and 25.0 percent; with net sales of 0 or less the percentage is 0.
        const double profit = s.net - s.cost;
        ObjectText row(out);
        row.text("sku", p->sku).text("name", p->name);
        if (s.lastDay.empty())
            row.null("lastSold");
        else
            row.text("lastSold", s.lastDay);
        row.number("onHand", roundHalfAway(p->qty, 3))
            .number("unitCost", p->cost)
            .number("amountSold", roundCents(s.amount))
            .number("qtySold", roundHalfAway(s.qty, 3))
            .number("profit", roundCents(profit))
            .number("profitPct", s.net > 0 ? roundHalfAway(profit / s.net * 100, 1) : 0.0);
        return true;
    }

    // The items out of stock, and those at or below their product's minimum.
    std::pair<bj::array, bj::array> outOfStockAndReorder() const
    {
        bj::array outOfStock, reorder;
        for (const Item &item : m_items) {
            const Product &p = m_products[item.product];
            // The stock row exists but no product record was read for it, so there is no name or
            // minimum to report.
            if (!p.known)
                continue;
            const std::string &where = m_branches[item.branch];
            if (item.qty <= 0)
                outOfStock.push_back(bj::object{{"name", p.name}, {"branch", where}});
            // A minimum of 0 means none is set. With a minimum of 5 and a reorder quantity of 20,
            // an item at 5 is listed with "reorder" 25. An item at 0 with a minimum appears in
            // both lists.
            if (p.minLevel > 0 && item.qty <= p.minLevel)
                reorder.push_back(bj::object{
                    {"name", p.name}, {"branch", where}, {"qty", item.qty}, {"reorder", p.minLevel + p.reorderQty}});
        }
        return {std::move(outOfStock), std::move(reorder)};
    }

    // Once every "stockDetail" row was written.
    bj::array byCategory()
    {
        // Largest value at cost first, ties as first met. It sorts the member list itself, which
        // is why the method is not const.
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

    // Grows as nextDetail writes rows, so it covers the section only after the last one; the same
    // holds for the total cost.
    double totalUnits() const { return roundHalfAway(m_totalUnits, 3); }
    double totalCost() const { return roundCents(m_totalCost); }

private:
    inline static const std::string kUncategorised = "Uncategorised";

    struct Product
    {
        double qty = 0;
        Sold sold;
        bool known = false; // its record was read
        std::string sku, name, category;
        double minLevel = 0, reorderQty = 0, cost = 0, retail = 0;
        std::vector<std::pair<std::string, double>> tiers;
    };
    // Holds positions rather than pointers, since both vectors are still growing while items are
    // added and may move their elements.
    struct Item
    {
        size_t product;
        size_t branch;
        double qty;
    };

    // Each stocked product's record, read once in the order stored: one pass
    // over the table, each record parsed into a buffer used again for the next.
    void readProducts(StoreReader &snapshot, const std::optional<std::string> &branch)
    {
        // Records that fit are parsed in this stack buffer; a larger one makes the resource take
        // further memory from the heap.
        unsigned char buffer[16 * 1024];
        bj::monotonic_resource memory(buffer, sizeof buffer);
        bj::parser parser({}, tandivo::json::parseOptions());
        Statement &records = snapshot.stockedProducts(branch);
        while (records.step()) {
            const auto at = m_productAt.find(records.textView(0));
            if (at != m_productAt.end())
                readProduct(parser, memory, records.textView(1), m_products[at->second]);
            // Invalidates whatever was parsed from the record. That is fine only because
            // readProduct copies what it keeps into the product's own strings and destroys the
            // parsed value before it returns.
            memory.release();
        }
    }

    void readProduct(bj::parser &parser, bj::monotonic_resource &memory, std::string_view json, Product &h)
    {
        // Needed before each record: it clears the parser and points the next value at the shared
        // memory.
        parser.reset(&memory);
        boost::system::error_code failed;
        parser.write(json, failed);
        // One unreadable record ends the whole section with an error instead of dropping the
        // product silently from the totals.
        if (failed)
            throw tandivo::json::FormatError("The server sent data that is not valid JSON.");
        const bj::value record = parser.release();
        const bj::object &p = tandivo::json::asObject(record, "stored record");
        // Set only after the record was parsed and found to be an object; the row methods skip
        // products where it is still false.
        h.known = true;
        h.sku = text(p, "sku");
        h.name = text(p, "name");
        h.category = categoryName(p);
        h.minLevel = number(p, "minLevel");
        h.reorderQty = number(p, "reorderQty");
        h.cost = number(p, "costPrice");
        h.retail = number(p, "basePrice");
        h.tiers = tierPrices(p, m_tierNames);
    }

    // The next product whose record was read, from `at` on.
    const Product *next(size_t &at) const
    {
        // Leaves `at` just past the product returned, so the next call goes on from there. Once
        // the end is reached, further calls keep giving null.
        while (at < m_products.size()) {
            const Product &p = m_products[at++];
            if (p.known)
                return &p;
        }
        return nullptr;
    }

    std::map<std::string, std::string> m_tierNames; // by id
    bj::array m_tierList;
    std::vector<Product> m_products; // in the order first stocked
    std::unordered_map<std::string, size_t, TextHash, std::equal_to<>> m_productAt; // while reading
    std::vector<std::string> m_branches;
    std::vector<Item> m_items;
    // One cursor per list, so each list runs over the products from the start whatever the others
    // have done.
    size_t m_nextDetail = 0, m_nextPrice = 0, m_nextPerformance = 0;
    double m_totalUnits = 0, m_totalCost = 0;
    std::vector<std::string> m_categoryOrder;
    std::map<std::string, std::pair<double, double>> m_byCategory; // units, value at cost
};

} // namespace

bj::object stockSection(StoreReader &snapshot, const DocumentReading &reading, const ReportPeriodAsk &ask)
{
    // The streamed section read whole: one writer of its rows.
    StreamedJson section(std::make_shared<StreamProgress>("stock"));
    // The pointers get deleters that do nothing, because the caller owns both objects. They stay
    // valid since the stream is local and is read to its end before this returns.
    streamStockSection(section, std::shared_ptr<StoreReader>(&snapshot, [](StoreReader *) {}),
                       std::shared_ptr<const DocumentReading>(&reading, [](const DocumentReading *) {}), ask);
    std::string text, piece;
    // The piece is appended in the loop's own step, which runs before the condition is tested, so
    // the last piece is kept even when `more` has turned false.
    for (bool more = true; more; text += piece) {
        piece.clear();
        more = section.fill(piece, 1 << 20);
    }
    return tandivo::json::asObject(tandivo::json::parse(std::string_view(text)), "stock section");
}

void streamStockSection(StreamedJson &answer, std::shared_ptr<StoreReader> snapshot,
                        std::shared_ptr<const DocumentReading> reading, const ReportPeriodAsk &ask)
{
    // Shared by the queued steps, which run after this function has returned; it lives as long as
    // one of them does.
    struct Held
    {
        std::shared_ptr<StoreReader> snapshot;
        std::shared_ptr<const DocumentReading> reading;
        std::unique_ptr<StockRows> rows;
    };
    auto held = std::make_shared<Held>();
    held->snapshot = std::move(snapshot);
    held->reading = std::move(reading);
    // The items are summed when the answer reaches them, after the sections before.
    answer.later([held, ask](std::string &out) {
        // `ask` was captured by value for this moment, as the caller's object may be gone when the
        // step runs. The later steps use `rows`, so this one must come first.
        held->rows = std::make_unique<StockRows>(*held->snapshot, *held->reading, ask);
        // The sales are summed by now, so this hold on the reading is given up before the long
        // lists are written.
        held->reading.reset();
        out += "{\"tierNames\":";
        tandivo::json::writeJson(out, held->rows->tierNames());
        out += ",\"stockDetail\":";
    });
    // Has to be the first list: writing its rows fills the totals and categories that the last
    // step puts out.
    answer.list([held](std::string &out) { return held->rows->nextDetail(out); });
    answer.text(",\"sellingPrices\":");
    answer.list([held](std::string &out) { return held->rows->nextPrice(out); });
    answer.text(",\"stockPerformance\":");
    answer.list([held](std::string &out) { return held->rows->nextPerformance(out); });
    // Queued last, so the detail rows have run out and the sums are complete. It also closes the
    // object that the first step opened.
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
        // Frees the products and items as soon as the last member is written, without waiting for
        // the answer itself to go.
        held->rows.reset();
    });
}

} // namespace tandivo::standin
