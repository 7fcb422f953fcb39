#pragma once

// A payment the user gave in the payment dialog, recorded against its
// document through the outbox-backed submission: sent, or queued on this
// device when no answer comes (uploaded later under the same client UUID).
// None when the service refused it (shown in the red snack bar) or `context`
// went meanwhile.
//
//     std::optional<Submitted> how = co_await recordPayment(this, scope.syncEngine(), order, *answer,
//     m_paymentKey);

#include "features/sales/payments/balance_payment_dialog.h"

#include "data/models/sales_order.h"
#include "services/sync/action_key.h"
#include "services/sync/submitted.h"

#include <QCoro/QCoroTask>

#include <optional>

class QWidget;

namespace tandivo {
class SyncEngine;
}

namespace tandivo::sales {

// `key`: the screen's, so that the same payment given again after a failure
// carries the same client UUID.
QCoro::Task<std::optional<Submitted>> recordPayment(QWidget *context, SyncEngine &engine, SalesOrder order,
                                                    PaymentAnswer answer, ActionKey key);

} // namespace tandivo::sales
