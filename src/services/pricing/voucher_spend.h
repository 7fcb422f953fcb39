#pragma once

// Vouchers at the till: what a code is worth against the amount still to pay,
// and spending it once the sale is recorded. The check is always asked of the
// service (the balance lives there), never answered from the cache.
//
//     VoucherCheck c = co_await VoucherSpend(api).check(code, 15.0);
//     if (!c.refusal && c.worth > 0.001) ...
//     co_await VoucherSpend(api).redeem(code, c.worth);

#include <QCoro/QCoroTask>

#include <QString>

#include <optional>

namespace tandivo {

class ApiClient;

struct VoucherCheck
{
    std::optional<QString> refusal; // why the voucher cannot be used now
    double worth = 0;               // how much of the basket it pays
};

class VoucherSpend
{
public:
    explicit VoucherSpend(ApiClient &api) : m_api(api) {}

    // GET "/vouchers/<code>?basket=<two decimals>". Throws OfflineException
    // without an answer, ApiException on a refusal, json::FormatError when
    // the answer is not an object.
    QCoro::Task<VoucherCheck> check(QString code, double basket);
    // POST "/vouchers/<code>/redeem" with {"amount": amount}.
    QCoro::Task<> redeem(QString code, double amount);

private:
    ApiClient &m_api;
};

} // namespace tandivo
