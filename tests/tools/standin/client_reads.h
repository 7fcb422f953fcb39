#pragma once

// The stand-in's answers read as the clients read them: with their own
// records (fromJson) and the sync wire's readers, so that a test checks what
// a client would take, not a shape written again here.

#include "standin_process.h"

#include "data/models/product.h"
#include "data/models/sales_order.h"
#include "data/models/stock_item.h"
#include "services/sync/sync_wire.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QList>

#include <stdexcept>
#include <string>

namespace tandivo::test {

template <typename Record> QList<Record> recordsIn(const Answer &a)
{
    if (a.status != 200)
        throw std::runtime_error("the list was refused: " + a.body);
    QList<Record> out;
    const boost::json::value list = a.json();
    for (const boost::json::value &v : json::asArray(list, "list"))
        out.append(Record::fromJson(json::asObject(v, "element")));
    return out;
}

// The stock of a product at a branch (its first item, whatever the variant).
inline double stockOf(const StandinProcess &s, const std::string &token, const std::string &branchId,
                      const QString &productId)
{
    for (const StockItem &item : recordsIn<StockItem>(s.get("/stock/items?branchId=" + branchId, token)))
        if (item.productId == productId)
            return item.quantity;
    throw std::runtime_error("no stock item for " + productId.toStdString());
}

// Whether the branch holds any stock item of the product.
inline bool holdsStockOf(const StandinProcess &s, const std::string &token, const std::string &branchId,
                         const QString &productId)
{
    for (const StockItem &item : recordsIn<StockItem>(s.get("/stock/items?branchId=" + branchId, token)))
        if (item.productId == productId)
            return true;
    return false;
}

inline Product productOf(const StandinProcess &s, const std::string &token, const QString &productId)
{
    for (const Product &p : recordsIn<Product>(s.get("/products", token)))
        if (p.id == productId)
            return p;
    throw std::runtime_error("no product " + productId.toStdString());
}

inline SalesOrder salesOrderOf(const StandinProcess &s, const std::string &token, const std::string &id)
{
    const Answer a = s.get("/sales-orders/" + id, token);
    if (a.status != 200)
        throw std::runtime_error("no sales document " + id);
    const boost::json::value v = a.json();
    return SalesOrder::fromJson(json::asObject(v, "sales document"));
}

// An upload's results as the sync engine reads them.
inline QList<sync::PushResult> pushResults(const Answer &a)
{
    return sync::readPushResults(a.json());
}

inline QStringList statusesOf(const QList<sync::PushResult> &results)
{
    QStringList out;
    for (const sync::PushResult &r : results)
        out << (r.accepted ? QStringLiteral("accepted") : QStringLiteral("refused: ") + r.refusal);
    return out;
}

} // namespace tandivo::test
