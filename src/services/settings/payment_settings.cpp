/*
 * Converts the payment gateway configuration between the service's JSON and the payments tab.
 * Loading yields the stored texts, the flags and some read-only addresses; saving builds a body
 * from the typed entries. The fields of both gateways are sent whichever provider is chosen, so
 * details of the one not in use are saved as well.
 */
#include "services/settings/payment_settings.h"

#include "services/settings/write_only_secret.h"

#include "core/json.h"
#include "core/json_convert.h"

namespace tandivo {

namespace bj = boost::json;

namespace {

QString paymentText(const bj::object &o, std::string_view key)
{
    return json::textFormOrNull(o, key).value_or(QString());
}

} // namespace

PaymentSettings PaymentSettings::fromJson(const bj::object &o)
{
    PaymentSettings s;
    // Only a missing or null provider falls back to the default; any other text is kept as sent,
    // without a check against the two known names.
    s.provider = json::textFormOrNull(o, "provider").value_or(QString::fromLatin1(kProviderExpresspay));
    s.hubtelMerchantAccount = paymentText(o, "hubtelMerchantAccount");
    s.hubtelCheckoutUrl = paymentText(o, "hubtelCheckoutUrl");
    s.hubtelReceiveUrl = paymentText(o, "hubtelReceiveUrl");
    s.expresspayMerchantId = paymentText(o, "expresspayMerchantId");
    s.expresspayLive = json::flagIfTrue(o, "expresspayLive");
    s.publicUrlSet = json::flagIfTrue(o, "publicUrlSet");
    s.hasExpresspayApiKey = json::flagIfTrue(o, "hasExpresspayApiKey");
    s.expresspayConfigured = json::flagIfTrue(o, "expresspayConfigured");
    s.hasHubtelClientId = json::flagIfTrue(o, "hasHubtelClientId");
    s.hasHubtelClientSecret = json::flagIfTrue(o, "hasHubtelClientSecret");
    s.hubtelConfigured = json::flagIfTrue(o, "hubtelConfigured");
    s.callbackUrl = paymentText(o, "callbackUrl");
    // The effective addresses are for display and have no place in the body. Copying them into the
    // URL fields would save the service's current defaults as if they had been typed.
    s.effectiveCheckoutUrl = paymentText(o, "effectiveCheckoutUrl");
    s.effectiveReceiveUrl = paymentText(o, "effectiveReceiveUrl");
    return s;
}

bj::object PaymentEntries::body() const
{
    bj::object body;
    // Sent exactly as held, the one text not trimmed here, so the caller must supply one of the
    // provider constants unaltered.
    body["provider"] = json::toJsonString(provider);
    body["hubtelMerchantAccount"] = json::toJsonString(hubtelMerchantAccount.trimmed());
    // The client id counts as a secret too: loading gives only hasHubtelClientId, so an empty
    // field means "not retyped" and must not be sent as text.
    putTypedSecret(body, "hubtelClientId", hubtelClientId);
    putTypedSecret(body, "hubtelClientSecret", hubtelClientSecret);
    // The key has to be there even for an empty URL, because the empty string is what asks for the
    // default.
    body["hubtelCheckoutUrl"] = json::toJsonString(hubtelCheckoutUrl.trimmed());
    body["hubtelReceiveUrl"] = json::toJsonString(hubtelReceiveUrl.trimmed());
    body["expresspayMerchantId"] = json::toJsonString(expresspayMerchantId.trimmed());
    putTypedSecret(body, "expresspayApiKey", expresspayApiKey);
    body["expresspayLive"] = expresspayLive;
    return body;
}

} // namespace tandivo
