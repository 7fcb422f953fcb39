/*
 * Checks a database file for damage, moves a damaged one aside, and copies what can still be read
 * into a fresh file. The steps belong in that order: damageOf() decides, setAside() renames the
 * closed file, and carryReadableRows() opens the renamed file read-only once the new one has its
 * tables. A separate probe tells whether the database can be written at all. Damage is reported as
 * a return value, whereas other errors during the check are thrown, so callers can treat the two
 * differently.
 */
#include "data/local/connection/database_file.h"

#include "data/local/db_error.h"
#include "data/local/sql_exec.h"

#include <QDateTime>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <limits>

namespace tandivo::db {

namespace {

// SQLite's result codes for a damaged file and for a file that is no database.
constexpr int sqliteCorrupt = 11;
constexpr int sqliteNotADatabase = 26;

bool meansDamage(const QSqlError &e)
{
    bool ok = false;
    // Extended result codes keep the primary code in the low byte: 267 & 0xff is 11, so a
    // specialised corruption code counts too. An error without a numeric code is not taken as
    // damage.
    const int code = e.nativeErrorCode().toInt(&ok) & 0xff;
    return ok && (code == sqliteCorrupt || code == sqliteNotADatabase);
}

const QStringList &journalSuffixes()
{
    static const QStringList suffixes{QStringLiteral("-journal"), QStringLiteral("-wal"),
                                      QStringLiteral("-shm")};
    return suffixes;
}

// Lookups spent stepping over one damaged stretch of a table.
constexpr qint64 maxProbes = 1'000'000;

QString quoted(const QString &name)
{
    // An embedded quote is doubled, so the name a"b becomes "a""b" and stays one identifier.
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

QStringList columnsOf(QSqlDatabase &db, const QString &table)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QStringList columns;
    // Field 1 of the answer is the column name. An unknown table yields no rows, so callers see
    // the same empty list as for a failed query.
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1);").arg(quoted(table))))
        return columns;
    while (q.next())
        columns << q.value(1).toString();
    return columns;
}

// The damaged file, read only and taken as it lies: a journal beside it is
// neither read nor rolled back into it.
class DamagedFile
{
public:
    explicit DamagedFile(const QString &path)
    {
        static std::atomic<int> counter{0};
        m_name = QStringLiteral("tandivo-damaged-%1").arg(++counter);
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        // Full encoding keeps characters such as ? or # in the path from being read as URI syntax.
        // The immutable flag makes SQLite skip locking and ignore journals. A failed open is not
        // reported here; the caller tests isOpen().
        m_db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) +
                             QStringLiteral("?immutable=1"));
        m_db.open();
    }
    ~DamagedFile()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    // A copy would share the connection name, and the first destructor to run would remove the
    // connection under the other.
    DamagedFile(const DamagedFile &) = delete;
    DamagedFile &operator=(const DamagedFile &) = delete;

    QSqlDatabase &db() { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
};

// The rows of one table in rowid order; past a stretch that cannot be read,
// the next row that can is looked up one rowid at a time.
qint64 carryTable(QSqlDatabase &from, QSqlDatabase &to, const QString &table)
{
    // Only columns present in both files are copied, so a damaged file of an older form still
    // fits. Columns missing there get the new table's defaults.
    const QStringList known = columnsOf(to, table);
    QStringList columns;
    for (const QString &c : columnsOf(from, table)) {
        if (known.contains(c))
            columns << c;
    }
    if (columns.isEmpty())
        return 0;
    QStringList names;
    for (const QString &c : columns)
        names << quoted(c);
    const QString list = names.join(QStringLiteral(", "));
    const QString source = quoted(table);
    QSqlQuery insert(to);
    // OR IGNORE leaves out a row that breaks a uniqueness or NOT NULL rule, and such a row adds 0
    // to the count. Three shared columns give the placeholders ?,?,?.
    insert.prepare(QStringLiteral("INSERT OR IGNORE INTO %1 (%2) VALUES (%3)")
                       .arg(source, list, QStringList(columns.size(), QStringLiteral("?")).join(u',')));
    qint64 carried = 0;
    // The offset skips leading fields that are not table columns: 1 for the scan, whose field 0 is
    // the rowid, and 0 for the probe. A row that cannot be inserted is passed over without
    // stopping the copy.
    const auto copy = [&](const QSqlQuery &row, int first) {
        for (int i = 0; i < columns.size(); ++i)
            insert.bindValue(i, row.value(first + i));
        if (insert.exec())
            carried += insert.numRowsAffected();
    };

    QSqlQuery scan(from);
    scan.setForwardOnly(true);
    QSqlQuery probe(from);
    probe.setForwardOnly(true);
    probe.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(list, source));
    // Meaningful once a row has been read; until then the scan runs without a lower bound, so
    // negative rowids are included.
    qint64 last = std::numeric_limits<qint64>::min();
    bool started = false;
    for (;;) {
        scan.prepare(QStringLiteral("SELECT rowid, %1 FROM %2%3 ORDER BY rowid")
                         .arg(list, source, started ? QStringLiteral(" WHERE rowid > ?") : QString()));
        if (started)
            scan.addBindValue(last);
        if (scan.exec()) {
            while (scan.next()) {
                last = scan.value(0).toLongLong();
                started = true;
                copy(scan, 1);
            }
            // next() returns false both at the end and on a read error; the error state tells the
            // two apart.
            if (!scan.lastError().isValid())
                return carried; // the end of the table
        }
        scan.finish();
        // A damaged stretch: where the table ends may still be readable.
        QSqlQuery top(from);
        // If even the highest rowid cannot be read there is no bound for the search, so the rows
        // copied so far are kept and the rest is given up.
        if (!top.exec(QStringLiteral("SELECT max(rowid) FROM %1").arg(source)) || !top.next())
            return carried;
        const qint64 end = top.value(0).toLongLong();
        // If the scan stopped after rowid 40 and 41 to 57 are unreadable, the probes run from 41,
        // copy row 58 and let the scan resume above 58. With no row read yet they start at 1. An
        // empty table has a NULL maximum, read as 0, so no probe runs.
        qint64 next = started ? last + 1 : 1;
        bool found = false;
        // Gaps left by deleted rows cost a lookup just like damaged rows, hence the cap on one
        // stretch. Reaching it ends the copy of this table.
        for (qint64 probes = 0; next <= end && probes < maxProbes; ++next, ++probes) {
            probe.bindValue(0, next);
            if (probe.exec() && probe.next()) {
                copy(probe, 0);
                found = true;
                break;
            }
            probe.finish();
        }
        probe.finish();
        if (!found)
            return carried;
        // The probed row is already copied, so the scan must continue strictly after it. The
        // position rises with each round, which keeps the outer loop from repeating a stretch.
        last = next;
        started = true;
    }
}

} // namespace

std::optional<QString> damageOf(QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("PRAGMA quick_check;"))) {
        if (meansDamage(q.lastError()))
            return q.lastError().databaseText();
        throw DatabaseError(QStringLiteral("Local database error: ") + q.lastError().text());
    }
    QStringList findings;
    while (q.next())
        findings << q.value(0).toString();
    // Damage may surface while the answer is being read, not just when the check starts, so the
    // error is examined again after the loop.
    if (q.lastError().isValid()) {
        if (meansDamage(q.lastError()))
            return q.lastError().databaseText();
        throw DatabaseError(QStringLiteral("Local database error: ") + q.lastError().text());
    }
    // A sound file answers with the single row "ok"; no answer at all is treated as damage. At
    // most five findings go into the message to keep it short.
    if (findings == QStringList{QStringLiteral("ok")})
        return std::nullopt;
    return findings.isEmpty() ? QStringLiteral("no answer from the integrity check")
                              : findings.mid(0, 5).join(QStringLiteral("; "));
}

QString setAside(const QString &path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString aside = path + QStringLiteral(".damaged-") + stamp;
    // The stamp is exact to the second, so a second file set aside within it gets the ending -2,
    // the next one -3, and earlier files are not overwritten.
    for (int n = 2; QFile::exists(aside); ++n)
        aside = path + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(path, aside))
        throw DatabaseError(QStringLiteral("The damaged local database could not be set aside."));
    // A journal left beside a new file would be taken as that file's own.
    for (const QString &suffix : journalSuffixes()) {
        if (QFile::exists(path + suffix))
            QFile::rename(path + suffix, aside + suffix);
    }
    return aside;
}

std::optional<WriteProblem> writeProblemOf(QSqlDatabase &db)
{
    // problemOf reads this query's last error, so it must be called before the query runs another
    // statement.
    QSqlQuery q(db);
    const auto problemOf = [&q] {
        const QSqlError e = q.lastError();
        // Whatever stops the write (a file another program holds too) means nothing can be saved.
        return WriteProblem{e.databaseText().isEmpty() ? e.text() : e.databaseText(),
                            writeRefusalOf(e).value_or(WriteRefusal::notWritable)};
    };
    // IMMEDIATE asks for the write lock at once, where a plain BEGIN would wait until the first
    // write. If it fails, no transaction was started and there is nothing to roll back.
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE;")))
        return problemOf();
    // A page written makes SQLite create its journal beside the file.
    std::optional<WriteProblem> problem;
    if (!q.exec(QStringLiteral("CREATE TABLE \"write_check\" (\"x\");")))
        problem = problemOf();
    // Undoes the trial table. A separate query object is used, and the problem has been recorded
    // by then, so the rollback cannot hide it.
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK;"));
    return problem;
}

qint64 carryReadableRows(QSqlDatabase &db, const QString &aside, const QStringList &tables)
{
    // Lives until the function returns, while the queries on it are local to carryTable() and are
    // gone by then, as removing the connection requires.
    DamagedFile damaged(aside);
    if (!damaged.db().isOpen())
        return 0;
    qint64 carried = 0;
    // One transaction spans all the tables, which also spares SQLite a commit per row. The count
    // is returned after a successful commit; a failed one gives 0.
    db.transaction();
    for (const QString &table : tables)
        carried += carryTable(damaged.db(), db, table);
    if (!db.commit())
        return 0;
    return carried;
}

} // namespace tandivo::db
