#include "services/settings/business_settings.h"

#include "core/json_convert.h"

namespace tandivo {

namespace {

using namespace tandivo::json;

// Text with a default for a missing or blank value; kept untrimmed otherwise.
QString nonBlankOr(const bj::object &o, std::string_view key, const QString &def)
{
    const QString s = textOr(o, key, def);
    return s.trimmed().isEmpty() ? def : s;
}

QString textOrEmpty(const bj::object &o, std::string_view key)
{
    return textOr(o, key, QString());
}

QStringList textList(const bj::object &o, std::string_view key)
{
    QStringList out;
    const bj::value *v = member(o, key);
    if (!v)
        return out;
    if (!v->is_array())
        failField(key, "a list");
    for (const bj::value &e : v->get_array()) {
        QString s = textForm(e);
        if (!s.isEmpty())
            out.push_back(std::move(s));
    }
    return out;
}

std::optional<QString> nonEmptyOrNull(const bj::object &o, std::string_view key)
{
    std::optional<QString> s = textOrNull(o, key);
    if (s && s->isEmpty())
        return std::nullopt;
    return s;
}

bj::string str(const QString &s)
{
    return toJsonString(s);
}

QString typeLower(const std::optional<QString> &t)
{
    return t ? t->toLower() : QString();
}

} // namespace

BusinessSettings BusinessSettings::fromJson(const bj::object &o)
{
    const BusinessSettings d;
    BusinessSettings s;
    s.shopName = nonBlankOr(o, "shopName", d.shopName);
    s.addressLine = textOrEmpty(o, "addressLine");
    s.city = textOrEmpty(o, "city");
    s.phone = textOrEmpty(o, "phone");
    s.email = textOrEmpty(o, "email");
    s.website = textOrEmpty(o, "website");
    s.receiptFooter = nonBlankOr(o, "receiptFooter", d.receiptFooter);
    s.docTemplate = nonBlankOr(o, "docTemplate", d.docTemplate);
    s.receiptTemplate = nonBlankOr(o, "receiptTemplate", d.receiptTemplate);
    s.taxInclusive = flagIfTrue(o, "taxInclusive");
    s.customerDisplayEnabled = flagIfTrue(o, "customerDisplayEnabled");
    s.shipmentsEnabled = flagIfTrue(o, "shipmentsEnabled");
    s.selfServiceEnabled = flagIfTrue(o, "selfServiceEnabled");
    s.allowNegativeStock = flagUnlessFalse(o, "allowNegativeStock");
    s.businessType = textOrNull(o, "businessType");
    s.notifyDebtWhatsapp = flagIfTrue(o, "notifyDebtWhatsapp");
    s.adHeadline = textOrEmpty(o, "adHeadline");
    s.adImages = textList(o, "adImages");
    s.currency = nonBlankOr(o, "currency", d.currency);
    s.logoData = nonEmptyOrNull(o, "logoData");
    s.momoNumber = textOrEmpty(o, "momoNumber");
    s.momoName = textOrEmpty(o, "momoName");
    s.momoCode = textOrEmpty(o, "momoCode");
    s.loyaltyEnabled = flagIfTrue(o, "loyaltyEnabled");
    s.loyaltyEarnPerCurrency = numberOr(o, "loyaltyEarnPerCurrency", d.loyaltyEarnPerCurrency);
    s.loyaltyRedeemValue = numberOr(o, "loyaltyRedeemValue", d.loyaltyRedeemValue);
    s.tenantSlug = textOrNull(o, "tenantSlug");
    s.demo = flagIfTrue(o, "demo");
    return s;
}

bj::object BusinessSettings::toJson() const
{
    bj::object o;
    o["shopName"] = str(shopName);
    o["addressLine"] = str(addressLine);
    o["city"] = str(city);
    o["phone"] = str(phone);
    o["email"] = str(email);
    o["website"] = str(website);
    o["receiptFooter"] = str(receiptFooter);
    o["docTemplate"] = str(docTemplate);
    o["receiptTemplate"] = str(receiptTemplate);
    o["taxInclusive"] = taxInclusive;
    o["customerDisplayEnabled"] = customerDisplayEnabled;
    o["shipmentsEnabled"] = shipmentsEnabled;
    o["selfServiceEnabled"] = selfServiceEnabled;
    o["allowNegativeStock"] = allowNegativeStock;
    if (businessType)
        o["businessType"] = str(*businessType);
    o["notifyDebtWhatsapp"] = notifyDebtWhatsapp;
    o["momoNumber"] = str(momoNumber);
    o["momoName"] = str(momoName);
    o["momoCode"] = str(momoCode);
    o["loyaltyEnabled"] = loyaltyEnabled;
    o["loyaltyEarnPerCurrency"] = loyaltyEarnPerCurrency;
    o["loyaltyRedeemValue"] = loyaltyRedeemValue;
    o["adHeadline"] = str(adHeadline);
    bj::array images;
    for (const QString &i : adImages)
        images.push_back(str(i));
    o["adImages"] = std::move(images);
    o["currency"] = str(currency);
    o["logoData"] = toJsonValue(logoData);
    return o;
}

bool BusinessSettings::isHotel() const
{
    return typeLower(businessType) == QLatin1String("hotel");
}

bool BusinessSettings::isRestaurant() const
{
    return typeLower(businessType) == QLatin1String("restaurant");
}

bool BusinessSettings::isRental() const
{
    return typeLower(businessType) == QLatin1String("rental");
}

bool BusinessSettings::isManufacturing() const
{
    return typeLower(businessType) == QLatin1String("manufacturing");
}

bool BusinessSettings::hasRestaurant() const
{
    return isRestaurant() || isHotel();
}

} // namespace tandivo
