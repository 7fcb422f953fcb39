#pragma once

// Rental orders on the service. The orders grow with the business and are
// read streamed, parsed off the interface thread; a booking and each move go
// out under the client UUID of the screen's ActionKey, so a retry after a
// lost answer is applied once, and is kept until the service answered it
// (send_action.h).
//
//     RentalService rentals(scope.api(), scope.syncEngine());
//     QList<RentalOrder> out = co_await rentals.orders(rental_status::out);
//     const qint64 free = co_await rentals.available(itemId, dates.pickup, dates.back);
//     co_await rentals.book(draft, m_bookKey);

#include "services/rentals/rental_draft.h"
#include "services/rentals/rental_order.h"
#include "services/sync/action_key.h"

#include <QCoro/QCoroTask>

namespace tandivo {
class ApiClient;
class SyncEngine;
} // namespace tandivo

namespace tandivo::rentals {

class RentalService
{
public:
    RentalService(ApiClient &api, SyncEngine &engine) : m_api(&api), m_engine(&engine) {}

    // GET "/rentals", with "status" when it is not empty.
    QCoro::Task<QList<RentalOrder>> orders(QString status);
    // GET "/rentals/availability" for the item and the dates (in UTC): the
    // units free. Never cached: a saved answer would claim units now gone.
    QCoro::Task<qint64> available(QString productId, QDateTime from, QDateTime to);
    // POST "/rentals". The key is done once the service took the booking
    // (or answered it as a repeat); a refused or unanswered one keeps it.
    QCoro::Task<> book(RentalDraft draft, ActionKey key);
    // POST "/rentals/<id>/<verb>" with {"clientUuid"}.
    QCoro::Task<> move(RentalMoveDraft draft, ActionKey key);

private:
    ApiClient *m_api;
    SyncEngine *m_engine;
};

} // namespace tandivo::rentals
