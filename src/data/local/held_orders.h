/*
 * Describes a held order three ways: the record read back, the companion holding values to write,
 * and the table that links them. Each entry of columns() ties an SQL column to one member of the
 * record and one of the companion, and the record's text and JSON forms go through the table too.
 */
#pragma once

// `held_orders`: the till's parked orders, kept across restarts. This row
// record is the database's; the till has its own parked-order model.

#include "data/local/column_value.h"
#include "data/local/table.h"

#include <boost/json/object.hpp>

namespace tandivo::db {

struct HeldOrder
{
    QString ref;
    QString payloadJson;
    QDateTime at; // stored in whole seconds: the sub-second part is lost

    // Compares `at` to the millisecond, so a record made at 10:00:00.250 differs from the same one
    // read back as 10:00:00.000.
    bool operator==(const HeldOrder &) const = default;
    QString toString() const;
    boost::json::object toJson() const;
};

// Declared early because the companion's base takes it as a template argument.
struct HeldOrders;

struct HeldOrdersCompanion : CompanionOps<HeldOrders, HeldOrdersCompanion>
{
    ColumnValue<QString> ref;
    ColumnValue<QString> payloadJson;
    ColumnValue<QDateTime> at;

    // Takes all three columns, so no field of the result is left unset.
    static HeldOrdersCompanion insert(QString ref, QString payloadJson, QDateTime at);
};

struct HeldOrders : Table<HeldOrders>
{
    using Row = HeldOrder;
    using Builder = HeldOrdersCompanion;
    static constexpr TableNames names{"held_orders", "HeldOrders", "HeldOrder", "ref"};
    static auto columns()
    {
        using R = HeldOrder;
        using B = HeldOrdersCompanion;
        return std::tuple{
            column({QStringLiteral("ref"), QStringLiteral("ref"), SqlType::Text}, &R::ref, &B::ref),
            column({QStringLiteral("payload_json"), QStringLiteral("payloadJson"), SqlType::Text},
                   &R::payloadJson, &B::payloadJson),
            column({QStringLiteral("at"), QStringLiteral("at"), SqlType::DateTime}, &R::at, &B::at)};
    }
};

inline QString HeldOrder::toString() const
{
    return HeldOrders::text(*this);
}

// Defined after HeldOrders because the call needs the complete type.
inline boost::json::object HeldOrder::toJson() const
{
    return HeldOrders::json(*this);
}

inline HeldOrdersCompanion HeldOrdersCompanion::insert(QString ref, QString payloadJson, QDateTime at)
{
    HeldOrdersCompanion c;
    c.ref = std::move(ref);
    c.payloadJson = std::move(payloadJson);
    c.at = std::move(at);
    return c;
}

} // namespace tandivo::db
