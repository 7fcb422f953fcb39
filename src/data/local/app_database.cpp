#include "data/local/app_database.h"

#include "data/local/db_error.h"

namespace tandivo::db {

AppDatabase::AppDatabase(std::unique_ptr<DatabaseConnection> connection, MigrationRegistry migrations)
    : m_connection(std::move(connection)), m_schemaVersion(migrations.latestVersion())
{
    m_connection->setOnOpen([steps = std::move(migrations)](QSqlDatabase &db) { steps.migrate(db); });
}

AppDatabase::~AppDatabase() = default;

QCoro::Task<std::optional<QString>> AppDatabase::openChecked()
{
    DatabaseConnection *connection = m_connection.get();
    m_setAside = co_await m_connection->run<std::optional<QString>>(
        [connection](QSqlDatabase &) { return connection->setAsideFile(); });
    co_return m_setAside;
}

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

} // namespace tandivo::db
