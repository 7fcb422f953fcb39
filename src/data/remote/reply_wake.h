#pragma once

// Wakes a coroutine that waits for something to happen on a reply (bytes,
// its end, a deadline). The coroutine looks at the reply before every wait,
// so a wake nobody waits for is never lost; it resumes from a queued call,
// never inside the signal that woke it, and a wake pending when the object
// goes is dropped. Delete it with deleteLater().
//
//     while (!ready())
//         co_await wake->next();

#include <QObject>

#include <coroutine>
#include <utility>

namespace tandivo {

class ReplyWake : public QObject
{
    Q_OBJECT
public:
    void raise()
    {
        if (m_raised)
            return;
        m_raised = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_raised = false;
                if (std::coroutine_handle<> h = std::exchange(m_waiting, {}))
                    h.resume();
            },
            Qt::QueuedConnection);
    }

    struct Next
    {
        ReplyWake *wake;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) noexcept { wake->m_waiting = h; }
        void await_resume() const noexcept {}
    };
    Next next() { return Next{this}; }

private:
    std::coroutine_handle<> m_waiting;
    bool m_raised = false;
};

} // namespace tandivo
