#include "services/pricing/voucher_service.h"

#include "data/remote/api_client.h"
#include "data/remote/api_path.h"
#include "data/remote/record_list.h"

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

QCoro::Task<QList<pricing::Voucher>> VoucherService::issue(json::bj::object body)
{
    const std::optional<json::bj::value> answer =
        co_await m_api.post(QStringLiteral("/vouchers"), std::move(body));
    co_return vouchersOf(answer, "the issued vouchers");
}

QCoro::Task<> VoucherService::cancel(QString id)
{
    const QString path = apiPath(u"/vouchers/%1/void", QStringList{id});
    json::bj::object none;
    co_await m_api.post(path, std::move(none));
}

} // namespace tandivo
