#pragma once

// The 100,000 benchmark products as rows of `cached_products`, in memory and
// in a database file of their own.

#include "data/local/app_database.h"
#include "data/local/reference_store.h"
#include "product_texts.h"
#include "task_wait.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace tandivo::bench {

// Ids follow the texts' own ("prd_100000" ...).
inline const QList<db::CachedProduct> &productRows()
{
    static const QList<db::CachedProduct> rows = [] {
        QList<db::CachedProduct> out;
        out.reserve(productCount);
        const std::vector<std::string> &texts = productTexts();
        for (int i = 0; i < productCount; ++i)
            out.push_back(
                {QStringLiteral("prd_%1").arg(100000 + i), QString::fromStdString(texts[size_t(i)])});
        return out;
    }();
    return rows;
}

// The same rows with their texts as UTF-8 bytes, as the load reads them.
struct Utf8Row
{
    QString id;
    QByteArray json;
};
inline const QList<Utf8Row> &productRowsUtf8()
{
    static const QList<Utf8Row> rows = [] {
        QList<Utf8Row> out;
        out.reserve(productCount);
        for (const db::CachedProduct &row : productRows())
            out.push_back({row.id, row.json.toUtf8()});
        return out;
    }();
    return rows;
}

// A database whose cached_products holds productRows(); filled once.
inline db::AppDatabase &catalogueDatabase()
{
    struct Store
    {
        QTemporaryDir dir;
        db::AppDatabase database{db::openConnectionAt(dir.filePath(QStringLiteral("catalogue.sqlite")))};
    };
    static Store *store = [] {
        auto *s = new Store; // lives to the end of the process
        db::ReferenceData data;
        data.products.reserve(productRows().size());
        for (const db::CachedProduct &row : productRows())
            data.products.push_back(db::CachedProductsCompanion::insert(row.id, row.json));
        test::wait(db::ReferenceStore(s->database).replaceAll(std::move(data)), std::chrono::minutes(5));
        return s;
    }();
    return store->database;
}

} // namespace tandivo::bench
