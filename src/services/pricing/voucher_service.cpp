/*
 * Lists, issues and cancels vouchers. Listing and cancelling go straight to the API client, while
 * an issue goes through sendAction with the sync engine and the caller's key.
 */
#include "services/pricing/voucher_service.h"

#include "data/remote/api_client.h"
#include "data/remote/api_path.h"
#include "data/remote/record_list.h"
#include "services/sync/send_action.h"

namespace tandivo {

namespace {

QList<pricing::Voucher> vouchersOf(const std::optional<json::bj::value> &answer, std::string_view what)
{
    return recordList<pricing::Voucher>(answer.value_or(nullptr), what, BadRow::fail);
}

} // namespace

QCoro::Task<QList<pricing::Voucher>> VoucherService::list()
{
    const std::optional<json::bj::value> answer = co_await m_api.get(QStringLiteral("/vouchers"));
    co_return vouchersOf(answer, "the vouchers");
}

QCoro::Task<QList<pricing::Voucher>> VoucherService::issue(pricing::VoucherBatch batch, ActionKey key)
{
    // uuidFor sees the body before "clientUuid" is in it, because the right side of the assignment
    // is evaluated first. Anything that should count as part of the batch must therefore be in the
    // body by then.
    json::bj::object body = batch.toJson();
    // The same batch confirmed again after a lost answer is the same batch.
    body["clientUuid"] = json::toJsonString(key.uuidFor(body));
    ActionRequest request{
        .path = QStringLiteral("/vouchers"), .body = std::move(body), .amount = batch.carried()};
    const std::optional<json::bj::value> answer =
        co_await sendAction(m_engine, actions::voucherBatch, std::move(request), key);
    // Read before the key is marked done: if the answer does not read, the exception leaves the
    // key as it was.
    QList<pricing::Voucher> issued = vouchersOf(answer, "the issued vouchers");
    key.done();
    co_return issued;
}

QCoro::Task<> VoucherService::cancel(QString id)
{
    const QString path = apiPath(u"/vouchers/%1/void", QStringList{id});
    json::bj::object none;
    co_await m_api.post(path, std::move(none));
}

} // namespace tandivo
