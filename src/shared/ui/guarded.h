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
// Nothing is reported when the widget went away meanwhile. Write a lambda
// in a local before the co_await, never inside its expression: g++ 12
// destroys the captures of such a lambda twice.

#include "shared/ui/user_message.h"

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <type_traits>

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

} // namespace tandivo::ui
