#pragma once

// The database file itself: the quick integrity check when it is opened, and
// a damaged file kept aside under another name.

#include <QString>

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

} // namespace tandivo::db
