#pragma once

// The rules of the purchase order sheet, apart from its widgets: which lines
// can be placed, their groups by supplier, the transport shared over the
// groups, the body of each order, default suppliers and the lines made from
// suggestions.
//
// Transport is charged once: a run shares what is left of the transport
// after the orders already placed from this sheet took theirs (read from
// their answers), over the groups of this run by their value. Lines that
// cannot be placed take no share.
//
//     const QList<SupplierGroup> groups = bySupplier(lines);
//     const QList<double> shares = transportShares(groups, transport, charged);
//     const boost::json::object body = orderBody(terms, groups[0], shares[0]);

#include "data/models/business_records.h"
#include "data/models/product.h"
#include "services/purchasing/purchase_order.h"

#include <boost/json/object.hpp>

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace tandivo::purchasing {

// A text field read as a decimal number, trimmed; 0 when it does not read.
double fieldNumber(const QString &text);
// A money amount rounded to cents by writing it with two decimals.
double toCents(double x);

// One line of the sheet as the rules see it.
struct SheetLine
{
    int key = 0; // stable while the line lives
    QString productId;   // empty without a product
    QString productName;
    std::optional<Supplier> supplier;
    QString quantityText;
    QString costText;

    double quantity() const { return fieldNumber(quantityText); }
    double cost() const { return fieldNumber(costText); }
    double subtotal() const { return quantity() * cost(); }
    bool placeable() const { return !productId.isEmpty() && quantity() > 0; }
};

struct SupplierGroup
{
    std::optional<Supplier> supplier; // none: the lines without a supplier
    QList<SheetLine> lines;           // in sheet order
    double subtotal() const;
};

// The placeable lines grouped by supplier id; a group stands where its first line stands.
QList<SupplierGroup> bySupplier(const QList<SheetLine> &lines);
// Groups that have a supplier.
int supplierCount(const QList<SupplierGroup> &groups);
double sheetTotal(const QList<SupplierGroup> &groups);

// Each group's share of `transport - charged`, by its subtotal over the
// groups' subtotals, in cents; all 0 when nothing is left to share or
// nothing has a value.
QList<double> transportShares(const QList<SupplierGroup> &groups, double transport, double charged);

// What every order of one run carries.
struct OrderTerms
{
    std::optional<QString> branchId;
    QString currency; // empty: the business currency
    double rate = 1;
    QString businessCurrency;
    QString reference;

    bool isForeign() const { return !currency.isEmpty() && currency != businessCurrency; }
};

// POST "/purchases/order" for one group with a supplier.
boost::json::object orderBody(const OrderTerms &terms, const SupplierGroup &group, double share);

// Why a run cannot start; none when it can.
std::optional<QString> placingProblem(const QList<SupplierGroup> &groups);

// The supplier of the product's last purchase when it is on the list, else
// the first whose name matches the product's supplier name (trimmed,
// without regard to case); none otherwise.
std::optional<Supplier> defaultSupplierFor(const Product &product, const QHash<QString, QString> &lastSuppliers,
                                           const QList<Supplier> &suppliers);

// A line proposed by the service, for a product of the sheet.
struct SuggestedLine
{
    const Product *product = nullptr;
    QString quantityText;
    QString costText;
    std::optional<Supplier> supplier;
};

struct SuggestedLines
{
    QList<SuggestedLine> lines;
    int countFirst = 0; // over every entry, also those whose product is not on the sheet
};

// `findProduct`: a product of the sheet by id, nullptr when it is not there.
SuggestedLines linesFromSuggestions(const QList<OrderSuggestion> &suggestions,
                                    const std::function<const Product *(const QString &)> &findProduct,
                                    const QHash<QString, QString> &lastSuppliers, const QList<Supplier> &suppliers);
// The notice after a suggestion; empty when there is none.
QString suggestionNotice(int countFirst);

} // namespace tandivo::purchasing
