/*
 * Converts positional values into a HeldOrder and describes its table, with ref, payload_json and
 * at in that order in both places. A column moved in one must move in the other.
 */
#include "data/local/held_orders.h"

namespace tandivo::db {

HeldOrder HeldOrder::fromValues(const QVariantList &v)
{
    // QList::value gives an invalid QVariant past the end, so a short list yields empty strings
    // and a null date.
    return {v.value(0).toString(), v.value(1).toString(), v.value(2).toDateTime()};
}

QString HeldOrder::toString() const
{
    return HeldOrders::info().recordText(values());
}

boost::json::object HeldOrder::toJson() const
{
    return HeldOrders::info().recordJson(values());
}

HeldOrdersCompanion HeldOrdersCompanion::insert(QString ref, QString payloadJson, QDateTime at)
{
    HeldOrdersCompanion c;
    c.ref = std::move(ref);
    c.payloadJson = std::move(payloadJson);
    c.at = std::move(at);
    return c;
}

const TableInfo &HeldOrders::info()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const TableInfo t{QStringLiteral("held_orders"),
                             QStringLiteral("HeldOrders"),
                             QStringLiteral("HeldOrder"),
                             {{QStringLiteral("ref"), QStringLiteral("ref"), SqlType::Text},
                              {QStringLiteral("payload_json"), QStringLiteral("payloadJson"), SqlType::Text},
                              {QStringLiteral("at"), QStringLiteral("at"), SqlType::DateTime}},
                             QStringLiteral("ref")};
    return t;
}

} // namespace tandivo::db
