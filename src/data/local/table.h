#pragma once

// The typed layer of one table, derived from its column list. A table is a
// small struct that states, once and in column order, each column's SQL
// description with the row record's member and the row builder's member it
// maps to:
//
//     struct HeldOrders : Table<HeldOrders>
//     {
//         using Row = HeldOrder;
//         using Builder = HeldOrdersCompanion;
//         static constexpr TableNames names{"held_orders", "HeldOrders", "HeldOrder", "ref"};
//         static auto columns()
//         {
//             return std::tuple{column({QStringLiteral("ref"), QStringLiteral("ref"), SqlType::Text},
//                                      &HeldOrder::ref, &HeldOrdersCompanion::ref), ...};
//         }
//     };
//
// The descriptor (TableInfo), the creation statement, a record's values, the
// record of a result row and a builder's cells all follow from that list.

#include "data/local/table_info.h"

#include <QSqlRecord>

#include <optional>
#include <tuple>
#include <utility>

namespace tandivo::db {

// The names of a table: SQL name, declaration, row record and key column.
struct TableNames
{
    const char *sql;
    const char *declaration;
    const char *row;
    const char *key;
};

// One column: its SQL description, the record's member (the value, or an
// optional value for a NULL column) and the builder's member.
template <typename Row, typename Builder, typename Member, typename Value> struct Column
{
    ColumnInfo info;
    Member Row::*inRow;
    ColumnValue<Value> Builder::*inBuilder;
};

template <typename Row, typename Builder, typename Member, typename Value>
Column<Row, Builder, Member, Value> column(ColumnInfo info, Member Row::*inRow,
                                           ColumnValue<Value> Builder::*inBuilder)
{
    return {std::move(info), inRow, inBuilder};
}

namespace detail {

template <typename T> QVariant naturalOf(const T &value)
{
    return QVariant::fromValue(value);
}
template <typename T> QVariant naturalOf(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}
template <typename T> void assignNatural(T &out, const QVariant &value)
{
    out = value.value<T>();
}
template <typename T> void assignNatural(std::optional<T> &out, const QVariant &value)
{
    if (value.isNull())
        out.reset();
    else
        out = value.value<T>();
}

} // namespace detail

template <typename Decl> struct Table
{
    // The table's descriptor, built once from its names and columns.
    static const TableInfo &info()
    {
        static const TableInfo table = [] {
            TableInfo t{QString::fromLatin1(Decl::names.sql),
                        QString::fromLatin1(Decl::names.declaration),
                        QString::fromLatin1(Decl::names.row),
                        {},
                        QString::fromLatin1(Decl::names.key)};
            std::apply([&](const auto &...c) { (t.columns.push_back(c.info), ...); }, columnList());
            return t;
        }();
        return table;
    }

    static QString createStatement() { return info().createStatement(); }

    // A record's values in column order, in their natural form.
    template <typename Row> static QVariantList values(const Row &row)
    {
        QVariantList out;
        std::apply([&](const auto &...c) { (out.push_back(detail::naturalOf(row.*(c.inRow))), ...); },
                   columnList());
        return out;
    }

    // The record of values in column order.
    static auto fromValues(const QVariantList &values)
    {
        typename Decl::Row row{};
        qsizetype i = 0;
        std::apply([&](const auto &...c) { (detail::assignNatural(row.*(c.inRow), values.value(i++)), ...); },
                   columnList());
        return row;
    }

    // A result row (keyed by column name, optionally "alias.column") as a record.
    static auto map(const QSqlRecord &row, const QString &alias = QString())
    {
        return fromValues(info().valuesOf(row, alias));
    }

    // A builder's values, one cell per column in column order.
    template <typename Builder> static QList<Cell> cells(const Builder &builder)
    {
        QList<Cell> out;
        std::apply([&](const auto &...c) { (out.push_back((builder.*(c.inBuilder)).cell()), ...); },
                   columnList());
        return out;
    }

    template <typename Builder> static void validateIntegrity(const Builder &builder, bool isInsert)
    {
        info().validateIntegrity(cells(builder), isInsert);
    }

    // Diagnostics: "Name(field: value, ...)" and the JSON object of a record.
    template <typename Row> static QString text(const Row &row) { return info().recordText(values(row)); }
    template <typename Row> static boost::json::object json(const Row &row)
    {
        return info().recordJson(values(row));
    }

private:
    static const auto &columnList()
    {
        static const auto list = Decl::columns();
        return list;
    }
};

// What every row builder offers, derived from its table's columns.
template <typename Decl, typename Self> struct CompanionOps
{
    QList<Cell> cells() const { return Decl::cells(self()); }
    // The present values only: SQL column name to the value as bound.
    QList<std::pair<QString, QVariant>> toColumns() const { return presentColumns(Decl::info(), cells()); }
    QString toString() const { return Decl::info().companionText(cells()); }

private:
    const Self &self() const { return static_cast<const Self &>(*this); }
};

} // namespace tandivo::db
