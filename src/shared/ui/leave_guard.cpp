/*
 * Finds the first guard in a page that wants to be asked and runs its question as a detached
 * coroutine, which calls leave on yes.
 */
#include "shared/ui/leave_guard.h"

#include "core/async.h"

#include <QPointer>
#include <QWidget>

namespace tandivo::ui {

LeaveGuard::LeaveGuard(QWidget *page, Wanted wanted, Ask ask)
    : QObject(page), m_wanted(std::move(wanted)), m_ask(std::move(ask))
{
    setObjectName(QStringLiteral("leaveGuard"));
}

bool LeaveGuard::holdsBack(QWidget *page, std::function<void()> leave)
{
    if (!page)
        return false;
    for (LeaveGuard *guard : page->findChildren<LeaveGuard *>()) {
        // A second back press while the question is open changes nothing.
        if (guard->m_asking)
            return true;
        if (guard->m_wanted && guard->m_wanted()) {
            // Moving leave inside the loop is fine, as the loop ends with this return.
            startDetached(guard->askThenLeave(std::move(leave)));
            return true;
        }
    }
    return false;
}

QCoro::Task<> LeaveGuard::askThenLeave(std::function<void()> leave)
{
    QPointer<LeaveGuard> self(this);
    m_asking = true;
    bool yes = false;
    try {
        yes = co_await m_ask();
    } catch (...) {
        // Cleared on failure too, or holdsBack would hold the page for good.
        if (self)
            m_asking = false;
        throw;
    }
    if (!self)
        co_return;
    // Cleared before leave, which may destroy the page and this guard.
    m_asking = false;
    if (yes)
        leave();
}

} // namespace tandivo::ui
