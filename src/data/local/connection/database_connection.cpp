/*
 * Opens the SQLite file on first use and keeps the connection for later jobs. database() locates
 * the file, has openChecked() test it, runs the set-up, and then copies rows out of a damaged
 * predecessor if one was just set aside. A failure while opening or setting up closes the
 * connection, so the next job starts again from the beginning.
 */
#include "data/local/connection/database_connection.h"

#include "data/local/connection/database_file.h"
#include "data/local/db_error.h"
#include "platform/app_paths.h"
#include "platform/private_files.h"

#include <QDebug>
#include <QDir>
#include <QSqlError>

#include <atomic>

namespace tandivo::db {

namespace {

// Qt registers connections by name for the whole process, and adding a name twice replaces the
// first connection. The atomic counter keeps names distinct even when objects are made on
// different threads.
QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("tandivo-db-%1").arg(++counter);
}

} // namespace

DatabaseConnection::DatabaseConnection(std::function<QString()> locateFile)
    : m_locateFile(std::move(locateFile)), m_name(nextConnectionName()),
      m_worker(QStringLiteral("tandivo-db"))
{}

DatabaseConnection::~DatabaseConnection()
{
    // After every job already posted; the file is closed on the worker.
    m_worker.post([this] { close(); });
    m_worker.stop();
}

void DatabaseConnection::setOnOpen(std::function<void(QSqlDatabase &)> setUp)
{
    m_setUp = std::move(setUp);
}

QSqlDatabase &DatabaseConnection::database()
{
    if (m_db.isValid() && m_db.isOpen())
        return m_db;
    const QString path = m_locateFile();
    if (path.isEmpty())
        throw DatabaseError(QStringLiteral("The folder for the local database could not be found."));
    openChecked(path);
    if (m_setUp) {
        try {
            m_setUp(m_db);
        } catch (...) {
            // A half-prepared connection must not stay open, or the next job would take the early
            // return and skip the set-up. m_carryDue is still set at this point, so a later
            // successful opening carries the rows.
            close();
            throw;
        }
    }
    if (m_carryDue && m_setAside) {
        // Unsent sales and held orders would otherwise stay in the file set aside.
        m_carryDue = false;
        // This has to follow the set-up: the copy takes just the columns it finds in the new file,
        // so a table not yet created would receive nothing.
        m_carriedRows = carryReadableRows(m_db, *m_setAside, m_carried);
        if (m_afterCarry)
            m_afterCarry(m_db);
        qWarning().noquote() << QStringLiteral("carried %1 readable rows into the new local database")
                                    .arg(m_carriedRows);
    }
    return m_db;
}

void DatabaseConnection::openChecked(const QString &path)
{
    openFile(path);
    std::optional<QString> damage;
    try {
        // A check that fails for a reason other than damage throws, so a file that is merely
        // locked or unreadable for now is not renamed away.
        damage = damageOf(m_db);
    } catch (...) {
        close();
        throw;
    }
    if (!damage)
        return;
    qWarning().noquote() << QStringLiteral("local database damaged (%1): setting it aside").arg(*damage);
    // The connection must let go of the file before the rename; otherwise it would still refer to
    // the moved file, and some platforms refuse to rename an open one.
    close();
    m_setAside = setAside(path);
    m_carryDue = !m_carried.isEmpty();
    openFile(path);
}

void DatabaseConnection::openFile(const QString &path)
{
    platform::makePrivateFile(path);
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(path);
    if (!m_db.open()) {
        // The error text is read first because close() resets m_db and the error with it.
        const QString reason = m_db.lastError().text();
        close();
        throw DatabaseError(QStringLiteral("Could not open the local database: ") + reason);
    }
}

void DatabaseConnection::close()
{
    if (!m_db.isValid())
        return;
    m_db.close();
    // The member's handle has to be dropped before removeDatabase(), which otherwise warns that
    // the connection is still in use. The validity test above makes a repeated call, or one before
    // the first opening, harmless.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

std::unique_ptr<DatabaseConnection> openConnection()
{
    return std::make_unique<DatabaseConnection>([] {
        const QString dir = platform::appDocumentsDir();
        // An empty folder is passed on as an empty path, which database() reports as an error
        // instead of opening a file relative to the working directory.
        return dir.isEmpty() ? QString() : QDir(dir).filePath(QStringLiteral("kovani.sqlite"));
    });
}

std::unique_ptr<DatabaseConnection> openConnectionAt(QString path)
{
    return std::make_unique<DatabaseConnection>([path] { return path; });
}

} // namespace tandivo::db
