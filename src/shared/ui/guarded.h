#pragma once

// Awaiting a task from a widget: the lifetime check and the failure report
// built in. The result is there only when the task succeeded and the widget
// still exists, so the widget may be used at once:
//
//     QCoro::Task<> CustomerScreen::load()
//     {
//         std::optional<Customer> c = co_await ui::guarded(this, m_customers.get(m_id));
//         if (!c)
//             co_return;          // gone, or failed and already reported
//         show(*c);
//     }
//
// A failure is reported once, as ui::userMessage words it: by default in the
// red snack bar (showErrorSnackBar); elsewhere when asked:
//
//     co_await ui::guarded(this, session.login(email, password),
//                          ui::OnFailure::line(m_error, tr("Login failed: ")));
//     co_await ui::guarded(this, sendCode(), ui::OnFailure::line(m_error, tr("Could not send code: "),
//                                                                ui::Prefix::exceptRefusals));
//     auto onFailure = ui::OnFailure::handle([this](const ui::Failure &f) { ... });
//     co_await ui::guarded(this, save(), std::move(onFailure));
//
// Several reads of one load, all under way before the first wait, go through
// allOf: their values in the order given, or the first failure in that order
// once every one has ended, reported once:
//
//     auto reads = ui::allOf(hotel.frontDesk(), hotel.rooms());
//     auto got = co_await ui::guarded(this, std::move(reads));
//     if (!got)
//         co_return;
//     auto &[desk, rooms] = *got;
//
// A task without result stands as std::monostate in the tuple.
//
// Nothing is reported when the widget went away meanwhile. Write a lambda
// in a local before the co_await, never inside its expression: g++ 12
// destroys the captures of such a lambda twice.

#include "shared/ui/user_message.h"

#include "core/outcome.h"

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

class QLabel;

namespace tandivo::ui {

// Where a failure's text goes.
class OnFailure
{
public:
    // The red snack bar in the widget's window, after `prefix`.
    static OnFailure snackBar(QString prefix = QString(), Prefix when = Prefix::always);
    // A red line on the form: `label` shows the text (plain) and is shown.
    static OnFailure line(QLabel *label, QString prefix = QString(), Prefix when = Prefix::always);
    // The handler gets the whole failure (field errors, offline, status).
    static OnFailure handle(std::function<void(const Failure &)> handler);
    // Nothing is shown; the caller deals with the empty result.
    static OnFailure silent();

    void report(QWidget *context, const Failure &failure) const;

private:
    OnFailure() = default;
    std::function<void(QWidget *, const Failure &)> m_report;
};

template <typename T>
requires(!std::is_void_v<T>) QCoro::Task<std::optional<T>> guarded(
    QWidget *widget, QCoro::Task<T> task, OnFailure onFailure = OnFailure::snackBar())
{
    QPointer<QWidget> self(widget);
    std::exception_ptr error;
    try {
        T value = co_await std::move(task);
        if (!self)
            co_return std::nullopt;
        co_return std::optional<T>(std::move(value));
    } catch (...) {
        error = std::current_exception();
    }
    if (self)
        onFailure.report(self, failureFrom(error));
    co_return std::nullopt;
}

// For a task without result: true when it succeeded and the widget still exists.
QCoro::Task<bool> guarded(QWidget *widget, QCoro::Task<> task, OnFailure onFailure = OnFailure::snackBar());

// What a task of allOf gives: its value, or std::monostate for a task without result.
template <typename T> using ReadOf = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

namespace detail {
template <typename T> ReadOf<T> readOf(Outcome<T> &&outcome)
{
    if constexpr (std::is_void_v<T>)
        return std::monostate{};
    else
        return std::move(*outcome.value);
}
} // namespace detail

template <typename T, typename... Rest>
QCoro::Task<std::tuple<ReadOf<T>, ReadOf<Rest>...>> allOf(QCoro::Task<T> first, QCoro::Task<Rest>... rest)
{
    Outcome<T> got = co_await outcomeOf(std::move(first));
    if constexpr (sizeof...(Rest) == 0) {
        if (got.error)
            std::rethrow_exception(got.error);
        co_return std::tuple<ReadOf<T>>(detail::readOf(std::move(got)));
    } else {
        QCoro::Task<std::tuple<ReadOf<Rest>...>> others = allOf(std::move(rest)...);
        Outcome<std::tuple<ReadOf<Rest>...>> gotOthers = co_await outcomeOf(std::move(others));
        if (const std::exception_ptr failure = firstFailure(got, gotOthers))
            std::rethrow_exception(failure);
        co_return std::tuple_cat(std::tuple<ReadOf<T>>(detail::readOf(std::move(got))),
                                 std::move(*gotOthers.value));
    }
}

} // namespace tandivo::ui
