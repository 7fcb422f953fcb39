#pragma once

// CachedResponseStore: the `cached_responses` table that ResponseCache keeps.

#include "data/local/app_database.h"
#include "data/local/cached_responses.h"

#include <QCoro/QCoroTask>

#include <QStringList>

#include <optional>

namespace tandivo::db {

class CachedResponseStore
{
public:
    // The database must outlive the store.
    explicit CachedResponseStore(AppDatabase &database) : m_db(database) {}

    // Inserts the entry, or updates the given columns of the row with its key.
    QCoro::Task<> upsert(CachedResponsesCompanion row);
    // The entry with that key, or none.
    QCoro::Task<std::optional<CachedResponse>> byKey(QString key);
    QCoro::Task<qint64> count();
    // The keys of at most `limit` entries, oldest fetched_at first (keys
    // only: bodies can be large).
    QCoro::Task<QStringList> oldestKeys(int limit);
    // Deletes the entries whose key is in `keys`; returns how many.
    QCoro::Task<int> remove(QStringList keys);

private:
    AppDatabase &m_db;
};

} // namespace tandivo::db
