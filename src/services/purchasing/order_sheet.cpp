/*
 * Turns the lines of a purchase order sheet into one order body per supplier, and service
 * suggestions into new lines. A run goes from bySupplier through placingProblem to
 * transportShares, and each share goes to orderBody with the group at the same index. Numbers are
 * parsed from the field texts whenever they are asked for, and no state is kept between calls.
 */
#include "services/purchasing/order_sheet.h"

#include "core/json.h"
#include "core/json_convert.h"

#include <boost/json/array.hpp>

#include <QStringList>

#include <algorithm>

namespace tandivo::purchasing {

namespace bj = boost::json;

double fieldNumber(const QString &text)
{
    // Blank and unreadable text both come out as 0, so a caller that must tell them apart has to
    // check the text itself.
    return json::parseDecimal(text.trimmed().toStdString()).value_or(0);
}

double toCents(double x)
{
    // Both conversions use the C locale, so the user's decimal separator plays no part.
    return QString::number(x, 'f', 2).toDouble();
}

double SupplierGroup::subtotal() const
{
    double sum = 0;
    for (const SheetLine &l : lines)
        sum += l.subtotal();
    return sum;
}

QList<SupplierGroup> bySupplier(const QList<SheetLine> &lines)
{
    QList<SupplierGroup> groups;
    for (const SheetLine &l : lines) {
        // Dropped here, so such a line reaches neither the totals, the transport shares nor an
        // order.
        if (!l.placeable())
            continue;
        // Compared by id alone, and two missing ids are equal, so lines without a supplier share
        // one group. The group keeps the supplier record of its first line.
        const std::optional<QString> id = l.supplier ? std::optional<QString>(l.supplier->id) : std::nullopt;
        auto same = std::find_if(groups.begin(), groups.end(), [&](const SupplierGroup &g) {
            return (g.supplier ? std::optional<QString>(g.supplier->id) : std::nullopt) == id;
        });
        // Appending may move the list's storage, so the iterator is taken afresh afterwards.
        if (same == groups.end()) {
            groups.append(SupplierGroup{l.supplier, {}});
            same = groups.end() - 1;
        }
        same->lines.append(l);
    }
    return groups;
}

int supplierCount(const QList<SupplierGroup> &groups)
{
    return int(std::count_if(groups.begin(), groups.end(), [](const SupplierGroup &g) { return g.supplier.has_value(); }));
}

double sheetTotal(const QList<SupplierGroup> &groups)
{
    double sum = 0;
    for (const SupplierGroup &g : groups)
        sum += g.subtotal();
    return sum;
}

QList<double> transportShares(const QList<SupplierGroup> &groups, double transport, double charged)
{
    // Rounding clears binary residue: 0.3 less 0.1 is held as 0.19999999999999998 and becomes 0.2.
    // When more was charged than the transport now says, the result is negative and the shares are
    // 0.
    const double left = toCents(transport - charged);
    double base = 0;
    for (const SupplierGroup &g : groups)
        base += g.subtotal();
    QList<double> shares;
    // With 10 left and subtotals of 30 and 10, the shares are 7.5 and 2.5. Each is rounded on its
    // own, so three equal groups sharing 100 get 33.33 apiece. The base test prevents a division
    // by 0.
    for (const SupplierGroup &g : groups)
        shares.append(left > 0 && base > 0 ? toCents(left * (g.subtotal() / base)) : 0.0);
    return shares;
}

bj::object orderBody(const OrderTerms &terms, const SupplierGroup &group, double share)
{
    bj::object body;
    if (terms.branchId)
        body["branchId"] = json::toJsonString(*terms.branchId);
    // A group without a supplier would send an empty id; placingProblem reports such a group
    // beforehand.
    body["supplierId"] = json::toJsonString(group.supplier ? group.supplier->id : QString());
    body["amountPaid"] = 0;
    if (share > 0)
        body["shippingCost"] = share;
    // The rate goes with the currency or not at all.
    if (terms.isForeign()) {
        body["currency"] = json::toJsonString(terms.currency);
        body["fxRate"] = terms.rate;
    }
    if (const QString ref = terms.reference.trimmed(); !ref.isEmpty())
        body["reference"] = json::toJsonString(ref);
    bj::array lines;
    // Quantities are not tested again, because bySupplier admits only placeable lines.
    for (const SheetLine &l : group.lines) {
        bj::object line{{"productId", json::toJsonString(l.productId)}, {"quantity", l.quantity()}};
        if (l.cost() > 0)
            line["unitCost"] = l.cost();
        lines.push_back(std::move(line));
    }
    body["lines"] = std::move(lines);
    return body;
}

std::optional<QString> placingProblem(const QList<SupplierGroup> &groups)
{
    // bySupplier drops unplaceable lines, so a sheet full of them also ends here.
    if (groups.isEmpty())
        return QStringLiteral("Add at least one product with a quantity.");
    // Lines without a supplier form a single group, so the first one found names them all.
    for (const SupplierGroup &g : groups) {
        if (g.supplier)
            continue;
        QStringList names;
        for (const SheetLine &l : g.lines)
            names.append(l.productName);
        return QStringLiteral("Pick a supplier for: %1. New products have no history to default from.")
            .arg(names.join(QStringLiteral(", ")));
    }
    return std::nullopt;
}

std::optional<Supplier> defaultSupplierFor(const Product &product, const QHash<QString, QString> &lastSuppliers,
                                           const QList<Supplier> &suppliers)
{
    // A last supplier that is no longer on the list does not end the search; the name is tried
    // next.
    if (const auto last = lastSuppliers.constFind(product.id); last != lastSuppliers.constEnd())
        for (const Supplier &s : suppliers)
            if (s.id == *last)
                return s;
    const QString name = product.supplierName.value_or(QString()).trimmed().toLower();
    // Without this, a product with no supplier name would match a supplier whose name is blank.
    if (name.isEmpty())
        return std::nullopt;
    for (const Supplier &s : suppliers)
        if (s.name.trimmed().toLower() == name)
            return s;
    return std::nullopt;
}

SuggestedLines linesFromSuggestions(const QList<OrderSuggestion> &suggestions,
                                    const std::function<const Product *(const QString &)> &findProduct,
                                    const QHash<QString, QString> &lastSuppliers, const QList<Supplier> &suppliers)
{
    SuggestedLines out;
    for (const OrderSuggestion &s : suggestions) {
        if (s.countFirst)
            ++out.countFirst;
        // The pointer is stored in the line, so the product it points to must outlive the result.
        const Product *product = findProduct(s.productId);
        if (!product)
            continue;
        SuggestedLine line{product, s.quantityText, QString(), std::nullopt};
        // A cost not above 0 leaves the field empty instead of showing "0.00".
        if (s.unitCost > 0)
            line.costText = QString::number(s.unitCost, 'f', 2);
        // The service's own choice comes first, but it must be on the supplier list; otherwise the
        // product's default is used.
        if (s.supplierId)
            for (const Supplier &sup : suppliers)
                if (sup.id == *s.supplierId) {
                    line.supplier = sup;
                    break;
                }
        if (!line.supplier)
            line.supplier = defaultSupplierFor(*product, lastSuppliers, suppliers);
        out.lines.append(std::move(line));
    }
    return out;
}

QString suggestionNotice(int countFirst)
{
    // An empty text means there is nothing to show.
    if (countFirst <= 0)
        return QString();
    return QStringLiteral("%1 of these show impossible stock. They are suggested at the plain reorder quantity - count "
                          "them before trusting the figure.")
        .arg(countFirst);
}

} // namespace tandivo::purchasing
