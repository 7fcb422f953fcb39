/*
 * Asks the service for its network addresses and returns them as a list of texts, checking the
 * answer's shape on the way.
 */
#include "services/settings/network_addresses.h"

#include "data/remote/api_client.h"

#include "core/json_convert.h"

namespace tandivo {

namespace {

QStringList addressesFrom(const std::optional<boost::json::value> &answer)
{
    // No answer becomes JSON null, which fails as not being an object.
    const boost::json::value whole = answer.value_or(nullptr);
    const boost::json::object &o = json::asObject(whole, "the network addresses");
    QStringList out;
    const boost::json::value *ips = json::member(o, "ips");
    // A missing list is no error, unlike one of the wrong kind.
    if (!ips)
        return out;
    for (const boost::json::value &e : json::asArray(*ips, "ips"))
        out << json::textForm(e);
    return out;
}

} // namespace

QCoro::Task<QStringList> networkAddresses(ApiClient &api)
{
    co_return addressesFrom(co_await api.get(QStringLiteral("/settings/network")));
}

} // namespace tandivo
