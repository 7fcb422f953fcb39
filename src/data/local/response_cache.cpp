/*
 * Saves text bodies by key, stamped with the clock's time, and reads them back. save counts its
 * writes in memory and calls prune on every 50th. prune compares the row count with the limit and
 * removes the oldest surplus.
 */
#include "data/local/response_cache.h"

namespace tandivo::db {

ResponseCache::ResponseCache(AppDatabase &database, int maxEntries, const Clock &clock)
    : m_store(database), m_maxEntries(maxEntries), m_clock(clock)
{}

QCoro::Task<> ResponseCache::save(QString key, QString body)
{
    co_await m_store.upsert(CachedResponsesCompanion::insert(std::move(key), std::move(body), m_clock.now()));
    if (++m_writeCounter >= trimEvery) {
        // Reset before the await, so saves made while prune is suspended count towards the next
        // trim.
        m_writeCounter = 0;
        co_await prune();
    }
}

QCoro::Task<std::optional<ResponseCache::Entry>> ResponseCache::read(QString key)
{
    const std::optional<CachedResponse> row = co_await m_store.byKey(std::move(key));
    if (!row)
        co_return std::nullopt;
    co_return Entry{row->fetchedAt, row->body};
}

QCoro::Task<> ResponseCache::prune()
{
    const qint64 count = co_await m_store.count();
    if (count <= m_maxEntries)
        co_return;
    // With 430 rows and a limit of 400, the 30 oldest keys go.
    QStringList keys = co_await m_store.oldestKeys(int(count - m_maxEntries));
    co_await m_store.remove(std::move(keys));
}

} // namespace tandivo::db
