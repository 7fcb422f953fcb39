#pragma once

// A database that keeps no more writes while reads go on, as a full disk or
// a file without the right to write leaves it; SQLite itself refuses them,
// with its own result code, on the database's own connection.
//
//     QVERIFY(test::refuseWrites(rig.database, test::Refused::diskFull)); // the disk is full
//     QVERIFY(test::refuseWrites(rig.database, test::Refused::readOnly)); // no write at all
//     QVERIFY(test::allowWrites(rig.database));                           // room again

#include "data/local/app_database.h"

#include "task_wait.h"

#include <QSqlQuery>
#include <QStringList>

namespace tandivo::test {

enum class Refused { diskFull, readOnly };

namespace refused_writes_detail {

inline QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

inline QStringList tablesOf(QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                          "AND name <> 'disk_filler'"));
    QStringList tables;
    while (q.next())
        tables << q.value(0).toString();
    return tables;
}

} // namespace refused_writes_detail

// diskFull: the file may not grow by a page and every insert or update of a
// table first needs a megabyte more. readOnly: SQLite takes no write at all.
inline bool refuseWrites(db::AppDatabase &database, Refused how)
{
    using namespace refused_writes_detail;
    return wait(database.withConnection<bool>([how](QSqlDatabase &db) {
        if (how == Refused::readOnly)
            return QSqlQuery(db).exec(QStringLiteral("PRAGMA query_only = ON"));
        bool ok = QSqlQuery(db).exec(QStringLiteral("CREATE TABLE IF NOT EXISTS disk_filler (x)"));
        for (const QString &table : tablesOf(db)) {
            for (const char *change : {"INSERT", "UPDATE"}) {
                const QString trigger =
                    quoted(QStringLiteral("fill_%1_%2").arg(table, QLatin1String(change)));
                ok = ok && QSqlQuery(db).exec(
                               QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 BEFORE %2 ON %3 BEGIN "
                                              "INSERT INTO disk_filler VALUES (zeroblob(1048576)); "
                                              "END")
                                   .arg(trigger, QLatin1String(change), quoted(table)));
            }
        }
        QSqlQuery count(db);
        ok = ok && count.exec(QStringLiteral("PRAGMA page_count")) && count.next();
        return ok && QSqlQuery(db).exec(
                         QStringLiteral("PRAGMA max_page_count = %1").arg(count.value(0).toLongLong()));
    }));
}

// Writes are kept again: room on the disk, the right to write.
inline bool allowWrites(db::AppDatabase &database)
{
    using namespace refused_writes_detail;
    return wait(database.withConnection<bool>([](QSqlDatabase &db) {
        bool ok = QSqlQuery(db).exec(QStringLiteral("PRAGMA query_only = OFF"));
        ok = ok && QSqlQuery(db).exec(QStringLiteral("PRAGMA max_page_count = 1073741823"));
        for (const QString &table : tablesOf(db))
            for (const char *change : {"INSERT", "UPDATE"})
                ok = ok &&
                     QSqlQuery(db).exec(
                         QStringLiteral("DROP TRIGGER IF EXISTS %1")
                             .arg(quoted(QStringLiteral("fill_%1_%2").arg(table, QLatin1String(change)))));
        return ok;
    }));
}

} // namespace tandivo::test
