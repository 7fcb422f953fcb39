#pragma once

// Running SQL on the worker's connection; every failure becomes a DatabaseError.
// Values are always bound, never written into statement text.

#include "data/local/db_error.h"
#include "data/local/table_info.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <optional>

namespace tandivo::db {

// The refused write a SQLite error stands for (a full disk, a file, journal
// or folder that cannot be written); none for any other error.
std::optional<WriteRefusal> writeRefusalOf(const QSqlError &e);
// Throws the error as a WriteFailure when it is a refused write, else as a
// DatabaseError; `context` goes before SQLite's text.
[[noreturn]] void throwSqlError(const QSqlError &e,
                                const QString &context = QStringLiteral("Local database error: "));

// Runs one statement without parameters.
void execSql(QSqlDatabase &db, const QString &sql);
// A prepared statement, ready for binding.
QSqlQuery prepareSql(QSqlDatabase &db, const QString &sql);
// Runs a prepared statement with its values bound by position.
void execBound(QSqlQuery &q, const QVariantList &values);
// Moves to the next result row: false after the last one. A read that stops
// on an error (a damaged page, an I/O error) throws instead of looking like
// the end of the rows.
bool nextRow(QSqlQuery &q);

// The first column of the first row of a query without parameters.
QVariant scalarOf(QSqlDatabase &db, const QString &sql, const QVariantList &values = {});

// "INSERT INTO t (cols) VALUES (?...)", and with `upsert` the clause that
// sets the given columns on a key that exists already.
QString insertSql(const TableInfo &table, const QStringList &columns, bool upsert);

// Runs one statement with its values bound; the number of rows it changed.
int changedRows(QSqlDatabase &db, const QString &sql, const QVariantList &values);

// Runs `body` inside a transaction: committed when it returns, rolled back
// when it throws.
void inTransaction(QSqlDatabase &db, const std::function<void()> &body);

// Inserts (or, with `upsert`, inserts or updates by key) one checked row.
void writeRow(QSqlDatabase &db, const TableInfo &table, const QList<Cell> &cells, bool upsert);

} // namespace tandivo::db
