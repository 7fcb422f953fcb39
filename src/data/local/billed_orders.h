#pragma once

// `billed_orders`: the ids of the waiting orders this till has billed and the
// service has not yet marked fulfilled, kept across restarts so that a paid
// order is never offered again.

#include "data/local/column_value.h"
#include "data/local/table.h"

#include <boost/json/object.hpp>

namespace tandivo::db {

struct BilledOrder
{
    QString orderId;
    QDateTime notedAt; // whole seconds

    bool operator==(const BilledOrder &) const = default;
    QString toString() const;
    boost::json::object toJson() const;
};

struct BilledOrders;

struct BilledOrdersCompanion : CompanionOps<BilledOrders, BilledOrdersCompanion>
{
    ColumnValue<QString> orderId;
    ColumnValue<QDateTime> notedAt;

    static BilledOrdersCompanion insert(QString orderId, QDateTime notedAt);
};

struct BilledOrders : Table<BilledOrders>
{
    using Row = BilledOrder;
    using Builder = BilledOrdersCompanion;
    static constexpr TableNames names{"billed_orders", "BilledOrders", "BilledOrder", "order_id"};
    static auto columns()
    {
        using R = BilledOrder;
        using B = BilledOrdersCompanion;
        return std::tuple{column({QStringLiteral("order_id"), QStringLiteral("orderId"), SqlType::Text},
                                 &R::orderId, &B::orderId),
                          column({QStringLiteral("noted_at"), QStringLiteral("notedAt"), SqlType::DateTime},
                                 &R::notedAt, &B::notedAt)};
    }
};

inline QString BilledOrder::toString() const
{
    return BilledOrders::text(*this);
}

inline boost::json::object BilledOrder::toJson() const
{
    return BilledOrders::json(*this);
}

inline BilledOrdersCompanion BilledOrdersCompanion::insert(QString orderId, QDateTime notedAt)
{
    BilledOrdersCompanion c;
    c.orderId = std::move(orderId);
    c.notedAt = std::move(notedAt);
    return c;
}

} // namespace tandivo::db
