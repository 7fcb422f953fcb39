#pragma once

// The database file itself: the quick integrity check when it is opened, and
// a damaged file kept aside under another name.

#include "data/local/db_error.h"

#include <QString>
#include <QStringList>

#include <optional>

class QSqlDatabase;

namespace tandivo::db {

// What SQLite's quick check finds wrong with the open file: none when it is
// sound. Errors that do not mean damage (a busy or unreadable file) throw
// DatabaseError.
std::optional<QString> damageOf(QSqlDatabase &db);

// Renames the closed file, with its journals, to "<file>.damaged-<time>"
// (never overwriting an earlier one) and gives the new path. Throws
// DatabaseError when the file cannot be moved.
QString setAside(const QString &path);

// Why nothing can be written to the open file (a read-only folder, file or
// disk, a full disk): a write is begun and rolled back. None when it can be
// written.
struct WriteProblem
{
    QString reason; // SQLite's words
    WriteRefusal refusal = WriteRefusal::notWritable;
};
std::optional<WriteProblem> writeProblemOf(QSqlDatabase &db);

// Copies the rows of `tables` that can still be read from the damaged file
// at `aside` into the same tables of `db` (an existing key is kept), the
// columns both files know; a damaged stretch of a table is stepped over.
// Gives the rows copied. Never writes to the damaged file; a file that can
// no longer be read gives 0.
qint64 carryReadableRows(QSqlDatabase &db, const QString &aside, const QStringList &tables);

} // namespace tandivo::db
