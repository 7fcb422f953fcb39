/*
 * Each operation is one SQL statement, wrapped in a job that goes to AppDatabase::run with a label
 * naming the table and the action. For writes, HeldOrders turns the companion into cells, and the
 * SQL is built from the same table description. Reads take the opposite path, from result rows to
 * HeldOrder records or plain refs. The jobs capture their arguments by value, so they hold no
 * reference to the caller's objects.
 */
#include "data/local/held_order_store.h"

#include "data/local/table_rows.h"

namespace tandivo::db {

QCoro::Task<bool> HeldOrderStore::insert(HeldOrdersCompanion row)
{
    return m_db.run<bool>(QStringLiteral("held_orders.insert"), [row](QSqlDatabase &db) {
        const QList<Cell> cells = HeldOrders::cells(row);
        HeldOrders::info().validateIntegrity(cells, true);
        const PresentCells present = presentCells(HeldOrders::info(), cells);
        // The conflict clause turns a taken ref into zero changed rows instead of an error: 1
        // means written, 0 means the ref exists. Test and write are one statement, so no other
        // write can come between them.
        return changedRows(db,
                           insertSql(HeldOrders::info(), present.columns, false) +
                               QStringLiteral(" ON CONFLICT (") + quotedName(HeldOrders::info().primaryKey) +
                               QStringLiteral(") DO NOTHING"),
                           present.values) == 1;
    });
}

QCoro::Task<> HeldOrderStore::upsert(HeldOrdersCompanion row)
{
    return m_db.run<void>(QStringLiteral("held_orders.upsert"), [row](QSqlDatabase &db) {
        writeRow(db, HeldOrders::info(), HeldOrders::cells(row), true);
    });
}

QCoro::Task<QList<HeldOrder>> HeldOrderStore::byTime()
{
    return m_db.run<QList<HeldOrder>>(QStringLiteral("held_orders.selectByTime"), [](QSqlDatabase &db) {
        // Orders held in the same second come in no set order among themselves.
        return selectRows<HeldOrders>(db, selectAllSql<HeldOrders>(QStringLiteral(" ORDER BY \"at\" ASC")));
    });
}

QCoro::Task<QStringList> HeldOrderStore::refs()
{
    return m_db.run<QStringList>(QStringLiteral("held_orders.selectRefs"), [](QSqlDatabase &db) {
        QSqlQuery q = prepareSql(db, QStringLiteral("SELECT \"ref\" FROM \"held_orders\""));
        execBound(q, {});
        QStringList out;
        while (nextRow(q))
            out << q.value(0).toString();
        return out;
    });
}

QCoro::Task<int> HeldOrderStore::remove(QString ref)
{
    return m_db.run<int>(QStringLiteral("held_orders.delete"), [ref](QSqlDatabase &db) {
        return changedRows(db, QStringLiteral("DELETE FROM \"held_orders\" WHERE \"ref\" = ?"), {ref});
    });
}

QCoro::Task<int> HeldOrderStore::remove(QString ref, QDateTime at)
{
    return m_db.run<int>(QStringLiteral("held_orders.delete"), [ref, at](QSqlDatabase &db) {
        // `at` is bound in whole seconds, as the column stores it: an order held at 12:00:05.700
        // matches the row saved as 12:00:05.
        return changedRows(db, QStringLiteral("DELETE FROM \"held_orders\" WHERE \"ref\" = ? AND \"at\" = ?"),
                           {ref, toEpochSeconds(at)});
    });
}

} // namespace tandivo::db
