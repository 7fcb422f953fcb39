#pragma once

// Reading and writing whole rows of a table on the worker, for the stores.

#include "data/local/db_error.h"
#include "data/local/sql_exec.h"
#include "data/local/table.h"

namespace tandivo::db {

// "SELECT * FROM <table>" followed by `tail` (a WHERE or ORDER BY clause).
template <typename Decl> QString selectAllSql(const QString &tail = QString())
{
    return QStringLiteral("SELECT * FROM ") + quotedName(Decl::info().name) + tail;
}

// Runs a select and maps every row to a record of Decl; a read that ends on
// an error throws rather than giving the rows read so far.
template <typename Decl>
QList<typename Decl::Row> selectRows(QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    const TableInfo &table = Decl::info();
    QSqlQuery q = prepareSql(db, sql);
    execBound(q, values);
    const QList<int> at = table.positionsIn(q.record());
    QList<typename Decl::Row> out;
    QVariantList row;
    row.resize(table.columns.size());
    while (nextRow(q)) {
        for (qsizetype i = 0; i < table.columns.size(); ++i)
            row[i] = table.readValue(i, q.value(at[i]));
        out.push_back(Decl::fromValues(row));
    }
    return out;
}

// The checked cells of every builder, so that nothing runs unless all pass.
template <typename Decl, typename Builder> QList<QList<Cell>> checkedRows(const QList<Builder> &rows)
{
    QList<QList<Cell>> out;
    out.reserve(rows.size());
    for (const Builder &r : rows) {
        out.push_back(Decl::cells(r));
        Decl::info().validateIntegrity(out.back(), true);
    }
    return out;
}

} // namespace tandivo::db
