#pragma once

// A lazily opened SQLite connection owned by one dedicated worker thread.
// Nothing happens until the first job: then the file is located, opened
// (SQLite creates it when missing) and set up, all on the worker. Jobs run
// one after another in the order they were posted; each returns a QFuture
// that the caller co_awaits (the result arrives on the caller's thread, and a
// job's exception is rethrown there).
//
// The connection is opened, used and closed only on the worker: QtSql refuses
// it anywhere else. A failed opening fails that job and is tried again by the
// next one.
//
// Opening makes the file private to its owner (0600) and runs SQLite's quick
// integrity check. A damaged file is never written to again nor replaced in
// place: it is renamed aside and a new file is started; setAsideFile() says
// where it went. Once the new file is set up, the rows of the carried tables
// that can still be read are copied into it from the file set aside.

#include "core/job_thread.h"

#include <QFuture>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace tandivo::db {

class DatabaseConnection
{
public:
    // `locateFile` gives the database file's path; it runs on the worker
    // when the file is first opened.
    explicit DatabaseConnection(std::function<QString()> locateFile);
    // Runs the jobs already posted, closes the file and stops the worker.
    ~DatabaseConnection();
    DatabaseConnection(const DatabaseConnection &) = delete;
    DatabaseConnection &operator=(const DatabaseConnection &) = delete;

    // Set-up run on the worker right after the file opened (creation and
    // upgrade of the schema). Set it before the first job.
    void setOnOpen(std::function<void(QSqlDatabase &)> setUp);
    // Tables whose readable rows a damaged file hands on to the new one
    // (what waits for upload, what the till holds). Set before the first job.
    void setCarriedTables(QStringList tables) { m_carried = std::move(tables); }
    // Run on the worker once rows were carried: what the schema steps do to
    // rows of an older form, done to those too. Set before the first job.
    void setAfterCarry(std::function<void(QSqlDatabase &)> fold) { m_afterCarry = std::move(fold); }

    // Where a file found damaged at opening was moved; none while the file
    // opened sound. Read it on the worker (from a job).
    const std::optional<QString> &setAsideFile() const { return m_setAside; }
    // The rows carried from the file set aside. Read it on the worker.
    qint64 carriedRows() const { return m_carriedRows; }

    // Posts `job` to the worker; the future holds its result or exception.
    template <typename T> QFuture<T> run(std::function<T(QSqlDatabase &)> job)
    {
        return m_worker.run<T>([this, job = std::move(job)] { return job(database()); });
    }

private:
    // On the worker: the open connection, opening it first when needed.
    QSqlDatabase &database();
    // On the worker: opens `path`, setting a damaged file aside first.
    void openChecked(const QString &path);
    void openFile(const QString &path);
    void close();

    std::function<QString()> m_locateFile;
    std::function<void(QSqlDatabase &)> m_setUp;
    QString m_name;                    // unique connection name
    QSqlDatabase m_db;                 // touched only on the worker
    std::optional<QString> m_setAside; // touched only on the worker
    QStringList m_carried;
    std::function<void(QSqlDatabase &)> m_afterCarry;
    qint64 m_carriedRows = 0; // touched only on the worker
    bool m_carryDue = false;  // touched only on the worker
    JobThread m_worker;
};

// The application's database: "kovani.sqlite" in the user's
// application-documents folder, looked up when first used.
std::unique_ptr<DatabaseConnection> openConnection();

// A database file at a given path (tests, tools).
std::unique_ptr<DatabaseConnection> openConnectionAt(QString path);

} // namespace tandivo::db
