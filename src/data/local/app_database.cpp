/*
 * Ties one SQLite connection to its schema steps and keeps what the last check of the file found.
 * The constructor hands the connection its callbacks; openChecked then runs a job through it and
 * stores the outcome in members that the getters read. A fault hook with its own counter can make
 * a chosen operation fail.
 */
#include "data/local/app_database.h"

#include "data/local/billed_orders.h"
#include "data/local/connection/database_file.h"
#include "data/local/db_error.h"
#include "data/local/held_orders.h"
#include "data/local/kept_actions.h"
#include "data/local/outbox_items.h"
#include "data/local/refund_attempts.h"

namespace tandivo::db {

// The version is read here, before the body moves the migrations into the open callback.
AppDatabase::AppDatabase(std::unique_ptr<DatabaseConnection> connection, MigrationRegistry migrations)
    : m_connection(std::move(connection)), m_schemaVersion(migrations.latestVersion())
{
    m_connection->setOnOpen([steps = std::move(migrations)](QSqlDatabase &db) { steps.migrate(db); });
    m_connection->setCarriedTables(
        {QLatin1String(OutboxItems::names.sql), QLatin1String(HeldOrders::names.sql),
         QLatin1String(BilledOrders::names.sql), QLatin1String(RefundAttempts::names.sql),
         QLatin1String(KeptActions::names.sql)});
    // A damaged file of an older version hands on refunds in their old table.
    m_connection->setAfterCarry(foldRefundAttempts);
}

AppDatabase::~AppDatabase() = default;

QCoro::Task<std::optional<QString>> AppDatabase::openChecked()
{
    using Found = std::pair<std::optional<QString>, std::optional<WriteProblem>>; // set aside, write problem
    DatabaseConnection *connection = m_connection.get();
    // Made before the co_await: g++ 12 destroys a lambda made inside one twice.
    std::function<Found(QSqlDatabase &)> read = [connection](QSqlDatabase &db) {
        return Found{connection->setAsideFile(), writeProblemOf(db)};
    };
    QFuture<Found> opened = m_connection->run<Found>(std::move(read));
    Found found;
    try {
        found = co_await opened;
    } catch (const DatabaseError &e) {
        // A file that does not open keeps nothing either.
        m_writeProblem = e.message();
        m_refusal = WriteRefusal::notWritable;
        throw;
    }
    // A file that opens but cannot be written does not throw: the problem is kept in the members,
    // and only the set-aside path is returned.
    m_setAside = found.first;
    m_writeProblem = found.second ? std::optional(found.second->reason) : std::nullopt;
    m_refusal = found.second ? std::optional(found.second->refusal) : std::nullopt;
    co_return found.first;
}

void AppDatabase::setFaultHook(FaultHook hook)
{
    // Counting restarts with each hook, so the next operation is number 1.
    m_faultHook = std::move(hook);
    m_operationCount = 0;
}

void AppDatabase::failOperation(int n)
{
    // With n = 3, operations 1 and 2 pass, the third throws and the fourth runs again; n below 1
    // never fires. This replaces a hook set earlier.
    setFaultHook([n](int number, const QString &) {
        if (number == n)
            throw DatabaseError(QStringLiteral("Injected fault"));
    });
}

} // namespace tandivo::db
