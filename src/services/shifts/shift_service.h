#pragma once

// The cashier's till shifts on the service: the open one with its figures,
// its drawer movements, opening with a float, paying in, paying out,
// dropping to the safe, closing with the counted cash. Opening, each movement
// and closing move cash: each goes out under the client UUID of the screen's
// key for that action, the same on every retry of the same draft, and is kept
// until the service answered it (send_action.h).
//
//     ShiftService shifts(scope.api(), scope.syncEngine());
//     std::optional<Shift> open = co_await shifts.current();
//     co_await shifts.recordMovement({open->id, MovementType::drop, 200, {}}, m_dropKey);
//     ShiftClosing closed = co_await shifts.close({open->id, 150}, m_closeKey);

#include "services/shifts/shift.h"
#include "services/sync/action_key.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace tandivo {

class ApiClient;
class SyncEngine;

class ShiftService
{
public:
    ShiftService(ApiClient &api, SyncEngine &engine) : m_api(api), m_engine(engine) {}

    // GET "/shifts/current": the open shift, none when the answer is null.
    QCoro::Task<std::optional<Shift>> current();
    // GET "/shifts/<id>/movements", in the order of the answer.
    QCoro::Task<QList<DrawerMovement>> movements(QString shiftId);
    // POST "/shifts/open" with `openingFloat`; the shift as answered.
    QCoro::Task<Shift> open(ShiftOpeningDraft draft, ActionKey key);
    // POST "/shifts/<id>/movements" with `type`, `amount` and `reason` when
    // there is one. An amount of 0 or less is refused before anything is sent.
    QCoro::Task<> recordMovement(MovementDraft draft, ActionKey key);
    // POST "/shifts/<id>/close" with `countedCash`.
    QCoro::Task<ShiftClosing> close(ClosingDraft draft, ActionKey key);

private:
    ApiClient &m_api;
    SyncEngine &m_engine;
};

} // namespace tandivo
