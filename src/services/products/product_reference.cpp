/*
 * Fetches the editor's reference lists one after another, creates the standard price tiers that
 * are missing and then resolves the four tier ids. firstNamed serves both the test for missing
 * tiers and the final look-up, so the two agree on what counts as present. Each created tier joins
 * the local list before standardTiersOf runs, because that function searches nothing else.
 */
#include "services/products/product_reference.h"

#include "core/json_convert.h"
#include "data/remote/api_client.h"
#include "data/remote/record_list.h"

namespace tandivo {

namespace {

// Lenient where the other lists are read with BadRow::fail: an absent answer or one that is not an
// array gives no stations, entries that are not objects are skipped, and a missing id or name
// becomes empty text.
QList<KitchenStation> stationsIn(const std::optional<boost::json::value> &answer)
{
    QList<KitchenStation> out;
    if (!answer || !answer->is_array())
        return out;
    for (const boost::json::value &item : answer->as_array()) {
        if (!item.is_object())
            continue;
        const boost::json::object &o = item.as_object();
        const boost::json::value *id = json::member(o, "id");
        const boost::json::value *name = json::member(o, "name");
        out.push_back({id ? json::textForm(*id) : QString(), name ? json::textForm(*name) : QString()});
    }
    return out;
}

// When names repeat, the first in list order wins.
std::optional<QString> firstNamed(const QList<PricingCategory> &tiers, const QString &name)
{
    for (const PricingCategory &t : tiers)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return t.id;
    return std::nullopt;
}

} // namespace

std::optional<QString> ProductReference::defaultTaxId() const
{
    for (const Tax &t : taxes)
        if (t.isDefault)
            return t.id;
    return std::nullopt;
}

QStringList standardTierNames()
{
    return {QStringLiteral("Retail"), QStringLiteral("Wholesale"), QStringLiteral("Trade"),
            QStringLiteral("Bundle")};
}

QStringList missingStandardTiers(const QList<PricingCategory> &tiers)
{
    QStringList out;
    for (const QString &name : standardTierNames())
        if (!firstNamed(tiers, name))
            out << name;
    return out;
}

StandardTiers standardTiersOf(const QList<PricingCategory> &tiers)
{
    // The positions are relied on: names 0 to 3 must match the member order of StandardTiers.
    const QStringList names = standardTierNames();
    return {firstNamed(tiers, names[0]), firstNamed(tiers, names[1]), firstNamed(tiers, names[2]),
            firstNamed(tiers, names[3])};
}

// The client is held by reference across every wait, so it must outlive the task.
QCoro::Task<ProductReference> loadProductReference(ApiClient &api, ReferenceWanted wanted)
{
    ProductReference ref;
    ref.tiers = recordList<PricingCategory>(co_await api.get(QStringLiteral("/pricing-categories")), "price tier", BadRow::fail);
    if (wanted.categories)
        ref.categories =
            recordList<ProductCategory>(co_await api.get(QStringLiteral("/product-categories")), "category", BadRow::fail);
    ref.taxes = recordList<Tax>(co_await api.get(QStringLiteral("/taxes")), "tax", BadRow::fail);
    if (wanted.stations) {
        try {
            ref.stations = stationsIn(co_await api.get(QStringLiteral("/restaurant/stations")));
        } catch (...) {
            // A restaurant without stations still edits its menu.
        }
    }
    // The missing names are worked out once, before the loop, so adding to ref.tiers inside it
    // does not disturb the iteration.
    for (const QString &name : missingStandardTiers(ref.tiers)) {
        boost::json::object body{{"name", json::toJsonString(name)}};
        const std::optional<boost::json::value> made =
            co_await api.post(QStringLiteral("/pricing-categories"), std::move(body));
        const boost::json::value whole = made.value_or(nullptr);
        ref.tiers.push_back(PricingCategory::fromJson(json::asObject(whole, "the new price tier")));
    }
    ref.standardTiers = standardTiersOf(ref.tiers);
    co_return ref;
}

} // namespace tandivo
