/*
 * Keeps the cashier's shift id in step with the service and turns the shift dialogs' answers into
 * open and close requests. loadShift reads the running shift and goes on to promptOpen when there
 * is none; promptClose is called by the leave guard, and its result decides whether the till may
 * be left. The two prompts share m_asking, so one question or request is in progress at a time,
 * and changes of the id pass through setShiftId, which announces them.
 */
#include "features/pos/shift/till_shift.h"

#include "features/pos/shift/shift_count_dialog.h"
#include "services/scope/app_scope.h"
#include "services/shifts/shift_service.h"
#include "shared/snack_bar.h"
#include "shared/ui/guarded.h"
#include "shared/ui/kept_notice.h"
#include "shared/ui/leave_guard.h"

namespace tandivo::pos {

TillShift::TillShift(AppScope &scope, QWidget *till) : QObject(till), m_scope(scope), m_till(till)
{
    // Both callbacks look at the current state when called, so a shift opened later is covered
    // without setting the guard up again.
    new ui::LeaveGuard(
        till, [this] { return m_shiftId.has_value(); }, [this] { return promptClose(); });
    ui::tellKeptOnClose(till, [this] { return QList<ActionKey>{m_openKey, m_closeKey}; });
}

void TillShift::setShiftId(std::optional<QString> id)
{
    if (m_shiftId == id)
        return;
    m_shiftId = std::move(id);
    Q_EMIT shiftChanged();
}

QCoro::Task<> TillShift::loadShift()
{
    if (!m_till)
        co_return;
    QCoro::Task<std::optional<Shift>> read = ShiftService(m_scope.api(), m_scope.syncEngine()).current();
    // The outer optional is empty when the read failed, the inner one when the read worked but no
    // shift is open. Only the second case may clear the id and lead to the question.
    std::optional<std::optional<Shift>> open =
        co_await ui::guarded(m_till, std::move(read), ui::OnFailure::silent());
    if (!open)
        co_return; // failed, or the till went away
    setShiftId(*open ? std::optional<QString>((*open)->id) : std::nullopt);
    if (!m_shiftId)
        co_await promptOpen();
}

QCoro::Task<> TillShift::promptOpen()
{
    if (!m_till || m_asking)
        co_return;
    m_asking = true;
    // This object is a child of the till and can be destroyed while the coroutine is suspended, so
    // self is tested after each wait before a member is touched.
    QPointer<TillShift> self(this);
    ShiftQuestion question{
        tr("Start your till shift"),
        tr("Count what is in the drawer before you sell anything. At the end of the shift "
           "the till is counted again, and the difference is what you are asked about."),
        tr("Opening float"),
        QStringLiteral("openingFloat"),
        {{QStringLiteral("notNow"), tr("Not now")}, {QStringLiteral("startShift"), tr("Start shift")}}};
    QCoro::Task<ShiftAnswer> asked = askShiftQuestion(m_till, std::move(question));
    const ShiftAnswer answer = co_await std::move(asked);
    if (!self)
        co_return;
    if (answer.choice != QLatin1String("startShift")) {
        m_asking = false;
        co_return; // the till is used without a shift
    }
    QCoro::Task<Shift> opening =
        ShiftService(m_scope.api(), m_scope.syncEngine()).open({answer.amount}, m_openKey);
    auto onFailure = ui::OnFailure::snackBar();
    const std::optional<Shift> shift = co_await ui::guarded(m_till, std::move(opening), std::move(onFailure));
    if (!self)
        co_return;
    // Held until the request has ended, so a second call cannot send another opening while this
    // one is under way.
    m_asking = false;
    if (!shift)
        co_return;
    setShiftId(shift->id);
    SnackBar::show(m_till, tr("Shift started."));
}

QCoro::Task<bool> TillShift::promptClose()
{
    // With a dialog or request already in progress, an open shift gives false and keeps the
    // cashier here; with no shift the result is true.
    if (!m_till || !m_shiftId || m_asking)
        co_return !m_shiftId.has_value();
    m_asking = true;
    QPointer<TillShift> self(this);
    ShiftQuestion question{tr("Closing the till"),
                           tr("Count the drawer and enter what is actually in it. Anything over or short is "
                              "recorded against this shift."),
                           tr("Counted cash"),
                           QStringLiteral("countedCash"),
                           {{QStringLiteral("keepSelling"), tr("Keep selling")},
                            {QStringLiteral("leaveOpen"), tr("Leave it open")},
                            {QStringLiteral("closeShift"), tr("Close shift")}}};
    QCoro::Task<ShiftAnswer> asked = askShiftQuestion(m_till, std::move(question));
    const ShiftAnswer answer = co_await std::move(asked);
    if (!self)
        co_return false;
    m_asking = false;
    if (answer.choice == QLatin1String("leaveOpen"))
        co_return true;
    if (answer.choice != QLatin1String("closeShift"))
        co_return false; // keep selling, or dismissed
    // Nothing suspends between the reset above and this line, so no other prompt can slip in
    // before the close request.
    m_asking = true;
    // The snack bars go to the window, which outlives the till being left.
    QPointer<QWidget> window(m_till->window());
    QCoro::Task<ShiftClosing> closing =
        ShiftService(m_scope.api(), m_scope.syncEngine()).close({*m_shiftId, answer.amount}, m_closeKey);
    const std::optional<ShiftClosing> closed =
        co_await ui::guarded(m_till, std::move(closing), ui::OnFailure::snackBar());
    if (!self)
        co_return false;
    m_asking = false;
    if (!closed)
        co_return true; // reported; the shift stays open on the service and the till is left
    setShiftId(std::nullopt);
    if (window)
        SnackBar::show(window, shiftClosedText(closed->variance));
    co_return true;
}

} // namespace tandivo::pos
