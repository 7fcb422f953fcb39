#pragma once

// AppDatabase: the local SQLite database of this computer ("kovani.sqlite"
// in the user's application-documents folder, schema version 4).
//
// Usage:
//     db::AppDatabase database(db::openConnection());   // nothing opens yet
//     co_await database.insertOutboxItem(db::OutboxItemsCompanion::insert(uuid, entity, json));
//     const QList<db::OutboxItem> rows = co_await database.pendingOutboxItems();
//
// Every operation is one statement (replaceReferenceData: one transaction)
// that runs on the connection's worker thread, in the order issued; the
// caller co_awaits it and never blocks on SQLite. The first operation opens
// the file and creates or upgrades the schema. Failures reach the caller as
// exceptions of the awaited task: DatabaseError for SQLite and opening
// errors, IntegrityError (a DatabaseError) for a row builder that fails its
// check before any SQL runs. A failed opening is tried again by the next
// operation.
//
// Date-times are stored in whole Unix seconds and read back in local time,
// so the sub-second part is lost. Rows are the records of cached_tables.h,
// outbox_items.h, held_orders.h and cached_responses.h; builders (the
// "Companion" types) say which columns to write, and their insert() gives
// the insert form that leaves defaulted columns to their defaults.
//
// One AppDatabase per file; it must outlive every operation it started.

#include "data/local/cached_responses.h"
#include "data/local/cached_tables.h"
#include "data/local/connection/database_connection.h"
#include "data/local/held_orders.h"
#include "data/local/outbox_items.h"
#include "data/local/schema.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace tandivo::db {

// Outbox rows by state: pending (not synced, attempts below 5) and parked
// (not synced, refused 5 times: never sent again, kept in view).
struct OutboxCounts
{
    qint64 pending = 0;
    qint64 parked = 0;
    bool operator==(const OutboxCounts &) const = default;
};

// The service's verdict on one outbox row: accepted (synced), or refused
// with the row's new attempts and refusal text.
struct OutboxVerdict
{
    QString clientUuid;
    bool accepted = false;
    qint64 attempts = 0;
    std::optional<QString> lastError;
};

// The new contents of the three reference tables, written by the pull.
struct ReferenceData
{
    QList<CachedProductsCompanion> products;
    QList<CachedCustomersCompanion> customers;
    QList<CachedStockCompanion> stock;
};

class AppDatabase
{
public:
    static constexpr int schemaVersion = db::schemaVersion;
    // Outbox rows with this many refusals are no longer pending.
    static constexpr int maxOutboxAttempts = 5;

    explicit AppDatabase(std::unique_ptr<DatabaseConnection> connection);
    ~AppDatabase();
    AppDatabase(const AppDatabase &) = delete;
    AppDatabase &operator=(const AppDatabase &) = delete;

    // --- cached_products, cached_customers, cached_stock ---

    // Every cached product, in the table's own order (none asked for).
    QCoro::Task<QList<CachedProduct>> allCachedProducts();
    // Inserts the product, or updates the given columns of the row with its id.
    QCoro::Task<> upsertCachedProduct(CachedProductsCompanion row);
    // Every cached customer, in the table's own order.
    QCoro::Task<QList<CachedCustomer>> allCachedCustomers();
    // In one transaction, for products, customers and stock in this order:
    // delete all rows, then insert the new ones (plain inserts). Every row is
    // checked before the transaction starts; a duplicate id fails the whole
    // transaction and the tables keep their earlier rows.
    QCoro::Task<> replaceReferenceData(ReferenceData data);

    // --- outbox_items ---

    // Inserts one row (use OutboxItemsCompanion::insert); an existing
    // client UUID fails with DatabaseError.
    QCoro::Task<> insertOutboxItem(OutboxItemsCompanion row);
    // Pending rows (not synced, attempts below 5), oldest created_at first.
    QCoro::Task<QList<OutboxItem>> pendingOutboxItems();
    // The number of pending rows.
    QCoro::Task<qint64> countPendingOutboxItems();
    // Sets synced on the row of that UUID; returns the rows changed (0 or 1).
    QCoro::Task<int> markOutboxItemSynced(QString clientUuid);
    // Sets attempts and last_error on the row of that UUID; returns the rows changed.
    QCoro::Task<int> setOutboxItemAttempts(QString clientUuid, qint64 attempts,
                                           std::optional<QString> lastError);
    // Deletes synced rows created before `cutoff`; returns how many.
    QCoro::Task<int> deleteSyncedOutboxItemsBefore(QDateTime cutoff);
    // Pending and parked rows counted by one query.
    QCoro::Task<OutboxCounts> countOutboxItems();
    // Parked rows (not synced, attempts 5 or more), oldest created_at first.
    QCoro::Task<QList<OutboxItem>> parkedOutboxItems();
    // Applies the verdicts of one upload reply in their order, in one
    // transaction: an accepted row gets synced = 1, a refused one its
    // attempts and last_error. Verdicts naming no row change nothing.
    QCoro::Task<> applyOutboxVerdicts(QList<OutboxVerdict> verdicts);

    // --- held_orders ---

    // Inserts the held order, or updates the given columns of the row with its ref.
    QCoro::Task<> upsertHeldOrder(HeldOrdersCompanion row);
    // Every held order, earliest `at` first.
    QCoro::Task<QList<HeldOrder>> heldOrdersByTime();
    // Deletes the row with that ref; returns how many (0 or 1).
    QCoro::Task<int> deleteHeldOrder(QString ref);

    // --- cached_responses ---

    // Inserts the entry, or updates the given columns of the row with its key.
    QCoro::Task<> upsertCachedResponse(CachedResponsesCompanion row);
    // The entry with that key, or none.
    QCoro::Task<std::optional<CachedResponse>> cachedResponse(QString key);
    QCoro::Task<qint64> countCachedResponses();
    // The keys of at most `limit` entries, oldest fetched_at first (keys
    // only: bodies can be large).
    QCoro::Task<QStringList> oldestCachedResponseKeys(int limit);
    // Deletes the entries whose key is in `keys`; returns how many.
    QCoro::Task<int> deleteCachedResponses(QStringList keys);

    // --- tests and diagnostics ---

    // Called on the issuing thread before each operation above, with the
    // operation's number (1, 2, ... counted from when the hook was set) and
    // its name ("outbox_items.insert"). An exception it throws fails that
    // operation before it reaches the worker, so nothing is written.
    using FaultHook = std::function<void(int number, const QString &operation)>;
    void setFaultHook(FaultHook hook);
    // Shorthand: the `n`-th operation from now fails with DatabaseError
    // "Injected fault"; the others run.
    void failOperation(int n);

    // Runs `job` on the worker with the open connection (opening it first).
    // Not counted by the fault hook. For tests that read or edit rows
    // directly; application code uses the operations above.
    template <typename T> QCoro::Task<T> withConnection(std::function<T(QSqlDatabase &)> job)
    {
        co_return co_await m_connection->run<T>(std::move(job));
    }

private:
    template <typename T> QCoro::Task<T> operation(QString name, std::function<T(QSqlDatabase &)> job);

    std::unique_ptr<DatabaseConnection> m_connection;
    FaultHook m_faultHook;
    int m_operationCount = 0;
};

} // namespace tandivo::db
