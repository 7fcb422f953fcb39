/*
 * Builds a customer payment from the order's ids and the dialog's answer, submits it through
 * ui::guarded and hands that result back to the caller unchanged.
 */
#include "features/sales/payments/document_payment.h"

#include "services/sales/customer_payment.h"
#include "shared/ui/guarded.h"

namespace tandivo::sales {

QCoro::Task<std::optional<Submitted>> recordPayment(QWidget *context, SyncEngine &engine, SalesOrder order,
                                                    PaymentAnswer answer, ActionKey key)
{
    // Nothing here limits the amount; it goes on exactly as the answer gives it.
    CustomerPayment payment{.salesOrderId = order.id,
                            .customerId = order.customerId,
                            .amount = answer.amount,
                            .method = answer.method};
    QCoro::Task<Submitted> sending = receiveCustomerPayment(engine, std::move(payment), std::move(key));
    std::optional<Submitted> how = co_await ui::guarded(context, std::move(sending));
    co_return how;
}

} // namespace tandivo::sales
