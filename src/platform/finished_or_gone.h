#pragma once

// Waiting for a dialog or a bottom sheet to finish without waiting forever:
// the wait also ends when the widget is destroyed without finishing (its
// window closed under it, a sign-out replacing the page), where a plain
// wait on `finished` would never resume and its coroutine would leak.
//
//     auto *dialog = new QDialog(this);
//     QPointer guard(dialog);
//     auto ended = finishedOrGone(dialog);   // subscribe before opening
//     dialog->open();
//     std::optional<int> result = co_await std::move(ended); // none: destroyed
//
//     QCoro::Task<bool> settled = emittedOrGone(this, &Screen::loaded); // false: destroyed

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>

#include <QObject>

#include <optional>
#include <tuple>

namespace tandivo::platform {

// Turns the first of `finished` or `destroyed` into one signal of an object
// the waiting coroutine owns.
class WidgetEnd : public QObject
{
    Q_OBJECT
public:
    void end(bool finished, int result)
    {
        if (m_ended)
            return;
        m_ended = true;
        Q_EMIT ended(finished, result);
    }

Q_SIGNALS:
    void ended(bool finished, int result);

private:
    bool m_ended = false;
};

// The widget's result, or none when it was destroyed first. Tasks start at
// once, so the wait is subscribed when this returns: call it before open().
template <typename W> QCoro::Task<std::optional<int>> finishedOrGone(W *widget)
{
    WidgetEnd end;
    QObject::connect(widget, &W::finished, &end, [&end](int result) { end.end(true, result); });
    QObject::connect(widget, &QObject::destroyed, &end, [&end] { end.end(false, 0); });
    const std::tuple<bool, int> ended = co_await qCoro(&end, &WidgetEnd::ended);
    if (!std::get<0>(ended))
        co_return std::nullopt;
    co_return std::get<1>(ended);
}

// True once `object` emits `signal`; false when it is destroyed first (the
// waiting coroutine then ends instead of staying suspended forever). Nothing
// of `object` may be touched after a false. Subscribed when this returns.
template <typename T, typename... Args> QCoro::Task<bool> emittedOrGone(T *object, void (T::*signal)(Args...))
{
    WidgetEnd end;
    QObject::connect(object, signal, &end, [&end] { end.end(true, 0); });
    QObject::connect(object, &QObject::destroyed, &end, [&end] { end.end(false, 0); });
    const std::tuple<bool, int> ended = co_await qCoro(&end, &WidgetEnd::ended);
    co_return std::get<0>(ended);
}

} // namespace tandivo::platform
