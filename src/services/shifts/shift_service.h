#pragma once

// The cashier's till shifts on the service: the open one, opening with a
// float, closing with the counted cash.
//
//     ShiftService shifts(scope.api());
//     std::optional<Shift> open = co_await shifts.current();
//     ShiftClosing closed = co_await shifts.close(open->id, 150);

#include "services/shifts/shift.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace tandivo {

class ApiClient;

class ShiftService
{
public:
    explicit ShiftService(ApiClient &api) : m_api(api) {}

    // GET "/shifts/current": the open shift, none when the answer is null.
    QCoro::Task<std::optional<Shift>> current();
    // POST "/shifts/open" with `openingFloat`.
    QCoro::Task<Shift> open(double openingFloat);
    // POST "/shifts/<id>/close" with `countedCash`.
    QCoro::Task<ShiftClosing> close(QString shiftId, double countedCash);

private:
    ApiClient &m_api;
};

} // namespace tandivo
