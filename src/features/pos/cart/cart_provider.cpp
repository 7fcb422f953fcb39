/*
 * Keeps the lines of the sale in progress and changes them in place through shared pointers. The
 * setters that take a line look it up in m_lines first, so a reference to a line that has left the
 * cart changes nothing. Changes end in notifyListeners, which writes fresh offer discounts into
 * the lines before it emits changed(), so a slot reads totals that already match the new cart.
 * Subtotal, tax and total are summed from the lines on each call and not kept.
 */
#include "features/pos/cart/cart_provider.h"

#include "core/quantities.h"
#include "features/pos/cart/cart_offers.h"
#include "features/pos/cart/cart_totals.h"

#include <algorithm>
#include <cmath>

namespace tandivo::pos {

namespace {

bool sameVariant(const std::optional<ProductVariant> &a, const std::optional<ProductVariant> &b)
{
    // Two absent variants match, an absent and a present one do not; two present ones are compared
    // by id alone.
    if (!a || !b)
        return !a && !b;
    return a->id == b->id;
}

} // namespace

CartProvider::CartProvider(db::AppDatabase &database, const Clock &clock, QObject *parent)
    : QObject(parent), m_store(database), m_clock(clock)
{}

QList<CartLineRef> CartProvider::lines() const
{
    return {m_lines.cbegin(), m_lines.cend()};
}

double CartProvider::subtotal() const
{
    return totalsOf(m_lines, m_taxInclusive).subtotal;
}

double CartProvider::taxTotal() const
{
    return totalsOf(m_lines, m_taxInclusive).taxTotal;
}

double CartProvider::total() const
{
    return totalsOf(m_lines, m_taxInclusive).total;
}

double CartProvider::offerSavings() const
{
    double sum = 0;
    for (const CartLinePtr &line : m_lines)
        sum += line->offerDiscount;
    return sum;
}

double CartProvider::quantityOf(const QString &productId) const
{
    double sum = 0;
    for (const CartLinePtr &line : m_lines) {
        if (line->product.id == productId)
            sum += line->quantity;
    }
    // Adding binary fractions leaves residue, as 0.1 + 0.2 gives 0.30000000000000004; rounding the
    // sum brings it back to 0.3.
    return roundQty(sum);
}

CartLinePtr CartProvider::find(const CartLineRef &line) const
{
    // Compares pointers, not contents: another line with the same product is no match.
    for (const CartLinePtr &l : m_lines) {
        if (l == line)
            return l;
    }
    return nullptr;
}

double CartProvider::listPrice(const CartLine &line) const
{
    // Without a customer there is no pricing category, and the product prices the quantity without
    // one.
    const std::optional<QString> tier = m_customer ? m_customer->pricingCategoryId : std::nullopt;
    return line.product.unitPriceFor(tier, line.quantity) + (line.variant ? line.variant->priceDelta : 0);
}

void CartProvider::reprice(CartLine &line) const
{
    if (line.priceOverridden)
        return;
    line.unitPrice = listPrice(line);
}

void CartProvider::addProduct(const Product &product, const std::optional<ProductVariant> &variant)
{
    // Swept before the search, since a line left at 0 would otherwise be found and revived with
    // its old discount or typed price.
    m_lines.removeIf([](const CartLinePtr &l) { return l->quantity <= 0; });
    CartLinePtr line;
    for (const CartLinePtr &l : m_lines) {
        if (l->product.id == product.id && sameVariant(l->variant, variant)) {
            line = l;
            break;
        }
    }
    if (!line) {
        line = std::make_shared<CartLine>();
        line->product = product;
        line->variant = variant;
        line->taxRate = product.taxRate;
        m_lines.push_back(line);
    }
    // When one more unit is refused, a line already there keeps its quantity, and the listeners
    // are still notified.
    if (!quantityRefusal(line->product, line->quantity + 1))
        line->quantity = roundQty(line->quantity + 1);
    // Must follow the quantity change, because the list price depends on the quantity.
    reprice(*line);
    notifyListeners();
}

// Notifies even when the change itself gave up early, as setQuantity does on a refused quantity.
template <typename Change> void CartProvider::changeLine(const CartLineRef &ref, Change change)
{
    if (const CartLinePtr line = find(ref)) {
        change(*line);
        notifyListeners();
    }
}

void CartProvider::setQuantity(const CartLineRef &ref, double quantity)
{
    changeLine(ref, [&](CartLine &line) {
        double q = 0;
        // A quantity of 2.1 becomes 3 here; infinity and NaN would pass through std::ceil, so they
        // become 0 first.
        if (line.product.trackSerial)
            q = std::isfinite(quantity) ? std::ceil(quantity) : 0;
        else
            q = roundQty(quantity);
        if (quantityRefusal(line.product, q))
            return; // the keypad tells why; the line keeps what it holds
        line.quantity = q > 0 ? q : 0;
        // A line at 0 keeps its last unit price until a quantity above 0 is set.
        if (line.quantity > 0)
            reprice(line);
    });
}

void CartProvider::setDiscount(const CartLineRef &ref, double percent)
{
    changeLine(ref, [&](CartLine &line) {
        // NaN is caught first because std::clamp would hand it back unchanged; 150 becomes 100 and
        // -5 becomes 0.
        line.discountPct = std::isnan(percent) ? 0 : std::clamp(percent, 0.0, 100.0);
    });
}

void CartProvider::setUnitPrice(const CartLineRef &ref, double price)
{
    changeLine(ref, [&](CartLine &line) {
        line.unitPrice = price > 0 ? price : 0; // NaN too
        // From here on reprice skips the line, whatever quantity or customer follows.
        line.priceOverridden = true;
    });
}

void CartProvider::removeLine(const CartLineRef &ref)
{
    if (m_lines.removeIf([&](const CartLinePtr &l) { return l == ref; }) > 0)
        notifyListeners();
}

void CartProvider::dropEmptyLines(const CartLineRef &keep)
{
    const auto removed =
        m_lines.removeIf([&](const CartLinePtr &l) { return l->quantity <= 0 && l != keep; });
    if (removed > 0)
        notifyListeners();
}

void CartProvider::setCustomer(std::optional<Customer> customer)
{
    // Stored before the loop, as listPrice reads the pricing category from m_customer.
    m_customer = std::move(customer);
    for (const CartLinePtr &line : m_lines)
        reprice(*line);
    notifyListeners();
}

void CartProvider::clear()
{
    m_lines.clear();
    m_customer.reset();
    notifyListeners();
}

void CartProvider::setOffers(QList<pricing::Offer> offers)
{
    m_offers = std::move(offers);
    notifyListeners();
}

void CartProvider::notifyListeners()
{
    m_basketLabel = applyOffers(m_lines, m_offers, m_clock.now(), m_branchId);
    Q_EMIT changed();
}

} // namespace tandivo::pos
