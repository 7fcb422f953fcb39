#pragma once

// The generic half of the typed layer. Each table is declared by a small
// struct `Decl` with `info()` (its TableInfo), `Row` (the row record, with
// values()/fromValues()) and `Companion` (the row builder, with cells()).

#include "data/local/table_info.h"

#include <QSqlRecord>

namespace tandivo::db {

// The table descriptor's operations.
template <typename Decl> struct TableOps
{
    static QString createStatement() { return Decl::info().createStatement(); }

    // A result row (keyed by column name, optionally "alias.column") as a record.
    static auto map(const QSqlRecord &row, const QString &alias = QString())
    {
        return Decl::Row::fromValues(Decl::info().valuesOf(row, alias));
    }

    template <typename Companion> static void validateIntegrity(const Companion &builder, bool isInsert)
    {
        Decl::info().validateIntegrity(builder.cells(), isInsert);
    }
};

// What every row builder offers, given its cells() in column order.
template <typename Decl, typename Self> struct CompanionOps
{
    // The present values only: SQL column name to the value as bound.
    QList<std::pair<QString, QVariant>> toColumns() const
    {
        return presentColumns(Decl::info(), self().cells());
    }
    QString toString() const { return Decl::info().companionText(self().cells()); }

private:
    const Self &self() const { return static_cast<const Self &>(*this); }
};

} // namespace tandivo::db
