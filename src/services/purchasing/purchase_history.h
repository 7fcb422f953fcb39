#pragma once

// The Received stage and the purchase view: which records are receipts,
// what a receipt's row says, which actions the view offers a record.
//
//     for (const PurchaseRecord &r : receiptsOf(records)) addRow(historyRow(r, currency));
//     const PurchaseActions can = purchaseActions(record, session.isManagerOrAbove());

#include "services/purchasing/purchase_record.h"

#include <QList>
#include <QString>

namespace tandivo::purchasing {

// Every record but purchase orders still awaited, in the order given.
QList<PurchaseRecord> receiptsOf(const QList<PurchaseRecord> &records);

// The message of the empty Received stage, by how many records are still on order.
QString noReceiptsMessage(int ordered);

struct HistoryRow
{
    bool settled = false;
    QString title;    // "PUR-0001 · Kasapreko"
    QString subtitle; // "2 item(s) • INV-9 • 2026-03-01"
    QString total;
    QString owing;    // "paid" or "owing GHS 40.00"
};

HistoryRow historyRow(const PurchaseRecord &record, const QString &currency);

// The view's actions beyond "Close", "WhatsApp" and "Print / Save PDF".
struct PurchaseActions
{
    bool pay = false;
    bool returnGoods = false;
    bool correct = false;
};

PurchaseActions purchaseActions(const PurchaseRecord &record, bool managerOrAbove);

// One movement of the view: "2.5 × GHS 1,000.00" ("—" without a cost).
QString movementFigures(const PurchaseMovement &move, const QString &currency);

} // namespace tandivo::purchasing
