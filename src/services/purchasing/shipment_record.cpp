/*
 * Turns the service's JSON into shipments with their orders and lines, and turns records and typed
 * texts into display strings and request bodies. Small lookup helpers make absent and null fields
 * look alike, and Shipment::fromJson hands each purchase to ShipmentOrder::fromJson, so a missing
 * field leaves a blank default. Typed costs pass through typedNumber before they enter a body.
 * Order lines are filtered by linesToSend on their way out, while draftTotal adds up the
 * unfiltered list. The functions share no state and need no particular order of calls.
 */
#include "services/purchasing/shipment_record.h"

#include "core/format.h"
#include "core/json_convert.h"
#include "data/remote/record_list.h"
#include "services/purchasing/purchase_record.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace tandivo::purchasing {

namespace {

namespace bj = boost::json;

// Folds an absent key and a JSON null into one null pointer, so the helpers built on it need a
// single check. The pointer refers into the object and lives no longer than it does.
const bj::value *shipAt(const bj::object &o, std::string_view key)
{
    const bj::value *v = o.if_contains(key);
    return v && !v->is_null() ? v : nullptr;
}

QString shipTextAt(const bj::object &o, std::string_view key)
{
    const bj::value *v = shipAt(o, key);
    return v ? json::textForm(*v) : QString();
}

// Keeps a missing field apart from an empty text, which shipTextAt cannot do. Shipment::branchName
// relies on this to know when to fall back to the id.
std::optional<QString> shipTextOrNone(const bj::object &o, std::string_view key)
{
    const bj::value *v = shipAt(o, key);
    if (!v)
        return std::nullopt;
    return json::textForm(*v);
}

double shipNumberAt(const bj::object &o, std::string_view key)
{
    return leniently(shipAt(o, key));
}

// A value of another kind gives null just like a missing one, so callers skip the whole nested
// part.
const bj::object *shipObjectAt(const bj::object &o, std::string_view key)
{
    const bj::value *v = shipAt(o, key);
    return v ? v->if_object() : nullptr;
}

const bj::array *shipArrayAt(const bj::object &o, std::string_view key)
{
    const bj::value *v = shipAt(o, key);
    return v ? v->if_array() : nullptr;
}

// 0 for blank or unreadable text.
double shipTypedOrZero(const QString &typed)
{
    return typedNumber(typed).value_or(0);
}

} // namespace

ShipmentOrder ShipmentOrder::fromJson(const bj::value &v)
{
    ShipmentOrder o;
    const bj::object *obj = v.if_object();
    // Anything but an object gives an order with its defaults: empty texts, zero amounts and no
    // lines.
    if (!obj)
        return o;
    o.id = shipTextAt(*obj, "id");
    o.purchaseNo = shipTextAt(*obj, "purchaseNo");
    o.status = shipTextAt(*obj, "status");
    o.supplierId = shipTextAt(*obj, "supplierId");
    if (const bj::object *supplier = shipObjectAt(*obj, "supplier"))
        o.supplierName = shipTextOrNone(*supplier, "name");
    o.total = shipNumberAt(*obj, "total");
    o.balance = shipNumberAt(*obj, "balance");
    if (const bj::array *moves = shipArrayAt(*obj, "movements")) {
        for (const bj::value &m : *moves) {
            const bj::object *mo = m.if_object();
            // A movement that is not an object is dropped, whereas one without a product still
            // becomes a line with an empty name.
            if (!mo)
                continue;
            ShipmentOrderLine line;
            if (const bj::object *product = shipObjectAt(*mo, "product"))
                line.productName = shipTextAt(*product, "name");
            line.quantity = shipNumberAt(*mo, "quantity");
            line.unitCost = shipNumberAt(*mo, "unitCost");
            o.lines.append(std::move(line));
        }
    }
    return o;
}

Shipment Shipment::fromJson(const bj::value &v)
{
    Shipment s;
    const bj::object *o = v.if_object();
    if (!o)
        return s;
    s.id = shipTextAt(*o, "id");
    s.shipmentNo = shipTextAt(*o, "shipmentNo");
    s.reference = shipTextOrNone(*o, "reference");
    s.status = shipTextAt(*o, "status");
    s.destinationBranchId = shipTextAt(*o, "destinationBranchId");
    s.destinationBranchName = shipTextOrNone(*o, "destinationBranchName");
    s.expectedDate = shipTextAt(*o, "expectedDate");
    s.freightCost = shipNumberAt(*o, "freightCost");
    s.clearingCost = shipNumberAt(*o, "clearingCost");
    s.otherCost = shipNumberAt(*o, "otherCost");
    s.extraCost = shipNumberAt(*o, "extraCost");
    s.orderedTotal = shipNumberAt(*o, "orderedTotal");
    s.landedTotal = shipNumberAt(*o, "landedTotal");
    s.paidTotal = shipNumberAt(*o, "paidTotal");
    s.balanceTotal = shipNumberAt(*o, "balanceTotal");
    // Unlike the amounts, the count is taken only from a JSON number; a count sent as text leaves
    // 0. A fraction is cut, not rounded, so 2.9 becomes 2.
    if (const bj::value *count = shipAt(*o, "poCount"); count && count->is_number())
        s.poCount = qint64(std::trunc(json::numberOf(*count).value_or(0)));
    // Each entry adds an order, even one that is not an object, so the list is as long as the
    // array. poCount is read separately and is not derived from this list.
    if (const bj::array *orders = shipArrayAt(*o, "purchases")) {
        for (const bj::value &order : *orders)
            s.orders.append(ShipmentOrder::fromJson(order));
    }
    return s;
}

QString Shipment::title() const
{
    // Trimming first makes a reference of nothing but spaces fall back to the shipment number.
    const QString ref = reference.value_or(QString()).trimmed();
    return ref.isEmpty() ? shipmentNo : ref;
}

QString Shipment::branchName() const
{
    // A name that is present but empty is still returned; the id stands in only when the name was
    // absent or null.
    if (destinationBranchName)
        return *destinationBranchName;
    return destinationBranchId;
}

std::optional<QDate> Shipment::expected() const
{
    // The calendar date as written: the first ten characters, checked whole.
    const QString text = expectedDate.trimmed();
    // Taking the date part alone avoids any time zone shift: "2026-03-01T23:30:00Z" stays 1 March
    // wherever the program runs.
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    // Text beyond the date must make the whole a valid date-time, so "2026-03-01 or later" gives
    // none instead of 1 March.
    if (text.size() > 10 && !QDateTime::fromString(text, Qt::ISODateWithMs).isValid())
        return std::nullopt;
    return date;
}

QList<Shipment> shipments(const bj::array &answer)
{
    return recordList<Shipment>(answer, "the shipments", BadRow::skip);
}

ShipmentStatusLook shipmentStatusLook(const QString &status)
{
    if (status == u"ORDERED")
        return {QStringLiteral("Ordered"), StatusTone::blueGrey};
    if (status == u"IN_TRANSIT")
        return {QStringLiteral("In transit"), StatusTone::blue};
    if (status == u"ARRIVED")
        return {QStringLiteral("Arrived"), StatusTone::orange};
    if (status == u"RECEIVED")
        return {QStringLiteral("Received"), StatusTone::green};
    if (status == u"CANCELLED")
        return {QStringLiteral("Cancelled"), StatusTone::red};
    // A status not listed above is shown as received, in grey, so a new one from the service still
    // reads as something.
    return {status, StatusTone::grey};
}

ShipmentActions shipmentActions(const QString &status)
{
    // A closed shipment offers nothing, as each flag defaults to false. These are the two statuses
    // that Shipment::locked tests, so the two places must change together.
    if (status == u"RECEIVED" || status == u"CANCELLED")
        return {};
    // Each mark is offered only from the status just before it, while receiving and cancelling are
    // open from any status that is not closed. ARRIVED therefore leaves those two alone, and so
    // does an unknown status.
    return {.markInTransit = status == u"ORDERED",
            .markArrived = status == u"IN_TRANSIT",
            .receive = true,
            .cancel = true};
}

QString shipmentNumText(double value)
{
    // Besides 0, NaN and infinity leave the field empty, so no such word appears where a number is
    // typed.
    if (value == 0 || !std::isfinite(value))
        return QString();
    return quantityText(value);
}

QString unitCostText(std::optional<double> value)
{
    // Only a missing or non-finite cost is blank here; unlike in shipmentNumText, a cost of 0 is
    // shown.
    if (!value || !std::isfinite(*value))
        return QString();
    const QString text = quantityText(*value);
    // Text with an exponent is left as it is, since a ".0" after the exponent would no longer read
    // as a number.
    return text.contains(u'.') || text.contains(u'e') ? text : text + QStringLiteral(".0");
}

std::optional<double> typedNumber(const QString &typed)
{
    // The bytes need a named variable because the view passed to the parser points into them.
    const QByteArray text = typed.trimmed().toUtf8();
    if (text.isEmpty())
        return std::nullopt;
    return json::parseDecimal(std::string_view(text.constData(), size_t(text.size())));
}

QString shipmentListLine(const Shipment &s, const QString &destination, const QString &currency)
{
    // The count is filled in before the destination, so a "%1" or "%2" inside the branch name is
    // not taken for a placeholder.
    QString line = QStringLiteral("%1 supplier order(s) • %2").arg(s.poCount).arg(destination);
    if (const std::optional<QDate> eta = s.expected())
        line += QStringLiteral(" • ETA ") + eta->toString(QStringLiteral("yyyy-MM-dd"));
    if (s.extraCost > 0)
        line += QStringLiteral(" • extra ") + format::money(currency, s.extraCost);
    return line;
}

QString shipmentOrderLine(const ShipmentOrder &o, const QString &currency)
{
    // isPaid decides with its small tolerance, so a leftover balance of 0.0005 reads "paid" rather
    // than as an amount owing.
    const QString state =
        o.isPaid() ? QStringLiteral("paid") : QStringLiteral("owing ") + format::money(currency, o.balance);
    return QStringLiteral("%1 • %2 item(s) • %3").arg(o.purchaseNo).arg(o.lines.size()).arg(state);
}

bj::object shipmentStatusBody(const QString &status)
{
    return bj::object{{"status", json::toJsonString(status)}};
}

bj::object shipmentCostsBody(const QString &reference, const QString &freight, const QString &clearing,
                             const QString &other)
{
    // All four fields go out on every save: a cleared reference is sent as empty text and a
    // cleared cost as 0. newShipmentBody differs by leaving a blank reference out.
    return bj::object{{"reference", json::toJsonString(reference.trimmed())},
                      {"freightCost", shipTypedOrZero(freight)},
                      {"clearingCost", shipTypedOrZero(clearing)},
                      {"otherCost", shipTypedOrZero(other)}};
}

bj::object newShipmentBody(const QString &reference, const QString &branchId, const QString &freight,
                           const QString &clearing, const QString &other)
{
    bj::object body;
    if (const QString ref = reference.trimmed(); !ref.isEmpty())
        body["reference"] = json::toJsonString(ref);
    body["destinationBranchId"] = json::toJsonString(branchId);
    body["freightCost"] = shipTypedOrZero(freight);
    body["clearingCost"] = shipTypedOrZero(clearing);
    body["otherCost"] = shipTypedOrZero(other);
    return body;
}

QList<ShipmentOrderDraftLine> linesToSend(const QList<ShipmentOrderDraftLine> &lines)
{
    QList<ShipmentOrderDraftLine> out;
    for (const ShipmentOrderDraftLine &l : lines) {
        if (l.productId && l.quantity > 0)
            out.append(l);
    }
    return out;
}

double draftTotal(const QList<ShipmentOrderDraftLine> &lines)
{
    double total = 0;
    // Three at 4.50 plus two without a cost add up to 13.5. Lines that linesToSend drops are
    // counted too, so this sum can differ from that of the order sent.
    for (const ShipmentOrderDraftLine &l : lines)
        total += l.quantity * l.unitCost.value_or(0);
    return total;
}

bj::object shipmentOrderBody(const QString &supplierId, const QString &reference,
                             const QList<ShipmentOrderDraftLine> &lines)
{
    bj::object body;
    body["supplierId"] = json::toJsonString(supplierId);
    if (const QString ref = reference.trimmed(); !ref.isEmpty())
        body["reference"] = json::toJsonString(ref);
    bj::array out;
    // linesToSend lets through only lines with a product, which is what allows productId to be
    // dereferenced without a check.
    for (const ShipmentOrderDraftLine &l : linesToSend(lines)) {
        bj::object line{{"productId", json::toJsonString(*l.productId)}, {"quantity", l.quantity}};
        if (l.unitCost && *l.unitCost > 0)
            line["unitCost"] = *l.unitCost;
        out.push_back(std::move(line));
    }
    // The key is set even when no line qualified, in which case it holds an empty array.
    body["lines"] = std::move(out);
    return body;
}

bj::object shipmentPaymentBody(const ShipmentOrder &order, double amount, const QString &method)
{
    return bj::object{{"supplierId", json::toJsonString(order.supplierId)},
                      {"purchaseId", json::toJsonString(order.id)},
                      {"amount", amount},
                      {"method", json::toJsonString(method)}};
}

std::optional<QString> shipmentPaymentProblem(double amount, double balance)
{
    // The tolerance absorbs floating-point remainders: on a balance of 50, paying 50.0005 passes
    // and 50.01 is refused.
    if (amount > balance + kShipmentPaidWithin)
        return QStringLiteral("That is more than the %1 still owed on this order.")
            .arg(format::grouped(balance));
    return std::nullopt;
}

bj::object trackBody(const std::optional<QString> &shipmentId, const QString &reference)
{
    // An id wins over a typed reference, which is then not sent at all.
    if (shipmentId)
        return bj::object{{"shipmentId", json::toJsonString(*shipmentId)}};
    if (const QString ref = reference.trimmed(); !ref.isEmpty())
        return bj::object{{"reference", json::toJsonString(ref)}};
    return {};
}

} // namespace tandivo::purchasing
