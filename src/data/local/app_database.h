#pragma once

// AppDatabase: the local SQLite database of this computer ("kovani.sqlite"
// in the user's application-documents folder), the one connection that every
// store of the process shares.
//
//     db::AppDatabase database(db::openConnection());    // nothing opens yet
//     db::OutboxStore outbox(database);                  // one store per domain
//     co_await outbox.insert(db::OutboxItemsCompanion::insert(uuid, entity, json));
//
// Every store operation is one statement (or one transaction) that runs on
// the connection's worker thread, in the order issued; the caller co_awaits
// it and never blocks on SQLite. The first operation opens the file (setting
// a damaged one aside, see DatabaseConnection) and brings the schema to the
// latest version of the migration steps. Failures reach the caller as
// exceptions of the awaited task: DatabaseError for SQLite and opening
// errors, IntegrityError (a DatabaseError) for a row builder that fails its
// check before any SQL runs. A failed opening is tried again by the next
// operation.
//
// Date-times are stored in whole Unix seconds and read back in local time,
// so the sub-second part is lost.
//
// One AppDatabase per file; it must outlive every operation it started and
// every store made over it.

#include "data/local/connection/database_connection.h"
#include "data/local/db_error.h"
#include "data/local/migrations.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tandivo::db {

class AppDatabase
{
public:
    explicit AppDatabase(std::unique_ptr<DatabaseConnection> connection,
                         MigrationRegistry migrations = baseMigrations());
    ~AppDatabase();
    AppDatabase(const AppDatabase &) = delete;
    AppDatabase &operator=(const AppDatabase &) = delete;

    // The version the file is brought to (7 with the base steps).
    int schemaVersion() const { return m_schemaVersion; }

    // Runs one store operation named `name` ("outbox_items.insert") on the
    // worker. The stores call it; the fault hook counts it.
    template <typename T> QCoro::Task<T> run(QString name, std::function<T(QSqlDatabase &)> job)
    {
        if (m_faultHook)
            m_faultHook(++m_operationCount, name);
        co_return co_await m_connection->run<T>(std::move(job));
    }

    // --- start-up ---

    // Opens the file now (checking it) and gives where a damaged file was set
    // aside, none when it was sound; also kept for setAsideFile(). Checks too
    // that the file can be written (writeProblem()). A file that cannot be
    // opened throws, its reason kept as the write problem.
    QCoro::Task<std::optional<QString>> openChecked();
    // What the last openChecked() found.
    const std::optional<QString> &setAsideFile() const { return m_setAside; }
    // Why the last openChecked() could not open or write the file; none when it could.
    const std::optional<QString> &writeProblem() const { return m_writeProblem; }
    // Why a write now would not be kept, as last seen: by openChecked(), then
    // by each write noted since (the outbox notes its own). None: it is kept.
    std::optional<WriteRefusal> writeRefusal() const { return m_refusal; }
    // A write went through (none), or was refused for that reason.
    void noteWrite(std::optional<WriteRefusal> refusal) { m_refusal = refusal; }

    // --- tests and diagnostics ---

    // Called on the issuing thread before each store operation, with the
    // operation's number (1, 2, ... counted from when the hook was set) and
    // its name. An exception it throws fails that operation before it reaches
    // the worker, so nothing is written.
    using FaultHook = std::function<void(int number, const QString &operation)>;
    void setFaultHook(FaultHook hook);
    // Shorthand: the `n`-th operation from now fails with DatabaseError
    // "Injected fault"; the others run.
    void failOperation(int n);

    // Runs `job` on the worker with the open connection (opening it first).
    // Not counted by the fault hook. For tests that read or edit rows
    // directly; application code uses the stores.
    template <typename T> QCoro::Task<T> withConnection(std::function<T(QSqlDatabase &)> job)
    {
        co_return co_await m_connection->run<T>(std::move(job));
    }

private:
    std::unique_ptr<DatabaseConnection> m_connection;
    int m_schemaVersion = 0;
    FaultHook m_faultHook;
    int m_operationCount = 0;
    std::optional<QString> m_setAside;
    std::optional<QString> m_writeProblem;
    std::optional<WriteRefusal> m_refusal;
};

} // namespace tandivo::db
