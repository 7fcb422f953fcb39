#pragma once

// The one lock around the store: every handler reaches the state through
// transaction(), which runs its function inside one SQLite transaction.

#include "standin_store.h"

#include <mutex>
#include <type_traits>

namespace tandivo::standin {

class SharedStore
{
public:
    explicit SharedStore(const std::string &file) : m_file(file), m_store(file) {}

    // The database file, for readers on connections of their own (StoreReader).
    const std::string &file() const { return m_file; }

    template <typename F> auto transaction(F &&f) -> std::invoke_result_t<F, StandinStore &>
    {
        std::lock_guard lock(m_mutex);
        m_store.begin();
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<F, StandinStore &>>) {
                f(m_store);
                m_store.commit();
            } else {
                auto result = f(m_store);
                m_store.commit();
                return result;
            }
        } catch (...) {
            m_store.rollback();
            throw;
        }
    }

private:
    std::string m_file;
    std::mutex m_mutex;
    StandinStore m_store;
};

} // namespace tandivo::standin
