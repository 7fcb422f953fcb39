#pragma once

// How the refund and reprint screens write a recorded sale, and the till
// receipts they show: the refund's receipt and a reprint of any sale.

#include "data/models/doc_records.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace tandivo {
struct BusinessSettings;
struct SalesOrder;
} // namespace tandivo

namespace tandivo::sales {

// "GHS " and the amount with two decimals: these screens write the fixed
// code whatever the business currency.
QString ghsMoney(double amount);

// "Ama Mensah · 2024-06-15 10:30 · 3 item(s)"; "Walk-in" without a customer.
QString saleSubtitle(const SalesOrder &sale);

// "Quote", "Layby", "Refund" or "Invoice".
QString saleKind(const SalesOrder &sale);

// The 42-column refund receipt against `invoice`, dated `now`.
QString refundReceipt(const BusinessSettings &settings, const SalesOrder &invoice, const QString &method,
                      const QList<ReceiptLine> &lines, double total, const QString &servedBy,
                      const QDateTime &now);

// The sale's receipt again, as it was recorded, marked as a reprint.
QString reprintReceipt(const BusinessSettings &settings, const SalesOrder &sale);

} // namespace tandivo::sales
