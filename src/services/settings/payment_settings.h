#pragma once

// The service's payment gateway configuration as the payments tab reads and
// writes it: which gateway takes "Pay online" (Hubtel or ExpressPay) and
// each gateway's credentials. The Hubtel client id and secret and the
// ExpressPay API key are write-only: the answer says only whether each is
// stored.
//
//     const PaymentSettings held = PaymentSettings::fromJson(answer);
//     co_await service.save(typed.body());

#include <boost/json/object.hpp>

#include <QString>

namespace tandivo {

inline constexpr char kProviderHubtel[] = "hubtel";
inline constexpr char kProviderExpresspay[] = "expresspay";

struct PaymentSettings
{
    // "hubtel" or "expresspay"; "expresspay" when the answer names none.
    QString provider = QString::fromLatin1(kProviderExpresspay);
    QString hubtelMerchantAccount;
    QString hubtelCheckoutUrl;
    QString hubtelReceiveUrl;
    QString expresspayMerchantId;
    bool expresspayLive = false;
    bool publicUrlSet = false;
    bool hasExpresspayApiKey = false;
    bool expresspayConfigured = false;
    bool hasHubtelClientId = false;
    bool hasHubtelClientSecret = false;
    bool hubtelConfigured = false;
    // Read-only: where Hubtel confirms payments, and the Hubtel addresses
    // the service uses while the two URL fields are empty.
    QString callbackUrl;
    QString effectiveCheckoutUrl;
    QString effectiveReceiveUrl;

    // Texts are the values' text forms (empty when missing or null); a flag
    // is true only for the JSON value true.
    static PaymentSettings fromJson(const boost::json::object &o);
};

// What the tab holds when Save is pressed, as typed.
struct PaymentEntries
{
    QString provider;
    QString hubtelMerchantAccount;
    QString hubtelClientId;
    QString hubtelClientSecret;
    QString hubtelCheckoutUrl;
    QString hubtelReceiveUrl;
    QString expresspayMerchantId;
    QString expresspayApiKey;
    bool expresspayLive = false;

    // The PUT body: the provider, every text trimmed (an empty URL returns
    // the service to its default), each secret only when typed, the live
    // flag as true or false.
    boost::json::object body() const;
};

} // namespace tandivo
