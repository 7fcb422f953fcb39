#pragma once

// How the sign-up and reset forms word a failed request.

#include <QCoro/QCoroTask>

#include <QString>

#include <exception>
#include <optional>

namespace tandivo {

// A refusal of the service as its friendly message; anything else as
// `prefix` followed by the error's text ("No connection to the server."
// for a request without answer).
QString failureText(std::exception_ptr error, const QString &prefix);

// The status of a refusal; none for any other failure.
std::optional<int> refusalStatus(std::exception_ptr error);

// A request whose failure the form shows instead of passing on: its result,
// or the failure.
template <typename T> struct Attempt
{
    std::optional<T> result;
    std::exception_ptr failure;
};

template <typename T> QCoro::Task<Attempt<T>> attempt(QCoro::Task<T> task)
{
    Attempt<T> a;
    try {
        a.result = co_await std::move(task);
    } catch (...) {
        a.failure = std::current_exception();
    }
    co_return a;
}

// The failure of a request without result; false when it succeeded.
struct Failure
{
    std::exception_ptr error;
    explicit operator bool() const { return bool(error); }
};

QCoro::Task<Failure> attempt(QCoro::Task<> task);

} // namespace tandivo
