#pragma once

// ResponseCache: saved bodies of successful reads of the service, in the
// `cached_responses` table, so that a screen opened while the service cannot
// be reached still shows what it showed last time. The REST client owns the
// rules of use (what is saved, when an entry is served, how keys are made);
// the cache stores, finds and trims.
//
// Every `trimEvery`-th save of this run also trims the table to the newest
// `maxEntries` entries, so between trims it holds up to 50 more.

#include "core/clock.h"
#include "data/local/app_database.h"
#include "data/local/cached_response_store.h"

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QString>

#include <optional>

namespace tandivo::db {

class ResponseCache
{
public:
    static constexpr int defaultMaxEntries = 400;
    static constexpr int trimEvery = 50;

    // One saved answer.
    struct Entry
    {
        QDateTime at; // when it was saved (whole seconds)
        QString body;
    };

    // `database` and `clock` must outlive the cache.
    explicit ResponseCache(AppDatabase &database, int maxEntries = defaultMaxEntries,
                           const Clock &clock = Clock::system());

    int maxEntries() const { return m_maxEntries; }

    // Stores `body` under `key` with the current time, replacing an entry of
    // that key; every 50th save also waits for a trim.
    QCoro::Task<> save(QString key, QString body);
    // The entry for `key`, or none.
    QCoro::Task<std::optional<Entry>> read(QString key);
    // Trims the table to the newest maxEntries entries (rows saved in the
    // same second are taken in any order).
    QCoro::Task<> prune();

private:
    CachedResponseStore m_store;
    int m_maxEntries;
    const Clock &m_clock;
    int m_writeCounter = 0; // saves since the last trim; changed on the interface thread
};

} // namespace tandivo::db
