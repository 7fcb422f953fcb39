#pragma once

// Blocking wait for a QCoro task in tests. Unlike QCoro::waitFor it rethrows
// the task's exception and gives up after a time-out. Never call QtTest's
// macros inside a coroutine: return a value and assert here.

#include <QCoro/QCoroTask>

#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tandivo::test {

struct TaskTimeout : std::runtime_error
{
    TaskTimeout() : std::runtime_error("task did not finish in time") {}
};

namespace detail {

template <typename T> struct WaitState
{
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    std::exception_ptr error;
    bool done = false;
    QEventLoop *loop = nullptr;
};

template <typename T> QCoro::Task<> drive(QCoro::Task<T> task, std::shared_ptr<WaitState<T>> state)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            state->result = true;
        } else {
            state->result.emplace(co_await std::move(task));
        }
    } catch (...) {
        state->error = std::current_exception();
    }
    state->done = true;
    if (state->loop)
        state->loop->quit();
}

} // namespace detail

template <typename T>
T wait(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(30))
{
    auto state = std::make_shared<detail::WaitState<T>>();
    detail::drive<T>(std::move(task), state);
    if (!state->done) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        state->loop = &loop;
        timer.start(timeout);
        loop.exec();
        state->loop = nullptr;
    }
    if (!state->done)
        throw TaskTimeout();
    if (state->error)
        std::rethrow_exception(state->error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*state->result);
}

// Runs the task and returns the exception it failed with (nullptr when it succeeded).
template <typename T>
std::exception_ptr failureOf(QCoro::Task<T> task,
                             std::chrono::milliseconds timeout = std::chrono::seconds(30))
{
    try {
        wait<T>(std::move(task), timeout);
    } catch (const TaskTimeout &) {
        throw;
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// Spins the event loop for `ms` milliseconds.
inline void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace tandivo::test
