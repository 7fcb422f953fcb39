#pragma once

// The one lock around the store: every handler reaches the state through
// transaction(), which runs its function inside one SQLite transaction.
// A watch (the kept reading, kept_reading.h) is told of each transaction
// before it commits, inside it, and after it committed or rolled back.

#include "standin_store.h"

#include <mutex>
#include <type_traits>

namespace tandivo::standin {

class WriteWatch
{
public:
    virtual ~WriteWatch() = default;
    // Inside the transaction, after its writes: may read and write the store; throwing rolls it back.
    virtual void beforeCommit(StandinStore &store) = 0;
    virtual void afterCommit() = 0;
    virtual void afterRollback() = 0;
};

class SharedStore
{
public:
    explicit SharedStore(const std::string &file) : m_file(file), m_store(file) {}

    // The database file, for readers on connections of their own (StoreReader).
    const std::string &file() const { return m_file; }

    // Told of every transaction from now on; null for none.
    void watch(WriteWatch *watch)
    {
        std::lock_guard lock(m_mutex);
        m_watch = watch;
    }

    template <typename F> auto transaction(F &&f) -> std::invoke_result_t<F, StandinStore &>
    {
        std::lock_guard lock(m_mutex);
        m_store.begin();
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<F, StandinStore &>>) {
                f(m_store);
                commit();
            } else {
                auto result = f(m_store);
                commit();
                return result;
            }
        } catch (...) {
            m_store.rollback();
            if (m_watch)
                m_watch->afterRollback();
            throw;
        }
    }

private:
    void commit()
    {
        if (m_watch)
            m_watch->beforeCommit(m_store);
        m_store.commit();
        if (m_watch)
            m_watch->afterCommit();
    }

    std::string m_file;
    std::mutex m_mutex;
    StandinStore m_store;
    WriteWatch *m_watch = nullptr;
};

} // namespace tandivo::standin
