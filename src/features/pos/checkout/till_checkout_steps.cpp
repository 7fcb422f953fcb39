/*
 * Carries out the checkout's steps against a till screen that may be closed while a step is
 * waiting. Each step tests m_till first: without a till, the questions answer as if cancelled,
 * payOnline() reports false and the refreshes do nothing. Otherwise the call goes on to the
 * matching dialog, the payment gateway or the screen itself. Only tellError() has a second place
 * to go, the window remembered at construction.
 */
#include "features/pos/checkout/till_checkout_steps.h"

#include "features/pos/checkout/payment_dialog.h"
#include "features/pos/checkout/sale_complete_dialog.h"
#include "features/pos/checkout/serial_capture_dialog.h"
#include "features/pos/pos_screen.h"
#include "services/payments/pay_gateway.h"
#include "services/scope/app_scope.h"
#include "shared/snack_bar.h"
#include "shared/ui/theme.h"

namespace tandivo::pos {

TillCheckoutSteps::TillCheckoutSteps(AppScope &scope, PosScreen *till)
    : m_scope(scope), m_till(till), m_window(till ? till->window() : nullptr)
{}

bool TillCheckoutSteps::present() const
{
    return !m_till.isNull();
}

QCoro::Task<std::optional<PaymentResult>> TillCheckoutSteps::askPayment(double total, double loyaltyValue)
{
    if (!m_till)
        co_return std::nullopt;
    // The pos:: prefix is needed because the member of the same name hides the free function that
    // opens the dialog; askSerials() below does the same.
    QCoro::Task<std::optional<PaymentResult>> asked =
        pos::askPayment(m_till, m_scope.api(), total, loyaltyValue);
    co_return co_await std::move(asked);
}

QCoro::Task<std::optional<QList<SerialResult>>> TillCheckoutSteps::askSerials(QList<SerialRequest> requests)
{
    if (!m_till)
        co_return std::nullopt;
    QCoro::Task<std::optional<QList<SerialResult>>> asked = pos::askSerials(m_till, std::move(requests));
    co_return co_await std::move(asked);
}

QCoro::Task<bool> TillCheckoutSteps::payOnline(double total, std::optional<Customer> customer)
{
    if (!m_till)
        co_return false;
    // Shared with the callback, which holds its own reference, so the flag stays valid even if the
    // callback outlives this coroutine. It stays false unless the callback runs, which makes every
    // other ending count as not paid.
    auto approved = std::make_shared<bool>(false);
    std::optional<QString> email = customer ? customer->email : std::nullopt;
    std::optional<QString> name = customer ? std::optional<QString>(customer->name) : std::nullopt;
    QString phone = customer ? customer->phone.value_or(QString()) : QString();
    QCoro::Task<> paying = payments::PayGateway(m_scope).pay(
        m_till, QStringLiteral("POS Sale"), std::move(email), std::move(name),
        [approved] { *approved = true; }, std::move(phone), total);
    co_await std::move(paying);
    co_return *approved;
}

QCoro::Task<> TillCheckoutSteps::showReceipt(PaymentResult payment, RecordedSale sale)
{
    if (!m_till)
        co_return;
    QCoro::Task<> shown = showSaleComplete(m_till, m_scope.devices(), std::move(payment), std::move(sale));
    co_await std::move(shown);
}

void TillCheckoutSteps::tellError(QString text, std::chrono::milliseconds duration)
{
    // The window is used once the till is gone; if both are gone, the message is dropped.
    QWidget *where = m_till ? static_cast<QWidget *>(m_till) : m_window.data();
    if (where)
        SnackBar::show(where, text, ui::color(ui::ColorRole::error), duration);
}

void TillCheckoutSteps::saleCleared()
{
    if (m_till)
        m_till->afterSale();
}

void TillCheckoutSteps::refreshPendingCount()
{
    if (m_till)
        m_till->refreshPending();
}

void TillCheckoutSteps::refreshWaitingOrders()
{
    if (m_till)
        m_till->refreshWaitingOrders();
}

} // namespace tandivo::pos
