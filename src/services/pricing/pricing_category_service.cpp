/*
 * Fetches the price tiers and builds a lookup from tier id to tier name.
 */
#include "services/pricing/pricing_category_service.h"

#include "core/json_convert.h"
#include "data/remote/api_client.h"

namespace tandivo {

QCoro::Task<QHash<QString, QString>> PricingCategoryService::names()
{
    const std::optional<boost::json::value> answer =
        co_await m_client.get(QStringLiteral("/pricing-categories"));
    // An answer without a body is an error, not an empty set of tiers.
    if (!answer)
        throw json::FormatError("Unexpected data: the price tiers are empty.");
    QHash<QString, QString> names;
    for (const boost::json::value &v : json::asArray(*answer, "the price tiers")) {
        const boost::json::object &tier = json::asObject(v, "a price tier");
        const boost::json::value missing;
        const boost::json::value *id = tier.if_contains("id");
        const boost::json::value *name = tier.if_contains("name");
        // A missing id or name is read as JSON null, so the tier still gets an entry. Of two tiers
        // with the same id, the later one replaces the earlier.
        names.insert(json::textForm(id ? *id : missing), json::textForm(name ? *name : missing));
    }
    co_return names;
}

} // namespace tandivo
