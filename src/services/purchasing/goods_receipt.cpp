/*
 * Works out the figures of a goods receipt, finds what stops it from being posted, and builds its
 * JSON body. The figures are computed from the lines on each call, so an edit needs no refresh
 * step. Run receiptRefusal before receiptBody: the body writes an empty id for a missing supplier
 * or branch and leaves out lines that are not taken, without reporting either.
 */
#include "services/purchasing/goods_receipt.h"

#include "core/format.h"
#include "core/iso_text.h"
#include "core/money.h"

#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace tandivo::purchasing {

namespace {

namespace bj = boost::json;

// The free functions here have no class to supply a translation context, so it is named by hand
// and must match the one in the translation files.
QString tr(const char *text)
{
    return QCoreApplication::translate("tandivo::purchasing::GoodsReceipt", text);
}

// Local midnight of the day, as the instant the service keeps.
bj::string expiryText(const QDate &day)
{
    return json::toJsonString(isoUtcText(QDateTime(day, QTime(0, 0), Qt::LocalTime)));
}

// The line must have a product, since it is dereferenced unchecked; receiptLines ensures this by
// passing taken lines.
bj::object lineBody(const ReceiptLine &l, bool updatePrices)
{
    bj::object o;
    o["productId"] = json::toJsonString(l.product->id);
    o["quantity"] = double(l.qty);
    // Tests for presence, not for an amount, so a typed cost of 0 is sent while a missing one
    // sends no key.
    if (l.unitCost)
        o["unitCost"] = *l.unitCost;
    // Without updatePrices the selling and tier prices stay in the form but are not sent.
    if (updatePrices && l.sellPrice)
        o["sellPrice"] = *l.sellPrice;
    if (updatePrices && !l.tierPrices.isEmpty()) {
        bj::array levels;
        for (const auto &[tier, price] : l.tierPrices)
            levels.push_back(bj::object{{"pricingCategoryId", json::toJsonString(tier)}, {"price", price}});
        o["priceLevels"] = std::move(levels);
    }
    if (const QString batch = l.batchNo.trimmed(); !batch.isEmpty())
        o["batchNo"] = json::toJsonString(batch);
    if (l.expiry)
        o["expiry"] = expiryText(*l.expiry);
    if (l.shippingCost)
        o["shippingCost"] = *l.shippingCost;
    return o;
}

} // namespace

double GoodsReceipt::total() const
{
    // Lines without a product count too; receiptRefusal stops a priced one from being posted.
    double sum = 0;
    for (const ReceiptLine &l : lines)
        sum += l.value();
    return sum;
}

double GoodsReceipt::amountPaid() const
{
    const double t = total();
    if (paidInFull)
        return t;
    // Must come before the clamp, whose upper bound may not lie below its lower one. With a total
    // of 80, an input of 120 gives 80.
    if (t <= 0)
        return 0;
    return std::clamp(amountPaidInput, 0.0, t);
}

double GoodsReceipt::depositApplied() const
{
    // A deposit of 50 on a total of 30 applies 30; the inner max keeps the bounds in order when
    // the total is negative.
    return std::clamp(deposit, 0.0, std::max(0.0, total()));
}

double GoodsReceipt::totalUnits() const
{
    double sum = 0;
    for (const ReceiptLine &l : lines) {
        // A new line starts with quantity 1, so without this test a blank row would count as a
        // unit.
        if (l.product)
            sum += l.qty;
    }
    return sum;
}

QList<double> GoodsReceipt::landedUnitCosts() const
{
    QList<CarriageLine> in;
    in.reserve(lines.size());
    // No line is skipped, so each result has the same index as its line.
    for (const ReceiptLine &l : lines)
        in.append(CarriageLine{l.qty, l.unitCost, l.shippingCost});
    return allocateCarriage(in, carriage).landed;
}

void GoodsReceipt::resetForNext()
{
    // One blank line is left, as in a new receipt, not an empty list.
    lines = {ReceiptLine{}};
    reference.clear();
    amountPaidInput = 0;
    carriage = 0;
}

std::optional<double> marginPercent(std::optional<double> sellPrice, double landed, double fxRate)
{
    // Written as a negation so that NaN is turned away too, and the division below has a cost
    // above 0.
    if (!sellPrice || !(landed > 0))
        return std::nullopt;
    // A price of 15 over a landed cost of 5 at rate 2 compares with 10 and gives 50: the margin is
    // measured against cost, not price. A rate not above 0 counts as 1.
    const double inBase = landed * (fxRate > 0 ? fxRate : 1);
    return roundHalfAway((*sellPrice - inBase) / inBase * 100, 0);
}

std::optional<QString> receiptRefusal(const GoodsReceipt &r)
{
    if (!r.supplierId)
        return tr("Select a supplier. Use a cash purchase if paying now.");
    if (!r.branchId)
        return tr("Select a branch to receive into.");
    // A product or a price on a line of no goods is a mistake, never a line to drop.
    for (const ReceiptLine &l : r.lines) {
        // A line with quantity 0, no product and no cost passes, as it is merely blank.
        if (!(l.qty > 0) && (l.product || l.unitCost.value_or(0) != 0))
            return tr("Enter a quantity above 0");
    }
    if (std::none_of(r.lines.cbegin(), r.lines.cend(), [](const ReceiptLine &l) { return l.taken(); }))
        return tr("Add at least one product with a quantity.");
    // Paid in full pays the total: a priced line that is not sent would be
    // paid for and never received.
    for (const ReceiptLine &l : r.lines) {
        // After the quantity check above, what this finds is a line with a quantity and a cost but
        // no product. An untouched line has value 0 and passes.
        if (!l.taken() && l.value() != 0)
            return tr("Choose a product for every priced line, or remove it.");
    }
    // These checks cover lines that will not be sent as well, and the selling price even when
    // prices are not updated. 0 is accepted.
    for (const ReceiptLine &l : r.lines) {
        if (l.unitCost && *l.unitCost < 0)
            return tr("A unit cost cannot be below 0.");
        if (l.sellPrice && *l.sellPrice < 0)
            return tr("A selling price cannot be below 0.");
        if (l.shippingCost && *l.shippingCost < 0)
            return tr("Transport cannot be below 0.");
    }
    if (r.isForeign() && !(r.fxRate > 0))
        return tr("Enter the rate for %1.").arg(r.currency);
    if (r.carriage < 0)
        return tr("Transport cannot be below 0.");
    return std::nullopt;
}

bj::array receiptLines(const GoodsReceipt &r)
{
    bj::array lines;
    for (const ReceiptLine &l : r.lines) {
        if (l.taken())
            lines.push_back(lineBody(l, r.updatePrices));
    }
    return lines;
}

bj::object receiptBody(const GoodsReceipt &r)
{
    // The object keeps its keys in insertion order, so the order of these statements is the order
    // sent.
    bj::object o;
    o["branchId"] = json::toJsonString(r.branchId.value_or(QString()));
    o["supplierId"] = json::toJsonString(r.supplierId.value_or(QString()));
    o["amountPaid"] = double(r.amountPaid());
    if (r.carriage > 0)
        o["shippingCost"] = r.carriage;
    if (r.isForeign()) {
        o["currency"] = json::toJsonString(r.currency);
        o["fxRate"] = r.fxRate;
    }
    if (const QString reference = r.reference.trimmed(); !reference.isEmpty())
        o["reference"] = json::toJsonString(reference);
    o["lines"] = receiptLines(r);
    return o;
}

} // namespace tandivo::purchasing
