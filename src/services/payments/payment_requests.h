#pragma once

// What a payment start request carries. The sales document and customer are
// optional: an absent (or empty) id is left out of the body.

#include <boost/json/object.hpp>

#include <QString>

#include <optional>

namespace tandivo {

// What ties a payment to the business's records, and what it is for.
struct PaymentPurpose
{
    std::optional<QString> salesOrderId;
    std::optional<QString> customerId;
    // Rounded to cents when sent.
    double amount = 0;
    QString description;
};

// A card or checkout-page payment through Hubtel.
struct HubtelCheckoutRequest
{
    PaymentPurpose purpose;

    boost::json::object toJson() const;
};

// A mobile-money prompt on the customer's phone through Hubtel.
struct HubtelMomoRequest
{
    PaymentPurpose purpose;
    QString customerName;
    // The number as the cashier typed it (trimmed, spaces kept).
    QString customerMsisdn;
    // The network: "mtn-gh", "vodafone-gh" or "airteltigo-gh".
    QString channel;

    boost::json::object toJson() const;
};

// A checkout-page payment through ExpressPay.
struct ExpresspayRequest
{
    PaymentPurpose purpose;
    QString email;
    QString firstname;
    QString lastname;
    QString phonenumber;

    boost::json::object toJson() const;
};

} // namespace tandivo
