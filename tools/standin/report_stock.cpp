#include "report_stock.h"

#include "json_members.h"
#include "store_reader.h"

#include "core/json.h"
#include "core/json_convert.h"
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

double number(const bj::object &o, std::string_view key)
{
    return tandivo::json::numberOr(o, key, 0);
}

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
        const auto name = tierNames.find(text(*item, "pricingCategoryId"));
        if (name == tierNames.end())
            continue;
        const double minQty = number(*item, "minQty");
        auto [it, added] = best.try_emplace(name->second, minQty, number(*item, "price"));
        if (!added && minQty < it->second.first)
            it->second = {minQty, number(*item, "price")};
    }
    bj::object tiers;
    for (const auto &[name, price] : best)
        tiers[name] = price.second;
    return tiers;
}

struct Held
{
    bj::object product;
    double qty = 0;
};

struct Sold
{
    double qty = 0;
    double amount = 0; // with tax
    double net = 0;
    double cost = 0;
    std::string lastDay;
};

} // namespace

bj::object stockSection(StoreReader &snapshot, const DocumentReading &reading, const ReportPeriodAsk &ask)
{
    std::map<std::string, std::string> tierNames; // by id
    bj::array tierList;
    snapshot.eachRecord("pricing_category", [&](const bj::object &tier) {
        tierNames[text(tier, "id")] = text(tier, "name");
        tierList.push_back(bj::value(text(tier, "name")));
    });
    std::map<std::string, std::string> branchNames;
    snapshot.eachRecord("branch", [&](const bj::object &b) { branchNames[text(b, "id")] = text(b, "name"); });
    std::map<std::string, bj::object> products;
    snapshot.eachRecord("product", [&](const bj::object &p) { products[text(p, "id")] = p; });

    // What each product holds over the branches asked for, in the order first stored.
    std::vector<std::string> order;
    std::map<std::string, Held> held;
    bj::array outOfStock, reorder;
    std::optional<std::string> branch;
    if (!ask.branchId.empty())
        branch = ask.branchId;
    Statement &rows = snapshot.stockItems(branch);
    while (rows.step()) {
        const bj::object item = tandivo::json::asObject(tandivo::json::parse(rows.textView(0)), "stock item");
        const double qty = rows.real(1);
        const std::string productId = text(item, "productId");
        const auto product = products.find(productId);
        if (product == products.end())
            continue;
        auto [it, added] = held.try_emplace(productId, Held{product->second, 0});
        if (added)
            order.push_back(productId);
        it->second.qty += qty;
        const std::string name = text(product->second, "name");
        const std::string where = branchNames.count(text(item, "branchId")) ? branchNames[text(item, "branchId")]
                                                                           : text(item, "branchId");
        const double minLevel = number(product->second, "minLevel");
        if (qty <= 0)
            outOfStock.push_back(bj::object{{"name", name}, {"branch", where}});
        if (minLevel > 0 && qty <= minLevel)
            reorder.push_back(bj::object{{"name", name},
                                         {"branch", where},
                                         {"qty", qty},
                                         {"reorder", minLevel + number(product->second, "reorderQty")}});
    }

    std::map<std::string, Sold> sold;
    for (const DocumentEvent &e : reading.events()) {
        const bool sale = e.kind == EventKind::sale || e.kind == EventKind::refund;
        if (!sale || !inReportPeriod(e, ask))
            continue;
        const double sign = e.kind == EventKind::refund ? -1 : 1;
        for (const EventLine &l : e.lines) {
            if (!held.count(l.productId))
                continue;
            Sold &s = sold[l.productId];
            s.qty += sign * l.quantity;
            s.amount += sign * inBusinessCurrency(e, l.net + l.tax);
            s.net += sign * inBusinessCurrency(e, l.net);
            s.cost += sign * l.quantity * l.unitCost.value_or(0);
            if (e.kind == EventKind::sale)
                s.lastDay = std::max(s.lastDay, e.day);
        }
    }

    double totalUnits = 0, totalCost = 0;
    std::vector<std::string> categoryOrder;
    std::map<std::string, std::pair<double, double>> byCategory; // units, value at cost
    bj::array detail, prices, performance;
    for (const std::string &id : order) {
        const Held &h = held.at(id);
        const bj::object &p = h.product;
        const double cost = number(p, "costPrice");
        const double retail = number(p, "basePrice");
        const double valueCost = roundCents(h.qty * cost);
        const std::string category = categoryName(p);
        totalUnits += h.qty;
        totalCost += valueCost;
        const std::string categoryKey = category.empty() ? std::string("Uncategorised") : category;
        if (!byCategory.count(categoryKey))
            categoryOrder.push_back(categoryKey);
        byCategory[categoryKey].first += h.qty;
        byCategory[categoryKey].second += valueCost;
        detail.push_back(bj::object{{"sku", text(p, "sku")},
                                    {"name", text(p, "name")},
                                    {"category", category},
                                    {"qty", roundHalfAway(h.qty, 3)},
                                    {"cost", cost},
                                    {"retail", retail},
                                    {"tiers", tierPrices(p, tierNames)},
                                    {"valueCost", valueCost}});
        prices.push_back(bj::object{{"name", text(p, "name")},
                                    {"cost", cost},
                                    {"retail", retail},
                                    {"margin", retail > 0 ? roundHalfAway((retail - cost) / retail * 100, 1) : 0.0}});
        const Sold s = sold.count(id) ? sold.at(id) : Sold{};
        const double profit = s.net - s.cost;
        performance.push_back(
            bj::object{{"sku", text(p, "sku")},
                       {"name", text(p, "name")},
                       {"lastSold", s.lastDay.empty() ? bj::value(nullptr) : bj::value(s.lastDay)},
                       {"onHand", roundHalfAway(h.qty, 3)},
                       {"unitCost", cost},
                       {"amountSold", roundCents(s.amount)},
                       {"qtySold", roundHalfAway(s.qty, 3)},
                       {"profit", roundCents(profit)},
                       {"profitPct", s.net > 0 ? roundHalfAway(profit / s.net * 100, 1) : 0.0}});
    }
    std::stable_sort(categoryOrder.begin(), categoryOrder.end(), [&](const std::string &a, const std::string &b) {
        return byCategory[a].second > byCategory[b].second;
    });
    bj::array categories;
    for (const std::string &c : categoryOrder)
        categories.push_back(bj::object{{"name", c},
                                        {"units", roundHalfAway(byCategory[c].first, 3)},
                                        {"cost", roundCents(byCategory[c].second)}});
    return {{"totalUnits", roundHalfAway(totalUnits, 3)},
            {"totalCost", roundCents(totalCost)},
            {"outOfStock", std::move(outOfStock)},
            {"byCategory", std::move(categories)},
            {"stockDetail", std::move(detail)},
            {"sellingPrices", std::move(prices)},
            {"reorder", std::move(reorder)},
            {"stockPerformance", std::move(performance)},
            {"tierNames", std::move(tierList)}};
}

} // namespace tandivo::standin
