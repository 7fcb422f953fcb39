#include "services/catalog/catalog_provider.h"

#include "core/json_writer.h"
#include "data/local/db_error.h"
#include "services/catalog/catalog_rows.h"
#include "services/catalog/changed_rows.h"
#include "services/catalog/shared_item_texts.h"

#include "core/async.h"
#include "core/heap_reuse.h"
#include "core/off_thread.h"

#include <QCoro/QCoroSignal>

#include <QDebug>
#include <QPointer>

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

namespace tandivo::catalog {

namespace {

struct LoadedCatalogue
{
    CodeIndex index;
    QList<Customer> customers;
    StockLevels stock;
    QStringList unreadable;
};

QString rowText(const boost::json::object &o)
{
    return json::toJsonText(o);
}

} // namespace

CatalogProvider::CatalogProvider(db::AppDatabase &database, QObject *parent)
    : QObject(parent), m_store(database)
{}

QCoro::Task<> CatalogProvider::load()
{
    QPointer<CatalogProvider> self(this);
    const quint64 number = ++m_loadNumber;
    m_loading = true;
    Q_EMIT changed();
    std::exception_ptr failure;
    try {
        // A product saved while the tables were read, or while the records
        // were built, is newer than the rows: read again. Each read is queued
        // behind the writes issued before it, so the next one sees it; only a
        // stream of saves could outrun them.
        std::shared_ptr<LoadedCatalogue> loaded;
        for (int read = 1;; ++read) {
            const quint64 edits = m_productEdits;
            // The records are made on the database's worker as the rows are
            // read, so the rows' texts are never all held at once.
            auto productRows = std::make_shared<ProductRows>();
            std::function<void(qsizetype)> expect = [productRows](qsizetype rows) {
                productRows->reserve(rows);
            };
            std::function<void(const QString &, QByteArrayView)> each =
                [productRows](const QString &id, QByteArrayView json) { productRows->add(id, json); };
            co_await m_store.eachProduct(std::move(expect), std::move(each));
            if (!self)
                co_return;
            auto stockRows = std::make_shared<StockRows>(productRows);
            std::function<void(qsizetype)> expectStock = [stockRows](qsizetype rows) {
                stockRows->reserve(rows);
            };
            std::function<void(const QString &, QByteArrayView)> eachStock =
                [stockRows](const QString &id, QByteArrayView json) { stockRows->add(id, json); };
            QCoro::Task<> readingStock =
                m_store.eachRow(db::ReferenceTable::Stock, std::move(expectStock), std::move(eachStock));
            co_await std::move(readingStock);
            if (!self)
                co_return;
            QList<db::CachedCustomer> customerRows = co_await m_store.customers();
            if (!self)
                co_return;
            if (number != m_loadNumber)
                co_return; // overtaken: the newer load installs its rows and ends the loading
            // The index is built off the interface thread, then swapped in whole.
            auto build = [productRows = std::move(productRows), stockRows = std::move(stockRows),
                          customerRows = std::move(customerRows)]() mutable {
                auto out = std::make_shared<LoadedCatalogue>();
                ProductBlocks products = productRows->take();
                productRows.reset();
                RowRecords<Customer> customers = customersFromRows(std::exchange(customerRows, {}));
                RowRecords<StockItem> stock = stockRows->take();
                stockRows.reset();
                out->index = CodeIndex(std::move(products.blocks));
                out->customers = std::move(customers.records);
                const CodeIndex &index = out->index;
                shareItemTexts(stock.records, [&index](const QString &id) { return index.byId(id); });
                out->stock = StockLevels(std::move(stock.records));
                out->unreadable = std::move(products.skippedIds) + customers.skippedIds + stock.skippedIds;
                return out;
            };
            loaded = co_await runOffThread(std::move(build));
            if (!self)
                co_return;
            if (number != m_loadNumber)
                co_return;
            if (m_productEdits == edits)
                break;
            if (read == maxReads)
                throw db::DatabaseError(QStringLiteral("The catalogue kept changing while it was read."));
        }
        // The old catalogue is freed off the interface thread too, and the
        // heap it held handed back: kept for reuse, two loads' worth stayed
        // with the process for good.
        auto old = std::make_shared<LoadedCatalogue>();
        old->index = std::exchange(m_index, std::move(loaded->index));
        old->customers = std::exchange(m_customers, std::move(loaded->customers));
        old->stock = std::exchange(m_stock, std::move(loaded->stock));
        m_customersInRowOrder = true;
        m_unreadable = std::move(loaded->unreadable);
        m_loaded = true;
        m_behindTables = false;
        loaded.reset();
        if (!m_unreadable.isEmpty())
            qWarning().noquote() << QStringLiteral("catalogue: left out %1 unreadable cached rows: ")
                                            .arg(m_unreadable.size()) +
                                        m_unreadable.mid(0, 20).join(QStringLiteral(", "));
        // Listeners take the new lists before the old ones go.
        m_loading = false;
        Q_EMIT changed();
        // A local, not a lambda inside the co_await (g++ 12 destroys those captures twice).
        auto freeOld = [old = std::move(old)]() mutable {
            {
                // Merged as they go, as releaseOffThread frees: a hundred
                // thousand products' small blocks otherwise wait on the
                // worker's heap for the next large free there to merge them.
                const BulkFree merged;
                old.reset();
            }
            returnFreedHeapSoon();
        };
        co_await runOffThread(std::move(freeOld));
        if (!self)
            co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (number == m_loadNumber && m_loading) {
        m_loading = false;
        m_behindTables = m_behindTables || failure != nullptr;
        Q_EMIT changed();
    }
    if (failure)
        std::rethrow_exception(failure);
}

const Product *CatalogProvider::byScannedCode(QStringView code) const
{
    return m_index.productOf(code);
}

QCoro::Task<> CatalogProvider::upsertProduct(boost::json::object object)
{
    Product saved = Product::fromJson(object);
    const QString id = saved.id;
    m_index.upsert(std::move(saved));
    ++m_productEdits;

    QPointer<CatalogProvider> self(this);
    std::exception_ptr failure;
    try {
        co_await m_store.upsertProduct(db::CachedProductsCompanion::insert(id, json::toJsonText(object)));
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        Q_EMIT changed();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> CatalogProvider::ensureLoaded()
{
    QPointer<CatalogProvider> self(this);
    while (self && m_loading)
        co_await qCoro(this, &CatalogProvider::changed);
    if (self && !m_loaded)
        co_await load();
}

namespace {

QStringList idsOf(const QList<std::pair<QString, QString>> &rows)
{
    QStringList ids;
    ids.reserve(rows.size());
    for (const auto &row : rows)
        ids.push_back(row.first);
    return ids;
}

} // namespace

QCoro::Task<> CatalogProvider::followPull(db::StagedChanges changes)
{
    if (changes.unchanged())
        co_return;
    if (m_loading) {
        // It may have read a table before the pull wrote it: it reads them
        // again before it installs, still for the one who started it.
        ++m_productEdits;
        co_return;
    }
    if (!m_loaded)
        co_return; // the first load reads what the pull wrote
    if (m_behindTables) {
        co_await load();
        co_return;
    }
    const bool customersChanged = !changes.customers.rows.isEmpty();
    const bool inPlace = changes.products.unchanged() && !changes.customers.replaced && !changes.stock.replaced &&
                         m_unreadable.isEmpty() && (!customersChanged || m_customersInRowOrder);
    if (!inPlace) {
        co_await load();
        co_return;
    }
    QPointer<CatalogProvider> self(this);
    const quint64 number = m_loadNumber;
    // A save after the texts are read is newer than they are.
    const quint64 edits = m_productEdits;
    std::optional<ChangedInPlace> next;
    try {
        // The texts as the tables hold them now: the back office may have
        // written a row since the pull did (read after every write issued
        // before it).
        const qsizetype stockAsked = changes.stock.rows.size(), customersAsked = changes.customers.rows.size();
        if (stockAsked > 0) {
            QCoro::Task<QList<std::pair<QString, QString>>> reading =
                m_store.rowsWithIds(db::ReferenceTable::Stock, idsOf(changes.stock.rows));
            changes.stock.rows = co_await std::move(reading);
        }
        if (!self)
            co_return;
        if (customersAsked > 0) {
            QCoro::Task<QList<std::pair<QString, QString>>> reading =
                m_store.rowsWithIds(db::ReferenceTable::Customers, idsOf(changes.customers.rows));
            changes.customers.rows = co_await std::move(reading);
        }
        if (!self || number != m_loadNumber)
            co_return; // a load since read the tables the pull wrote
        if (changes.stock.rows.size() == stockAsked && changes.customers.rows.size() == customersAsked &&
            (!customersChanged || m_customersInRowOrder)) {
            auto replace = [stock = m_stock, customers = customersChanged ? m_customers : QList<Customer>{},
                            changes = std::move(changes)]() mutable {
                return replacedInPlace(std::move(stock), std::move(customers), changes);
            };
            next = co_await runOffThread(std::move(replace));
        }
    } catch (...) {
        // The tables hold what memory does not: the next landing reads them all.
        if (self && number == m_loadNumber)
            m_behindTables = true;
        throw;
    }
    if (!self || number != m_loadNumber)
        co_return;
    if (!next || edits != m_productEdits || (customersChanged && !m_customersInRowOrder)) {
        co_await load();
        co_return;
    }
    auto old = std::make_shared<LoadedCatalogue>();
    old->stock = std::exchange(m_stock, std::move(next->stock));
    if (customersChanged)
        old->customers = std::exchange(m_customers, std::move(next->customers));
    next.reset();
    // Another install or load begun before this one read what this replaced.
    ++m_productEdits;
    Q_EMIT changed();
    releaseOffThread(std::move(old));
}

QCoro::Task<> CatalogProvider::upsert(QList<boost::json::object> objects)
{
    // Every one read before anything changes.
    QList<Product> saved;
    saved.reserve(objects.size());
    for (const boost::json::object &o : std::as_const(objects))
        saved.push_back(Product::fromJson(o));
    QList<std::pair<QString, QString>> rows;
    rows.reserve(objects.size());
    for (qsizetype i = 0; i < saved.size(); ++i) {
        rows.push_back({saved.at(i).id, rowText(objects.at(i))});
        m_index.upsert(std::move(saved[i]));
    }
    objects.clear();
    ++m_productEdits;

    QCoro::Task<> storing = storeThenTell(db::ReferenceTable::Products, std::move(rows), {});
    co_await std::move(storing);
}

QCoro::Task<> CatalogProvider::storeThenTell(db::ReferenceTable table, QList<std::pair<QString, QString>> rows,
                                             QStringList deletes)
{
    QPointer<CatalogProvider> self(this);
    std::exception_ptr failure;
    try {
        QCoro::Task<> writing = m_store.writeRows(table, std::move(rows), std::move(deletes));
        co_await std::move(writing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        Q_EMIT changed();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> CatalogProvider::remove(QStringList ids)
{
    for (const QString &id : std::as_const(ids))
        m_index.remove(id);
    ++m_productEdits;

    QCoro::Task<> storing = storeThenTell(db::ReferenceTable::Products, {}, std::move(ids));
    co_await std::move(storing);
}

QCoro::Task<> CatalogProvider::upsertStock(QList<boost::json::object> objects)
{
    QList<StockItem> items;
    items.reserve(objects.size());
    for (const boost::json::object &o : std::as_const(objects))
        items.push_back(StockItem::fromJson(o));
    QList<std::pair<QString, QString>> rows;
    rows.reserve(objects.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        rows.push_back({items.at(i).id, rowText(objects.at(i))});
        m_stock.upsert(std::move(items[i]));
    }
    objects.clear();
    ++m_productEdits;

    QCoro::Task<> storing = storeThenTell(db::ReferenceTable::Stock, std::move(rows), {});
    co_await std::move(storing);
}

void CatalogProvider::addCustomer(Customer customer)
{
    QList<Customer> next;
    next.reserve(m_customers.size() + 1);
    for (const Customer &c : std::as_const(m_customers)) {
        if (c.id != customer.id)
            next.push_back(c);
    }
    next.push_back(std::move(customer));
    std::stable_sort(next.begin(), next.end(), [](const Customer &a, const Customer &b) {
        return a.name.toLower() < b.name.toLower();
    });
    m_customers = std::move(next);
    m_customersInRowOrder = false;
    Q_EMIT changed();
}

} // namespace tandivo::catalog
