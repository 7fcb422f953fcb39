#pragma once

// A sales document (invoice, quotation, lay-by, ...) as the service returns it.
// The amounts are the service's; nothing here computes them. Plain values:
// made by fromJson and only read afterwards.

#include "core/clock.h"
#include "core/json.h"
#include "data/models/customer.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tandivo {

struct SalesOrderLine
{
    QString id;
    QString productId;
    std::optional<QString> variantId;
    QString description;
    double quantity = 0;
    double unitPrice = 0;
    double discountPct = 0;
    double taxRate = 0;
    double lineTotal = 0;

    static SalesOrderLine fromJson(const boost::json::object &o);
    bool operator==(const SalesOrderLine &) const = default;
};

struct SalesOrder
{
    QString id;
    QString orderNo;
    // "INVOICE", "QUOTATION", "LAYBY", ...
    QString type;
    // "PAID", "CANCELLED", ...
    QString status;
    // Null for a walk-in sale.
    std::optional<QString> customerId;
    std::optional<Customer> customer;
    double subtotal = 0;
    double taxTotal = 0;
    double total = 0;
    double amountPaid = 0;
    QDateTime createdAt;
    QList<SalesOrderLine> lines;
    // The salesperson.
    std::optional<QString> userName;
    // Empty means the business currency.
    QString currency;
    // Units of the business currency per unit of `currency`.
    double fxRate = 1;

    // Throws json::FormatError when any part fails. A missing or unreadable
    // "createdAt" takes the clock's time.
    static SalesOrder fromJson(const boost::json::object &o, const Clock &clock = Clock::system());
    bool operator==(const SalesOrder &) const = default;
};

} // namespace tandivo

// Texts, numbers and lists only: a long list grows by moving its buffer, not by copying it.
Q_DECLARE_TYPEINFO(tandivo::SalesOrderLine, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(tandivo::SalesOrder, Q_RELOCATABLE_TYPE);
