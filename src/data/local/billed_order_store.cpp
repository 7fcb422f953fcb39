/*
 * Runs the SQL for the billed_orders table as named jobs on the shared database and returns their
 * results as awaitable tasks. The lambdas capture arguments by value, so a job does not depend on
 * the lifetime of the caller's variables.
 */
#include "data/local/billed_order_store.h"

#include "data/local/table_rows.h"

namespace tandivo::db {

QCoro::Task<> BilledOrderStore::add(BilledOrdersCompanion row)
{
    return m_db.run<void>(QStringLiteral("billed_orders.insert"), [row](QSqlDatabase &db) {
        const QList<Cell> cells = BilledOrders::cells(row);
        BilledOrders::info().validateIntegrity(cells, true);
        const PresentCells present = presentCells(BilledOrders::info(), cells);
        // A clash on the primary key turns the insert into a no-op instead of an error. The
        // affected-row count is dropped, so the caller cannot tell a new id from a repeated one.
        changedRows(db,
                    insertSql(BilledOrders::info(), present.columns, false) +
                        QStringLiteral(" ON CONFLICT (") + quotedName(BilledOrders::info().primaryKey) +
                        QStringLiteral(") DO NOTHING"),
                    present.values);
    });
}

QCoro::Task<QStringList> BilledOrderStore::ids()
{
    return m_db.run<QStringList>(QStringLiteral("billed_orders.selectIds"), [](QSqlDatabase &db) {
        // Times are whole seconds, so two orders can tie on noted_at; the id as second sort key
        // keeps their order stable between calls.
        QSqlQuery q = prepareSql(
            db,
            QStringLiteral("SELECT \"order_id\" FROM \"billed_orders\" ORDER BY \"noted_at\", \"order_id\""));
        execBound(q, {});
        QStringList out;
        while (nextRow(q))
            out << q.value(0).toString();
        return out;
    });
}

QCoro::Task<int> BilledOrderStore::remove(QString orderId)
{
    return m_db.run<int>(QStringLiteral("billed_orders.delete"), [orderId](QSqlDatabase &db) {
        return changedRows(db, QStringLiteral("DELETE FROM \"billed_orders\" WHERE \"order_id\" = ?"),
                           {orderId});
    });
}

} // namespace tandivo::db
