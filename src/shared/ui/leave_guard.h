#pragma once

// A page's say over being left: the navigator asks before it pops a page
// that holds a guard wanting to be asked (a form with unsaved changes), and
// pops only on yes. A Form installs one on its page by itself.
//
//     new ui::LeaveGuard(this, [this] { return m_dirty; },
//                        [this]() -> QCoro::Task<bool> { co_return co_await ui::confirm(this, {...}); });

#include <QCoro/QCoroTask>

#include <QObject>

#include <functional>

class QWidget;

namespace tandivo::ui {

class LeaveGuard : public QObject
{
    Q_OBJECT
public:
    using Wanted = std::function<bool()>;
    using Ask = std::function<QCoro::Task<bool>()>;

    // Lives as long as `page` (its child).
    LeaveGuard(QWidget *page, Wanted wanted, Ask ask);

    // For the navigator: when a guard in `page` wants to be asked, asks it
    // and runs `leave` on yes (while the guard is still there); returns true
    // as the answer is then the guard's. False when nothing holds the page
    // back, so the caller leaves at once.
    static bool holdsBack(QWidget *page, std::function<void()> leave);

private:
    QCoro::Task<> askThenLeave(std::function<void()> leave);

    Wanted m_wanted;
    Ask m_ask;
    bool m_asking = false;
};

} // namespace tandivo::ui
