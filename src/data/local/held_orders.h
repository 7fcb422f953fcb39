#pragma once

// `held_orders`: the till's parked orders, kept across restarts. This row
// record is the database's; the till has its own parked-order model.

#include "data/local/column_value.h"
#include "data/local/table_ops.h"

#include <boost/json/object.hpp>

namespace tandivo::db {

struct HeldOrder
{
    QString ref;
    QString payloadJson;
    QDateTime at; // stored in whole seconds: the sub-second part is lost

    bool operator==(const HeldOrder &) const = default;
    QVariantList values() const { return {ref, payloadJson, at}; }
    static HeldOrder fromValues(const QVariantList &v);
    QString toString() const;
    boost::json::object toJson() const;
};

struct HeldOrders;

struct HeldOrdersCompanion : CompanionOps<HeldOrders, HeldOrdersCompanion>
{
    ColumnValue<QString> ref;
    ColumnValue<QString> payloadJson;
    ColumnValue<QDateTime> at;

    static HeldOrdersCompanion insert(QString ref, QString payloadJson, QDateTime at);
    QList<Cell> cells() const { return {ref.cell(), payloadJson.cell(), at.cell()}; }
};

struct HeldOrders : TableOps<HeldOrders>
{
    using Row = HeldOrder;
    using Companion = HeldOrdersCompanion;
    static const TableInfo &info();
};

} // namespace tandivo::db
