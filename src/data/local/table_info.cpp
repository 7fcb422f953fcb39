/*
 * Turns a table's column list into SQL text, checks, conversions and diagnostics. Values have two
 * forms: the natural one used in records, and the stored one, where booleans and date-times are
 * integers. On the way in, validateIntegrity checks the cells and presentCells converts them with
 * toStorage. On the way out, valuesOf finds each column by name and readValue converts it with
 * fromStorage. Lists of cells and values follow the order of columns, so the index is what links a
 * value to its column.
 */
#include "data/local/table_info.h"

#include "core/json.h"
#include "data/local/db_error.h"

#include <QSqlRecord>
#include <QStringList>

namespace tandivo::db {

namespace {

QString sqlTypeName(SqlType type)
{
    return type == SqlType::Text ? QStringLiteral("TEXT") : QStringLiteral("INTEGER");
}

QString valueText(const QVariant &v)
{
    // Tested first, since a null variant can still carry a type and would otherwise print as an
    // empty or false value.
    if (v.isNull())
        return QStringLiteral("null");
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(Qt::ISODateWithMs);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return v.toString();
}

} // namespace

// Builds one column's part of CREATE TABLE, for example "created_at" INTEGER NOT NULL. The default
// and the check are pasted in as they stand, so check must bring its own SQL keyword.
QString ColumnInfo::definition() const
{
    QString out = quotedName(name) + QLatin1Char(' ') + sqlTypeName(type) +
                  (nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL"));
    if (hasDefault())
        out += QStringLiteral(" DEFAULT ") + defaultSql;
    if (!check.isEmpty())
        out += QLatin1Char(' ') + check;
    return out;
}

QString TableInfo::createStatement() const
{
    QStringList defs;
    for (const ColumnInfo &c : columns)
        defs << c.definition();
    return QStringLiteral("CREATE TABLE IF NOT EXISTS ") + quotedName(name) + QStringLiteral(" (") +
           defs.join(QStringLiteral(", ")) + QStringLiteral(", PRIMARY KEY (") + quotedName(primaryKey) +
           QStringLiteral("));");
}

void TableInfo::validateIntegrity(const QList<Cell> &cells, bool isInsert) const
{
    // Problems are collected over all columns, so one IntegrityError names every failing field.
    QStringList problems;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const ColumnInfo &c = columns[i];
        // A list shorter than the columns counts as absent at its end.
        const Cell::State state = i < cells.size() ? cells[i].state : Cell::State::Absent;
        // A Null cell is refused even if the column has a default, as a default only fills a
        // column left out of the insert. An absent cell passes in an update, where it means no
        // change. Inserting a refund attempt without its body gives "body: a required value is
        // missing".
        if (state == Cell::State::Null && !c.nullable)
            problems << c.field + QStringLiteral(": NULL is not allowed");
        else if (state == Cell::State::Absent && isInsert && !c.hasDefault() && !c.nullable)
            problems << c.field + QStringLiteral(": a required value is missing");
    }
    if (!problems.isEmpty())
        throw IntegrityError(name, problems);
}

// Looks the columns up by name, so the order in the result does not matter. With alias "r" the
// column body is sought as "r.body". The positions hold for every row of one result, so a caller
// can find them once and use readValue per row.
QList<int> TableInfo::positionsIn(const QSqlRecord &header, const QString &alias) const
{
    QList<int> out;
    out.reserve(columns.size());
    for (const ColumnInfo &c : columns) {
        const QString key = alias.isEmpty() ? c.name : alias + QLatin1Char('.') + c.name;
        const int i = header.indexOf(key);
        if (i < 0)
            throw DatabaseError(QStringLiteral("Column %1 is missing from a row of %2").arg(key, name));
        out << i;
    }
    return out;
}

QVariant TableInfo::readValue(qsizetype column, const QVariant &stored) const
{
    const ColumnInfo &c = columns[column];
    // NULL is sorted out before the conversion, which would turn it into an empty text, 0, false
    // or the epoch.
    if (!stored.isNull())
        return fromStorage(c.type, stored);
    if (!c.nullable)
        throw DatabaseError(QStringLiteral("NULL read from the NOT NULL column %1 of %2").arg(c.name, name));
    return QVariant();
}

QVariantList TableInfo::valuesOf(const QSqlRecord &row, const QString &alias) const
{
    const QList<int> at = positionsIn(row, alias);
    QVariantList out;
    out.reserve(columns.size());
    for (qsizetype i = 0; i < columns.size(); ++i)
        out << readValue(i, row.value(at[i]));
    return out;
}

QString TableInfo::recordText(const QVariantList &values) const
{
    QStringList parts;
    for (qsizetype i = 0; i < columns.size(); ++i)
        parts << columns[i].field + QStringLiteral(": ") + valueText(values.value(i));
    return rowName + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

boost::json::object TableInfo::recordJson(const QVariantList &values) const
{
    boost::json::object o;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QByteArray key = columns[i].field.toUtf8();
        const QVariant v = values.value(i);
        // Date-times go out in milliseconds although the table stores seconds: a stored 1700000000
        // becomes 1700000000000. A value missing from the list becomes null.
        boost::json::value jv;
        if (v.isNull())
            jv = nullptr;
        else if (columns[i].type == SqlType::Text)
            jv = json::toJsonString(v.toString());
        else if (columns[i].type == SqlType::Boolean)
            jv = v.toBool();
        else if (columns[i].type == SqlType::DateTime)
            jv = v.toDateTime().toMSecsSinceEpoch();
        else
            jv = v.toLongLong();
        o.emplace(std::string_view(key.constData(), size_t(key.size())), std::move(jv));
    }
    return o;
}

QString TableInfo::companionText(const QList<Cell> &cells) const
{
    QStringList parts;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const Cell s = cells.value(i);
        // Keeps a column that was not set apart from one set to null, which prints as Value(null).
        const QString v = s.state == Cell::State::Absent
                              ? QStringLiteral("absent")
                              : QStringLiteral("Value(%1)").arg(valueText(s.value));
        parts << columns[i].field + QStringLiteral(": ") + v;
    }
    parts << QStringLiteral("rowid: absent");
    return companionName() + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString quotedName(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QVariant toStorage(SqlType type, const QVariant &natural)
{
    // An invalid variant is bound as SQL NULL.
    if (natural.isNull())
        return QVariant();
    switch (type) {
    case SqlType::Text: {
        // A null QString would be bound as SQL NULL; a present text is never NULL.
        const QString s = natural.toString();
        return s.isNull() ? QStringLiteral("") : s;
    }
    case SqlType::Integer:
        return natural.toLongLong();
    case SqlType::Boolean:
        return qint64(natural.toBool() ? 1 : 0);
    case SqlType::DateTime:
        return toEpochSeconds(natural.toDateTime());
    }
    return natural;
}

// Reverses toStorage for values that are not NULL; callers deal with NULL first, as readValue
// does. Any integer other than 0 reads as true.
QVariant fromStorage(SqlType type, const QVariant &stored)
{
    switch (type) {
    case SqlType::Text:
        return stored.toString();
    case SqlType::Integer:
        return stored.toLongLong();
    case SqlType::Boolean:
        return stored.toLongLong() != 0;
    case SqlType::DateTime:
        return fromEpochSeconds(stored.toLongLong());
    }
    return stored;
}

qint64 toEpochSeconds(const QDateTime &t)
{
    // Integer division drops the milliseconds: 1999 ms is stored as 1 and reads back as 1000 ms. A
    // record with a fraction in its time therefore differs from its stored copy.
    return t.toMSecsSinceEpoch() / 1000;
}

QDateTime fromEpochSeconds(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime);
}

// Builds two lists that run in step: insertSql writes one ? per name and execBound binds the
// values by position, so both must grow together. Absent cells are skipped, which leaves the
// column to its default or its old value, while a Null cell stays in and is written as NULL.
PresentCells presentCells(const TableInfo &table, const QList<Cell> &cells)
{
    PresentCells out;
    for (qsizetype i = 0; i < table.columns.size() && i < cells.size(); ++i) {
        if (cells[i].state == Cell::State::Absent)
            continue;
        out.columns << table.columns[i].name;
        out.values << toStorage(table.columns[i].type, cells[i].value);
    }
    return out;
}

QList<std::pair<QString, QVariant>> presentColumns(const TableInfo &table, const QList<Cell> &cells)
{
    const PresentCells present = presentCells(table, cells);
    QList<std::pair<QString, QVariant>> out;
    for (qsizetype i = 0; i < present.columns.size(); ++i)
        out.append({present.columns[i], present.values[i]});
    return out;
}

} // namespace tandivo::db
