#include "data/local/connection/database_file.h"

#include "data/local/db_error.h"

#include <QDateTime>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace tandivo::db {

namespace {

// SQLite's result codes for a damaged file and for a file that is no database.
constexpr int sqliteCorrupt = 11;
constexpr int sqliteNotADatabase = 26;

bool meansDamage(const QSqlError &e)
{
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok) & 0xff;
    return ok && (code == sqliteCorrupt || code == sqliteNotADatabase);
}

const QStringList &journalSuffixes()
{
    static const QStringList suffixes{QStringLiteral("-journal"), QStringLiteral("-wal"),
                                      QStringLiteral("-shm")};
    return suffixes;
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
    if (q.lastError().isValid()) {
        if (meansDamage(q.lastError()))
            return q.lastError().databaseText();
        throw DatabaseError(QStringLiteral("Local database error: ") + q.lastError().text());
    }
    if (findings == QStringList{QStringLiteral("ok")})
        return std::nullopt;
    return findings.isEmpty() ? QStringLiteral("no answer from the integrity check")
                              : findings.mid(0, 5).join(QStringLiteral("; "));
}

QString setAside(const QString &path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString aside = path + QStringLiteral(".damaged-") + stamp;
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

} // namespace tandivo::db
