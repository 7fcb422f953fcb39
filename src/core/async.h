#pragma once

// Starting work without waiting for it. An exception that escapes a detached
// task is handed to the process-wide asynchronous-error handler (the error
// reporter installs one) instead of vanishing.

#include <QCoro/QCoroTask>

#include <QString>

#include <exception>
#include <functional>

namespace tandivo {

using AsyncErrorHandler = std::function<void(const QString &message)>;

// Installs the handler of errors that escape detached tasks; returns the old one.
AsyncErrorHandler setAsyncErrorHandler(AsyncErrorHandler handler);

// The text of an exception: what() of a std::exception, else a generic text.
QString describeException(std::exception_ptr e);

// Passes an escaped error to the handler (and to the debug log).
void reportUncaughtError(std::exception_ptr e);

namespace detail {
template <typename T> QCoro::Task<> runDetached(QCoro::Task<T> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        reportUncaughtError(std::current_exception());
    }
}
} // namespace detail

// Runs the task to its end without anyone waiting for it.
template <typename T> void startDetached(QCoro::Task<T> &&task)
{
    detail::runDetached(std::move(task));
}

} // namespace tandivo
