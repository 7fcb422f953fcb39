#include "data/local/app_database.h"

#include "data/local/db_error.h"
#include "data/local/schema.h"
#include "data/local/sql_exec.h"

#include <QSqlRecord>

namespace tandivo::db {

namespace {

template <typename Decl> QString selectAll(const QString &tail = QString())
{
    return QStringLiteral("SELECT * FROM ") + quotedName(Decl::info().name) + tail;
}

// Runs a select and maps every row to a record of Decl.
template <typename Decl>
QList<typename Decl::Row> selectRows(QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    const TableInfo &table = Decl::info();
    QSqlQuery q = prepareSql(db, sql);
    execBound(q, values);
    const QList<int> at = table.positionsIn(q.record());
    QList<typename Decl::Row> out;
    QVariantList row;
    row.resize(table.columns.size());
    while (q.next()) {
        for (qsizetype i = 0; i < table.columns.size(); ++i)
            row[i] = table.readValue(i, q.value(at[i]));
        out.push_back(Decl::Row::fromValues(row));
    }
    return out;
}

int changedRows(QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q = prepareSql(db, sql);
    execBound(q, values);
    return q.numRowsAffected();
}

// The checked cells of every builder, so that nothing runs unless all pass.
template <typename Companion>
QList<QList<Cell>> checkedRows(const TableInfo &table, const QList<Companion> &rows)
{
    QList<QList<Cell>> out;
    out.reserve(rows.size());
    for (const Companion &r : rows) {
        out.push_back(r.cells());
        table.validateIntegrity(out.back(), true);
    }
    return out;
}

// Deletes every row, then inserts the given ones; one prepared insert serves
// every run of rows that write the same columns.
void replaceRows(QSqlDatabase &db, const TableInfo &table, const QList<QList<Cell>> &rows)
{
    execSql(db, QStringLiteral("DELETE FROM ") + quotedName(table.name) + QLatin1Char(';'));
    QStringList preparedFor;
    QSqlQuery insert(db);
    for (const QList<Cell> &cells : rows) {
        const PresentCells present = presentCells(table, cells);
        if (present.columns != preparedFor) {
            insert = prepareSql(db, insertSql(table, present.columns, false));
            preparedFor = present.columns;
        }
        execBound(insert, present.values);
    }
}

QString markSyncedSql()
{
    return QStringLiteral("UPDATE \"outbox_items\" SET \"synced\" = 1 WHERE \"client_uuid\" = ?");
}

QString setAttemptsSql()
{
    return QStringLiteral(
        "UPDATE \"outbox_items\" SET \"attempts\" = ?, \"last_error\" = ? WHERE \"client_uuid\" = ?");
}

QVariantList attemptsValues(const QString &clientUuid, qint64 attempts,
                            const std::optional<QString> &lastError)
{
    return {attempts, lastError ? QVariant(*lastError) : QVariant(), clientUuid};
}

QString pendingWhere()
{
    return QStringLiteral(" WHERE \"synced\" = 0 AND \"attempts\" < %1").arg(AppDatabase::maxOutboxAttempts);
}

} // namespace

AppDatabase::AppDatabase(std::unique_ptr<DatabaseConnection> connection) : m_connection(std::move(connection))
{
    m_connection->setOnOpen([](QSqlDatabase &db) { migrateSchema(db); });
}

AppDatabase::~AppDatabase() = default;

void AppDatabase::setFaultHook(FaultHook hook)
{
    m_faultHook = std::move(hook);
    m_operationCount = 0;
}

void AppDatabase::failOperation(int n)
{
    setFaultHook([n](int number, const QString &) {
        if (number == n)
            throw DatabaseError(QStringLiteral("Injected fault"));
    });
}

template <typename T>
QCoro::Task<T> AppDatabase::operation(QString name, std::function<T(QSqlDatabase &)> job)
{
    if (m_faultHook)
        m_faultHook(++m_operationCount, name);
    co_return co_await m_connection->run<T>(std::move(job));
}

QCoro::Task<QList<CachedProduct>> AppDatabase::allCachedProducts()
{
    return operation<QList<CachedProduct>>(QStringLiteral("cached_products.selectAll"), [](QSqlDatabase &db) {
        return selectRows<CachedProducts>(db, selectAll<CachedProducts>());
    });
}

QCoro::Task<> AppDatabase::upsertCachedProduct(CachedProductsCompanion row)
{
    return operation<void>(QStringLiteral("cached_products.upsert"), [row](QSqlDatabase &db) {
        writeRow(db, CachedProducts::info(), row.cells(), true);
    });
}

QCoro::Task<QList<CachedCustomer>> AppDatabase::allCachedCustomers()
{
    return operation<QList<CachedCustomer>>(
        QStringLiteral("cached_customers.selectAll"),
        [](QSqlDatabase &db) { return selectRows<CachedCustomers>(db, selectAll<CachedCustomers>()); });
}

QCoro::Task<> AppDatabase::replaceReferenceData(ReferenceData data)
{
    return operation<void>(QStringLiteral("reference.replace"), [data = std::move(data)](QSqlDatabase &db) {
        const auto products = checkedRows(CachedProducts::info(), data.products);
        const auto customers = checkedRows(CachedCustomers::info(), data.customers);
        const auto stock = checkedRows(CachedStock::info(), data.stock);
        inTransaction(db, [&] {
            replaceRows(db, CachedProducts::info(), products);
            replaceRows(db, CachedCustomers::info(), customers);
            replaceRows(db, CachedStock::info(), stock);
        });
    });
}

QCoro::Task<> AppDatabase::insertOutboxItem(OutboxItemsCompanion row)
{
    return operation<void>(QStringLiteral("outbox_items.insert"), [row](QSqlDatabase &db) {
        writeRow(db, OutboxItems::info(), row.cells(), false);
    });
}

QCoro::Task<QList<OutboxItem>> AppDatabase::pendingOutboxItems()
{
    return operation<QList<OutboxItem>>(QStringLiteral("outbox_items.selectPending"), [](QSqlDatabase &db) {
        return selectRows<OutboxItems>(
            db, selectAll<OutboxItems>(pendingWhere() + QStringLiteral(" ORDER BY \"created_at\" ASC")));
    });
}

QCoro::Task<qint64> AppDatabase::countPendingOutboxItems()
{
    return operation<qint64>(QStringLiteral("outbox_items.countPending"), [](QSqlDatabase &db) {
        return scalarOf(db, QStringLiteral("SELECT COUNT(*) FROM \"outbox_items\"") + pendingWhere())
            .toLongLong();
    });
}

QCoro::Task<int> AppDatabase::markOutboxItemSynced(QString clientUuid)
{
    return operation<int>(QStringLiteral("outbox_items.markSynced"), [clientUuid](QSqlDatabase &db) {
        return changedRows(db, markSyncedSql(), {clientUuid});
    });
}

QCoro::Task<int> AppDatabase::setOutboxItemAttempts(QString clientUuid, qint64 attempts,
                                                    std::optional<QString> lastError)
{
    return operation<int>(QStringLiteral("outbox_items.setAttempts"), [=](QSqlDatabase &db) {
        return changedRows(db, setAttemptsSql(), attemptsValues(clientUuid, attempts, lastError));
    });
}

QCoro::Task<int> AppDatabase::deleteSyncedOutboxItemsBefore(QDateTime cutoff)
{
    return operation<int>(QStringLiteral("outbox_items.deleteSyncedBefore"), [cutoff](QSqlDatabase &db) {
        return changedRows(
            db, QStringLiteral("DELETE FROM \"outbox_items\" WHERE \"synced\" = 1 AND \"created_at\" < ?"),
            {toEpochSeconds(cutoff)});
    });
}

QCoro::Task<OutboxCounts> AppDatabase::countOutboxItems()
{
    return operation<OutboxCounts>(QStringLiteral("outbox_items.counts"), [](QSqlDatabase &db) {
        QSqlQuery q = prepareSql(db, QStringLiteral("SELECT COALESCE(SUM(\"attempts\" < %1), 0), "
                                                    "COALESCE(SUM(\"attempts\" >= %1), 0) "
                                                    "FROM \"outbox_items\" WHERE \"synced\" = 0")
                                         .arg(maxOutboxAttempts));
        execBound(q, {});
        if (!q.next())
            throw DatabaseError(QStringLiteral("Local database error: no outbox counts"));
        return OutboxCounts{q.value(0).toLongLong(), q.value(1).toLongLong()};
    });
}

QCoro::Task<QList<OutboxItem>> AppDatabase::parkedOutboxItems()
{
    return operation<QList<OutboxItem>>(QStringLiteral("outbox_items.selectParked"), [](QSqlDatabase &db) {
        return selectRows<OutboxItems>(
            db, selectAll<OutboxItems>(QStringLiteral(" WHERE \"synced\" = 0 AND \"attempts\" >= %1 "
                                                      "ORDER BY \"created_at\" ASC")
                                           .arg(maxOutboxAttempts)));
    });
}

QCoro::Task<> AppDatabase::applyOutboxVerdicts(QList<OutboxVerdict> verdicts)
{
    return operation<void>(QStringLiteral("outbox_items.applyVerdicts"), [verdicts](QSqlDatabase &db) {
        inTransaction(db, [&] {
            QSqlQuery accept = prepareSql(db, markSyncedSql());
            QSqlQuery refuse = prepareSql(db, setAttemptsSql());
            for (const OutboxVerdict &v : verdicts) {
                if (v.accepted)
                    execBound(accept, {v.clientUuid});
                else
                    execBound(refuse, attemptsValues(v.clientUuid, v.attempts, v.lastError));
            }
        });
    });
}

QCoro::Task<> AppDatabase::upsertHeldOrder(HeldOrdersCompanion row)
{
    return operation<void>(QStringLiteral("held_orders.upsert"),
                           [row](QSqlDatabase &db) { writeRow(db, HeldOrders::info(), row.cells(), true); });
}

QCoro::Task<QList<HeldOrder>> AppDatabase::heldOrdersByTime()
{
    return operation<QList<HeldOrder>>(QStringLiteral("held_orders.selectByTime"), [](QSqlDatabase &db) {
        return selectRows<HeldOrders>(db, selectAll<HeldOrders>(QStringLiteral(" ORDER BY \"at\" ASC")));
    });
}

QCoro::Task<int> AppDatabase::deleteHeldOrder(QString ref)
{
    return operation<int>(QStringLiteral("held_orders.delete"), [ref](QSqlDatabase &db) {
        return changedRows(db, QStringLiteral("DELETE FROM \"held_orders\" WHERE \"ref\" = ?"), {ref});
    });
}

QCoro::Task<> AppDatabase::upsertCachedResponse(CachedResponsesCompanion row)
{
    return operation<void>(QStringLiteral("cached_responses.upsert"), [row](QSqlDatabase &db) {
        writeRow(db, CachedResponses::info(), row.cells(), true);
    });
}

QCoro::Task<std::optional<CachedResponse>> AppDatabase::cachedResponse(QString key)
{
    return operation<std::optional<CachedResponse>>(
        QStringLiteral("cached_responses.selectByKey"),
        [key](QSqlDatabase &db) -> std::optional<CachedResponse> {
            const auto rows = selectRows<CachedResponses>(
                db, selectAll<CachedResponses>(QStringLiteral(" WHERE \"key\" = ?")), {key});
            if (rows.isEmpty())
                return std::nullopt;
            return rows.front();
        });
}

QCoro::Task<qint64> AppDatabase::countCachedResponses()
{
    return operation<qint64>(QStringLiteral("cached_responses.count"), [](QSqlDatabase &db) {
        return scalarOf(db, QStringLiteral("SELECT COUNT(*) FROM \"cached_responses\"")).toLongLong();
    });
}

QCoro::Task<QStringList> AppDatabase::oldestCachedResponseKeys(int limit)
{
    return operation<QStringList>(QStringLiteral("cached_responses.selectOldest"), [limit](QSqlDatabase &db) {
        QSqlQuery q = prepareSql(
            db,
            QStringLiteral("SELECT \"key\" FROM \"cached_responses\" ORDER BY \"fetched_at\" ASC LIMIT ?"));
        execBound(q, {qint64(limit)});
        QStringList keys;
        while (q.next())
            keys << q.value(0).toString();
        return keys;
    });
}

QCoro::Task<int> AppDatabase::deleteCachedResponses(QStringList keys)
{
    return operation<int>(QStringLiteral("cached_responses.deleteKeys"), [keys](QSqlDatabase &db) {
        // SQLite caps the number of parameters of one statement; long lists
        // are split, inside one transaction.
        constexpr qsizetype chunk = 500;
        int deleted = 0;
        inTransaction(db, [&] {
            for (qsizetype from = 0; from < keys.size(); from += chunk) {
                const QStringList part = keys.mid(from, chunk);
                QStringList marks;
                QVariantList values;
                for (const QString &k : part) {
                    marks << QStringLiteral("?");
                    values << k;
                }
                deleted += changedRows(db,
                                       QStringLiteral("DELETE FROM \"cached_responses\" WHERE \"key\" IN (") +
                                           marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                                       values);
            }
        });
        return deleted;
    });
}

} // namespace tandivo::db
