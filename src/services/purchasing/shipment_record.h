#pragma once

// A shipment as the service answers it: GET "/shipments/<id>" gives one
// record with its supplier orders, GET "/shipments" a list of them. Numbers
// are read leniently (text counts at its value, anything else 0); a missing
// list of orders is empty. Reading never fails. Besides the reader: what the
// screens show of a record, and the bodies they send.
//
//     const Shipment s = Shipment::fromJson(answer);
//     if (!s.locked()) showActions(shipmentActions(s.status));
//     api.put(path, shipmentCostsBody(reference, freight, clearing, other));

#include "core/json.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tandivo::purchasing {

// A balance at or below this counts as paid.
inline constexpr double kShipmentPaidWithin = 0.001;

struct ShipmentOrderLine
{
    QString productName; // empty without a product
    double quantity = 0;
    double unitCost = 0;
};

// One supplier order inside a shipment.
struct ShipmentOrder
{
    QString id;
    QString purchaseNo;
    QString status;
    QString supplierId;
    std::optional<QString> supplierName;
    double total = 0;
    double balance = 0;
    QList<ShipmentOrderLine> lines;

    static ShipmentOrder fromJson(const boost::json::value &v);

    bool isPaid() const { return balance <= kShipmentPaidWithin; }
    double paid() const { return total - balance; }
    // Taken out of the shipment only while ordered and nothing is paid on it.
    bool removable() const { return status == u"ORDERED" && paid() <= kShipmentPaidWithin; }
};

struct Shipment
{
    QString id;
    QString shipmentNo;
    std::optional<QString> reference;
    QString status;
    QString destinationBranchId;
    std::optional<QString> destinationBranchName;
    QString expectedDate; // as written; empty when none
    double freightCost = 0;
    double clearingCost = 0;
    double otherCost = 0;
    double extraCost = 0;
    double orderedTotal = 0;
    double landedTotal = 0;
    double paidTotal = 0;
    double balanceTotal = 0;
    qint64 poCount = 0;
    QList<ShipmentOrder> orders;

    static Shipment fromJson(const boost::json::value &v);

    bool received() const { return status == u"RECEIVED"; }
    bool cancelled() const { return status == u"CANCELLED"; }
    bool locked() const { return received() || cancelled(); }
    bool owing() const { return balanceTotal > kShipmentPaidWithin; }
    // The trimmed reference, else the number; empty when neither.
    QString title() const;
    // The destination's name, else its id.
    QString branchName() const;
    // The calendar date as written; none when the text is not an ISO date.
    std::optional<QDate> expected() const;
    // Still open: neither received nor cancelled.
    bool open() const { return !locked(); }
};

QList<Shipment> shipments(const boost::json::array &answer);

// How a status reads and which colour role it takes.
enum class StatusTone { blueGrey, blue, orange, green, red, grey };
struct ShipmentStatusLook
{
    QString word;
    StatusTone tone;
};
ShipmentStatusLook shipmentStatusLook(const QString &status);

// What the actions bar offers for a status (the bar is gone when locked).
struct ShipmentActions
{
    bool markInTransit = false;
    bool markArrived = false;
    bool receive = false;
    bool cancel = false;
};
ShipmentActions shipmentActions(const QString &status);

// A number as a field shows it: 0 empty, 150 as "150", 12.5 as "12.5".
QString shipmentNumText(double value);
// A unit cost as the add-order line shows it: at least one decimal ("12.0").
QString unitCostText(std::optional<double> value);
// A typed decimal, trimmed; none when blank or not a number.
std::optional<double> typedNumber(const QString &typed);

// The list row's second line: "2 supplier order(s) • Main shop • ETA 2026-03-01 • extra GHS 50.00".
QString shipmentListLine(const Shipment &s, const QString &destination, const QString &currency);
// An order card's second line: "PO-1 • 2 item(s) • paid" or "... • owing GHS 5.00".
QString shipmentOrderLine(const ShipmentOrder &o, const QString &currency);

// PUT "/shipments/<id>" changing the status alone.
boost::json::object shipmentStatusBody(const QString &status);
// PUT "/shipments/<id>" with the reference (trimmed, also when empty) and the three costs.
boost::json::object shipmentCostsBody(const QString &reference, const QString &freight,
                                      const QString &clearing, const QString &other);
// POST "/shipments": the reference only when not blank.
boost::json::object newShipmentBody(const QString &reference, const QString &branchId, const QString &freight,
                                    const QString &clearing, const QString &other);

// A line of the add-order dialog.
struct ShipmentOrderDraftLine
{
    std::optional<QString> productId;
    double quantity = 1;
    std::optional<double> unitCost;
};
// Lines that go: a product and a quantity above 0.
QList<ShipmentOrderDraftLine> linesToSend(const QList<ShipmentOrderDraftLine> &lines);
// The sum of quantity × unit cost (no cost counts 0), whether or not a line goes.
double draftTotal(const QList<ShipmentOrderDraftLine> &lines);
// POST "/shipments/<id>/orders". A line without a cost leaves "unitCost"
// out: a 0 would become the product's cost price when the goods arrive.
boost::json::object shipmentOrderBody(const QString &supplierId, const QString &reference,
                                      const QList<ShipmentOrderDraftLine> &lines);
// POST "/purchases/pay" for one order of a shipment.
boost::json::object shipmentPaymentBody(const ShipmentOrder &order, double amount, const QString &method);
// Why an amount cannot be paid on an order with this balance; none when it can.
std::optional<QString> shipmentPaymentProblem(double amount, double balance);
// POST "/shipments/attach/<orderId>": an existing shipment by id, else a typed reference, else nothing.
boost::json::object trackBody(const std::optional<QString> &shipmentId, const QString &reference);

} // namespace tandivo::purchasing
