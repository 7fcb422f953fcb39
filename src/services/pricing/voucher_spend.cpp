/*
 * Asks the service what a voucher code pays towards a basket, and spends an amount from it. The
 * two calls are independent: redeem does not check first, so the caller passes on the worth that
 * check returned.
 */
#include "services/pricing/voucher_spend.h"

#include "core/format.h"
#include "core/json.h"
#include "core/json_convert.h"
#include "data/remote/api_client.h"
#include "data/remote/api_path.h"

namespace tandivo {

QCoro::Task<VoucherCheck> VoucherSpend::check(QString code, double basket)
{
    const QString path = apiPath(u"/vouchers/%1", QStringList{code});
    // The amount goes out with two decimals, 15 as "15.00".
    const ApiQuery query{{QStringLiteral("basket"), format::fixed(basket, 2)}};
    const QString text = co_await m_api.getText(path, query);
    const json::bj::value answer = json::parse(text);
    const json::bj::object &o = json::asObject(answer, "the voucher check");
    VoucherCheck check;
    // A missing or null refusal means none; any other value counts as one, even if it is not text.
    if (const json::bj::value *refusal = o.if_contains("refusal"); refusal && !refusal->is_null())
        check.refusal = json::textForm(*refusal);
    // Without a worth the voucher pays nothing.
    check.worth = json::numberOr(o, "worth", 0);
    co_return check;
}

QCoro::Task<> VoucherSpend::redeem(QString code, double amount)
{
    const QString path = apiPath(u"/vouchers/%1/redeem", QStringList{code});
    json::bj::object body;
    body["amount"] = amount;
    co_await m_api.post(path, std::move(body));
}

} // namespace tandivo
