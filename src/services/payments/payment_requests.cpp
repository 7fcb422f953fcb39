/*
 * Turns the three kinds of start request into JSON bodies. Each toJson begins with startBody,
 * which writes the purpose's ids and its amount, then adds its own members and ends with the
 * description.
 */
#include "services/payments/payment_requests.h"

#include "core/json.h"
#include "core/money.h"

namespace tandivo {

namespace {

using json::toJsonString;

// The leading members every start body shares, in the order the service reads them.
boost::json::object startBody(const PaymentPurpose &p)
{
    // A boost::json::object keeps its members in the order of insertion, so the order of these
    // assignments is the order in the body. With a customer but no sales order, the body begins at
    // customerId.
    boost::json::object body;
    if (p.salesOrderId && !p.salesOrderId->isEmpty())
        body["salesOrderId"] = toJsonString(*p.salesOrderId);
    if (p.customerId && !p.customerId->isEmpty())
        body["customerId"] = toJsonString(*p.customerId);
    // Rounded in this one place, so the same purpose gives the same amount whichever request
    // carries it.
    body["amount"] = roundCents(p.amount);
    return body;
}

} // namespace

boost::json::object HubtelCheckoutRequest::toJson() const
{
    boost::json::object body = startBody(purpose);
    body["description"] = toJsonString(purpose.description);
    return body;
}

boost::json::object HubtelMomoRequest::toJson() const
{
    boost::json::object body = startBody(purpose);
    body["customerName"] = toJsonString(customerName);
    body["customerMsisdn"] = toJsonString(customerMsisdn);
    body["channel"] = toJsonString(channel);
    body["description"] = toJsonString(purpose.description);
    return body;
}

boost::json::object ExpresspayRequest::toJson() const
{
    boost::json::object body = startBody(purpose);
    body["email"] = toJsonString(email);
    body["firstname"] = toJsonString(firstname);
    body["lastname"] = toJsonString(lastname);
    body["phonenumber"] = toJsonString(phonenumber);
    body["description"] = toJsonString(purpose.description);
    return body;
}

} // namespace tandivo
