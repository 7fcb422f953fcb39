/*
 * Turns the end of an awaited task into a bool and, on an exception, a report. The factories each
 * store a callback in m_report, and guarded runs it through report only if the widget outlived the
 * wait.
 */
#include "shared/ui/guarded.h"

#include "shared/empty_state.h"
#include "shared/ui/labels.h"

#include <QLabel>

namespace tandivo::ui {

OnFailure OnFailure::snackBar(QString prefix, Prefix when)
{
    OnFailure o;
    o.m_report = [prefix, when](QWidget *context, const Failure &f) {
        showErrorSnackBar(context, prefixed(f, prefix, when));
    };
    return o;
}

OnFailure OnFailure::line(QLabel *label, QString prefix, Prefix when)
{
    OnFailure o;
    // The label may be deleted before the failure comes, so it is held weakly and the report is
    // then dropped.
    o.m_report = [label = QPointer<QLabel>(label), prefix, when](QWidget *, const Failure &f) {
        if (label)
            showText(label, prefixed(f, prefix, when));
    };
    return o;
}

OnFailure OnFailure::handle(std::function<void(const Failure &)> handler)
{
    OnFailure o;
    o.m_report = [handler = std::move(handler)](QWidget *, const Failure &f) { handler(f); };
    return o;
}

OnFailure OnFailure::silent()
{
    OnFailure o;
    o.m_report = [](QWidget *, const Failure &) {};
    return o;
}

void OnFailure::report(QWidget *context, const Failure &failure) const
{
    if (m_report)
        m_report(context, failure);
}

QCoro::Task<bool> guarded(QWidget *widget, QCoro::Task<> task, OnFailure onFailure)
{
    QPointer<QWidget> self(widget);
    std::exception_ptr error;
    try {
        co_await std::move(task);
        // False also when the task succeeded but the widget was destroyed during the wait.
        co_return bool(self);
    } catch (...) {
        error = std::current_exception();
    }
    if (self)
        onFailure.report(self, failureFrom(error));
    co_return false;
}

} // namespace tandivo::ui
