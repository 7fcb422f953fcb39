// The "purchase_receive" kind, posted to "/purchases/receive" or uploaded: a
// delivery from a supplier. Each line's goods are added to stock at the
// branch and its product costs what it landed at (the unit cost with its
// share of the carriage, in the business currency); a selling price and
// tier prices sent with a line replace the product's. The purchase is kept
// as the supplier's bill: what is owed is the goods' total less what was paid
// (the carriage is not owed to the supplier).
#include "document_kinds.h"
#include "json_members.h"
#include "product_records.h"
#include "purchase_orders.h"
#include "purchases.h"
#include "text_rules.h"

#include "core/json_convert.h"
#include "core/money.h"

#include <cmath>
#include <vector>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// One checked line of the body. "sent" points into that body, which must therefore outlive the
// line; applyReceipt goes back to it for the selling and tier prices.
struct ReceiptLine
{
    bj::object product;
    double quantity = 0;
    double unitCost = 0;
    // Empty means that the line shares in the common carriage. A 0 that was sent means that it
    // bears none.
    std::optional<double> fixedCarriage; // of the whole line
    const bj::object *sent = nullptr;
};

// Does not refuse anything: missing, null, unreadable and infinite values all come back as
// nullopt, and the caller decides what that means.
std::optional<double> numberAt(const bj::object &o, std::string_view key)
{
    const bj::value *v = o.if_contains(key);
    if (!v || v->is_null())
        return std::nullopt;
    const std::optional<double> n = tandivo::json::numberOf(*v);
    return n && std::isfinite(*n) ? n : std::nullopt;
}

// A member that must be a number when it is there.
std::optional<double> optionalNumber(const bj::object &o, std::string_view key, const std::string &complaint)
{
    // Presence is tested first because numberAt gives the same nullopt for a missing member and
    // for a bad one, and only the bad one is refused.
    const bj::value *v = o.if_contains(key);
    if (!v || v->is_null())
        return std::nullopt;
    const std::optional<double> n = numberAt(o, key);
    if (!n)
        throw Refusal(400, complaint);
    return n;
}

// All lines are read and checked here before applyReceipt touches a product or the stock, so a bad
// last line is found before the first one is applied.
std::vector<ReceiptLine> readLines(StandinStore &s, const bj::object &body)
{
    const bj::value *lines = body.if_contains("lines");
    if (!lines || !lines->is_array() || lines->get_array().empty())
        throw Refusal(400, "A receipt needs at least one line.");
    std::vector<ReceiptLine> out;
    for (const bj::value &v : lines->get_array()) {
        const bj::object *l = v.if_object();
        const std::optional<bj::object> product =
            l ? s.record("product", textMember(*l, "productId").value_or("")) : std::nullopt;
        if (!product)
            throw Refusal(400, "Every line needs a known product.");
        ReceiptLine line{*product, numberAt(*l, "quantity").value_or(0), 0, std::nullopt, l};
        // A quantity that was missing or unreadable has become 0 by now and is refused with the
        // same words.
        if (!(line.quantity > 0))
            throw Refusal(400, "Every line needs a quantity above 0.");
        line.unitCost = optionalNumber(*l, "unitCost", "\"unitCost\" must be a number.").value_or(0);
        if (line.unitCost < 0)
            throw Refusal(400, "A unit cost cannot be below 0.");
        line.fixedCarriage = optionalNumber(*l, "shippingCost", "\"shippingCost\" must be a number.");
        if (line.fixedCarriage && *line.fixedCarriage < 0)
            throw Refusal(400, "Carriage cannot be below 0.");
        out.push_back(std::move(line));
    }
    return out;
}

// Each line's unit cost with its share of the carriage: a line with carriage
// of its own takes that; the rest of the total is shared by the value of the
// other lines.
std::vector<double> landedUnitCosts(const std::vector<ReceiptLine> &lines, double carriage)
{
    double fixedSum = 0;
    double base = 0;
    for (const ReceiptLine &l : lines) {
        if (l.fixedCarriage)
            fixedSum += *l.fixedCarriage;
        else
            base += l.quantity * l.unitCost;
    }
    // What is left for the lines without carriage of their own. With a carriage of 30 and one line
    // fixed at 10, the pool is 20, and lines worth 100 and 300 take 5 and 15 of it. When the fixed
    // amounts exceed the total, the pool is 0 and not negative.
    const double pool = roundCents(roundCents(std::max(carriage, fixedSum)) - fixedSum);
    std::vector<double> landed;
    for (const ReceiptLine &l : lines) {
        double share = 0;
        if (l.fixedCarriage)
            share = *l.fixedCarriage;
        else if (pool > 0 && base > 0 && l.quantity * l.unitCost > 0)
            share = l.quantity * l.unitCost / base * pool;
        // The share is for the whole line, so it is spread over its units: 10 units at 5 with a
        // share of 15 land at 6.50 each. The division is sound because readLines lets no quantity
        // of 0 through. Without a share the unit cost stays as sent, unrounded.
        landed.push_back(share > 0 ? roundCents(l.unitCost + share / l.quantity) : l.unitCost);
    }
    return landed;
}

// Changes only the product object it is given; applyReceipt stores it afterwards. Tiers that the
// list does not name keep their prices.
void setTierPrices(bj::object &product, const bj::value &levels)
{
    if (!levels.is_array())
        throw Refusal(400, "\"priceLevels\" must be a list.");
    // The index operator adds a null member when the product has no list yet, and the check below
    // turns it into an empty one.
    bj::value &held = product["priceListItems"];
    if (!held.is_array())
        held = bj::array();
    for (const bj::value &v : levels.get_array()) {
        const bj::object *level = v.if_object();
        const std::optional<std::string> tier =
            level ? textMember(*level, "pricingCategoryId") : std::nullopt;
        const std::optional<double> price = level ? numberAt(*level, "price") : std::nullopt;
        if (!tier || !price || *price < 0)
            throw Refusal(400, "Every price level needs a \"pricingCategoryId\" and a price.");
        bool found = false;
        for (bj::value &item : held.get_array()) {
            // Only the price of a tier already held is replaced, so its other members, such as
            // "minQty", stay.
            if (item.is_object() && textMember(item.get_object(), "pricingCategoryId") == tier) {
                item.get_object()["price"] = *price;
                found = true;
            }
        }
        if (!found)
            held.get_array().push_back(
                bj::object{{"pricingCategoryId", *tier}, {"price", *price}, {"minQty", 1}});
    }
}

// The quantity may be negative, which is how takeFromStock uses it. A false from adjustStock is
// taken to mean that the branch holds no item of this product yet, and one is made with the
// quantity as its opening level.
void addToStock(StandinStore &s, const std::string &branchId, const bj::object &product, double quantity)
{
    const std::string productId = textMember(product, "id").value_or("");
    if (s.adjustStock(branchId, productId, std::nullopt, quantity))
        return;
    // The id is built from branch and product, "stk-b1-p7" for example, so the same pair always
    // leads to the same id.
    s.putStockItem(bj::object{
        {"id", "stk-" + branchId + "-" + productId},
        {"branchId", branchId},
        {"productId", productId},
        {"variantId", nullptr},
        {"quantity", quantity},
        {"product", bj::object{{"id", productId}, {"name", product.at("name")}, {"sku", product.at("sku")}}},
        {"variant", nullptr}});
}

// Serves the posted document as well as recordReceipt. Header, lines and payment are checked
// first, then each line updates its product and the stock, and the purchase is stored last with
// the movements gathered on the way.
bj::object applyReceipt(StandinStore &s, const Caller &caller, const bj::object &body)
{
    const std::optional<bj::object> supplier =
        s.record("supplier", textMember(body, "supplierId").value_or(""));
    if (!supplier)
        throw Refusal(400, "Unknown supplier.");
    const std::string branchId = textMember(body, "branchId").value_or("");
    if (!s.record("branch", branchId))
        throw Refusal(400, "Unknown branch.");
    // A receipt in the business currency counts at 1 whatever rate it names;
    // a foreign one must name its rate.
    const std::string foreign = foreignCurrencyOf(s, body);
    const std::optional<double> sentRate = optionalNumber(body, "fxRate", "\"fxRate\" must be a number.");
    if (!foreign.empty() && !sentRate)
        throw Refusal(400, "A receipt in " + foreign + " needs its \"fxRate\".");
    const double fxRate = foreign.empty() ? 1 : *sentRate;
    if (!(fxRate > 0))
        throw Refusal(400, "\"fxRate\" must be above 0.");
    // Raises the products' costs through landedUnitCosts but stays out of the total, which is the
    // goods alone.
    const double carriage =
        optionalNumber(body, "shippingCost", "\"shippingCost\" must be a number.").value_or(0);
    if (carriage < 0)
        throw Refusal(400, "Carriage cannot be below 0.");
    const std::vector<ReceiptLine> lines = readLines(s, body);

    double total = 0;
    for (const ReceiptLine &l : lines)
        total += l.quantity * l.unitCost;
    total = roundCents(total);
    const double paid = optionalNumber(body, "amountPaid", "\"amountPaid\" must be a number.").value_or(0);
    // The tolerance lets a payment pass that differs from the total by rounding; the balance below
    // is held at 0 for that case.
    if (paid < 0 || paid > total + kPaidWithin)
        throw Refusal(400, "\"amountPaid\" must be between 0 and the total.");

    // Runs parallel to the lines: landed[i] belongs to lines[i].
    const std::vector<double> landed = landedUnitCosts(lines, carriage);
    bj::array movements;
    for (size_t i = 0; i < lines.size(); ++i) {
        const ReceiptLine &l = lines[i];
        // Read again: an earlier line of the same product may have changed it.
        bj::object product = *s.record("product", textMember(l.product, "id").value_or(""));
        // The landed cost is in the receipt's currency, so 6.50 at a rate of 12 becomes 78.00. It
        // replaces the old cost and is not averaged with it, so of two lines for one product the
        // later one decides.
        product["costPrice"] = roundCents(landed[i] * fxRate);
        if (const std::optional<double> sell =
                optionalNumber(*l.sent, "sellPrice", "\"sellPrice\" must be a number.")) {
            if (*sell < 0)
                throw Refusal(400, "A selling price cannot be below 0.");
            // Taken as sent: the rate applies to costs, not to selling prices.
            product["basePrice"] = *sell;
        }
        if (const bj::value *levels = l.sent->if_contains("priceLevels"))
            setTierPrices(product, *levels);
        s.putRecord("product", product);
        addToStock(s, branchId, product, l.quantity);
        // Keeps the unit cost as billed, without carriage or rate, because a return works out its
        // credit from these movements in the bill's own currency.
        movements.push_back(
            bj::object{{"productId", product.at("id")},
                       {"product", bj::object{{"id", product.at("id")}, {"name", product.at("name")}}},
                       {"quantity", l.quantity},
                       {"unitCost", l.unitCost}});
    }

    const std::optional<std::string> reference = textMember(body, "reference");
    // "total", "amountPaid" and "balance" are in the receipt's currency, and "fxRate" is kept
    // beside them.
    bj::object purchase{
        {"id", newRecordId("pur-")},
        {"purchaseNo", nextPurchaseNumber(s)},
        {"status", "RECEIVED"},
        {"replacesId", nullptr},
        {"supplierId", supplier->at("id")},
        {"supplier", bj::object{{"id", supplier->at("id")}, {"name", supplier->at("name")}}},
        {"branchId", branchId},
        {"reference", reference && !reference->empty() ? bj::value(*reference) : bj::value(nullptr)},
        {"currency", foreign.empty() ? bj::value(nullptr) : bj::value(foreign)},
        {"fxRate", fxRate},
        {"shippingCost", carriage},
        {"total", total},
        {"amountPaid", paid},
        {"paidOnReceipt", paid}, // "amountPaid" grows with the payments made later
        {"balance", std::max(0.0, roundCents(total - paid))},
        {"createdAt", isoUtc(nowSeconds())},
        {"movements", std::move(movements)},
        {"user", recordedBy(caller)},
        {"clientUuid", body.at("clientUuid")}};
    s.putRecord(kPurchaseKind, purchase);
    return purchase;
}

} // namespace

// Lets deliveries and corrections make a receipt by the same rules as a posted one. The body must
// hold a "clientUuid", since applyReceipt reads it with at(), which throws without it.
bj::object recordReceipt(StandinStore &s, const Caller &caller, const bj::object &body)
{
    return applyReceipt(s, caller, body);
}

// Takes a positive quantity for goods that leave and turns the sign here. A product without a
// stock item at the branch gets one that starts below 0.
void takeFromStock(StandinStore &s, const std::string &branchId, const bj::object &product, double quantity)
{
    addToStock(s, branchId, product, -quantity);
}

DocumentKind purchaseReceiveKind()
{
    return {"purchase_receive", "/purchases/receive", kPurchaseKind, applyReceipt};
}

} // namespace tandivo::standin
