#pragma once

// A read's value or how it failed: the reads of one load all run to their
// end and are awaited together, and the first failure is the load's.

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>

namespace tandivo::manufacturing {

template <typename T> struct Outcome
{
    std::optional<T> value;
    std::exception_ptr error;
};

template <typename T> QCoro::Task<Outcome<T>> outcomeOf(QCoro::Task<T> task)
{
    Outcome<T> out;
    try {
        out.value = co_await std::move(task);
    } catch (...) {
        out.error = std::current_exception();
    }
    co_return out;
}

} // namespace tandivo::manufacturing
