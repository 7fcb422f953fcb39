/*
 * Turns an open order into editable text rows and the edited rows back into a JSON body. Figures
 * stay text until the total or the body is worked out, where fieldNumber takes unreadable text as
 * 0. Call unreadableEditField and sendsLines before orderEditBody, or an item with an unreadable
 * quantity is silently left out and the lines may be empty.
 */
#include "services/purchasing/order_edit.h"

#include "core/json.h"
#include "core/json_convert.h"
#include "services/purchasing/order_sheet.h"
#include "services/purchasing/purchase_record.h"

#include <boost/json/array.hpp>

#include <algorithm>

#include <QObject>

namespace tandivo::purchasing {

namespace {

// Blank passes as nothing typed. Parsing matches fieldNumber, so text accepted here is not
// mistaken for 0 later.
bool reads(const QString &text)
{
    return text.trimmed().isEmpty() || json::parseDecimal(text.trimmed().toStdString()).has_value();
}

} // namespace

QList<EditItem> editItemsOf(const PurchaseOrder &order)
{
    QList<EditItem> items;
    for (const PurchaseOrderLine &l : order.lines) {
        // The quantity is what is still due, not what was first ordered; a line without a cost
        // keeps an empty cost text.
        EditItem i{l.productId, l.displayName(), quantityText(l.outstanding), QString()};
        // A cost the service sent that does not read is shown as such and
        // blocks the save, never rewritten as 0.
        if (l.unitCostGiven)
            i.costText = l.unitCost ? QString::number(*l.unitCost, 'f', 2) : QStringLiteral("?");
        items.append(std::move(i));
    }
    return items;
}

EditItem editItemFor(const Product &product)
{
    // A cost price of 0 leaves the field empty, so the body sends no unit cost for it.
    return EditItem{product.id, product.name, QStringLiteral("1"),
                    product.costPrice > 0 ? QString::number(product.costPrice, 'f', 2) : QString()};
}

double editTotal(const QList<EditItem> &items)
{
    // Transport is not included, and the sum is not rounded: 3 at "2.50" adds 7.5.
    double sum = 0;
    for (const EditItem &i : items)
        sum += fieldNumber(i.quantityText) * fieldNumber(i.costText);
    return sum;
}

boost::json::object orderEditBody(const QString &supplierId, const QString &reference, const QString &transportText,
                                  const QList<EditItem> &items)
{
    boost::json::object body;
    body["supplierId"] = json::toJsonString(supplierId);
    if (const QString ref = reference.trimmed(); !ref.isEmpty())
        body["reference"] = json::toJsonString(ref);
    body["amountPaid"] = 0;
    if (const double transport = fieldNumber(transportText); transport > 0)
        body["shippingCost"] = transport;
    boost::json::array lines;
    for (const EditItem &i : items) {
        const double qty = fieldNumber(i.quantityText);
        // Also drops NaN. sendsLines uses the same test, so change both together.
        if (!(qty > 0))
            continue;
        boost::json::object line{{"productId", json::toJsonString(i.productId)}, {"quantity", qty}};
        // A blank cost and a cost of 0 both send no key.
        if (const double cost = fieldNumber(i.costText); cost > 0)
            line["unitCost"] = cost;
        lines.push_back(std::move(line));
    }
    body["lines"] = std::move(lines);
    return body;
}

bool sendsLines(const OrderEdit &edit)
{
    return std::any_of(edit.items.cbegin(), edit.items.cend(),
                       [](const EditItem &i) { return fieldNumber(i.quantityText) > 0; });
}

std::optional<QString> unreadableEditField(const QString &transportText, const QList<EditItem> &items)
{
    // Quantity is checked before cost, item by item, and transport last. An item with quantity 0
    // still has its cost checked, though it would not be sent.
    for (const EditItem &i : items) {
        if (!reads(i.quantityText))
            return QObject::tr("The quantity of %1 is not a number.").arg(i.name);
        if (!reads(i.costText))
            return QObject::tr("The unit cost of %1 is not a number.").arg(i.name);
    }
    if (!reads(transportText))
        return QObject::tr("The transport is not a number.");
    return std::nullopt;
}

} // namespace tandivo::purchasing
