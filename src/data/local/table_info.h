#pragma once

// The description of one local table that the generic code works from: its
// columns in order, their storage, the key, the creation statement and the
// check of a row builder.

#include "data/local/column_value.h"

#include <boost/json/value.hpp>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlRecord;

namespace tandivo::db {

// How a value kind is stored: text as TEXT; whole numbers, booleans (0 or 1)
// and date-times (whole Unix seconds, read back as local time) as INTEGER.
enum class SqlType { Text, Integer, Boolean, DateTime };

struct ColumnInfo
{
    QString name;  // the SQL column name
    QString field; // the field name in the row record and row builder
    SqlType type = SqlType::Text;
    bool nullable = false;
    QString defaultSql; // empty: none; a literal ("0") or an expression in parentheses
    QString check;      // empty: none

    bool hasDefault() const { return !defaultSql.isEmpty(); }
    // As in a creation statement: quoted name, type, NULL or NOT NULL, default, check.
    QString definition() const;
};

struct TableInfo
{
    QString name;        // SQL name ("outbox_items")
    QString declaration; // declaration name ("OutboxItems")
    QString rowName;     // row record name ("OutboxItem")
    QList<ColumnInfo> columns;
    QString primaryKey; // SQL name of the key column

    // "CREATE TABLE IF NOT EXISTS ..." with every column and the key.
    QString createStatement() const;
    QString companionName() const { return declaration + QStringLiteral("Companion"); }

    // Checks a builder's values (one cell per column, in column order) before
    // an insert (`isInsert`) or an update; throws IntegrityError naming each
    // failing column by its field name and the reason.
    void validateIntegrity(const QList<Cell> &cells, bool isInsert) const;

    // The natural values of a result row, keyed by column name, optionally
    // prefixed by `alias` and "."; throws DatabaseError on a NULL in a NOT
    // NULL column or a missing column.
    QVariantList valuesOf(const QSqlRecord &row, const QString &alias = QString()) const;
    // The positions of the columns in a result (as valuesOf looks them up).
    QList<int> positionsIn(const QSqlRecord &header, const QString &alias = QString()) const;
    // The natural value of column `column` from its stored form; throws on a
    // NULL in a NOT NULL column.
    QVariant readValue(qsizetype column, const QVariant &stored) const;

    // Diagnostics: "Name(field: value, ...)" and the JSON object of a record.
    QString recordText(const QVariantList &values) const;
    boost::json::object recordJson(const QVariantList &values) const;
    // "NameCompanion(field: Value(x), other: absent, rowid: absent)".
    QString companionText(const QList<Cell> &cells) const;
};

// A table or column name as an SQL identifier: in double quotes.
QString quotedName(const QString &name);

// The form a natural value is bound in, and the natural form of a stored one.
QVariant toStorage(SqlType type, const QVariant &natural);
QVariant fromStorage(SqlType type, const QVariant &stored);

// Whole seconds since the epoch (fraction dropped), and back as local time.
qint64 toEpochSeconds(const QDateTime &t);
QDateTime fromEpochSeconds(qint64 seconds);

// The present cells of a builder: their SQL names and storage values, in column order.
struct PresentCells
{
    QStringList columns;
    QVariantList values;
};
PresentCells presentCells(const TableInfo &table, const QList<Cell> &cells);
// The same as pairs: SQL name to storage value.
QList<std::pair<QString, QVariant>> presentColumns(const TableInfo &table, const QList<Cell> &cells);

} // namespace tandivo::db
