/*
 * Turns a sales line into the JSON object sent to the service. Boost.JSON keeps insertion order,
 * so reordering the entries below changes the order of the sent keys.
 */
#include "data/models/document_line.h"

namespace tandivo {

json::bj::object DocumentLine::toJson() const
{
    return json::bj::object{{"productId", json::toJsonString(productId)},
                            {"variantId", json::toJsonValue(variantId)},
                            {"description", json::toJsonString(description)},
                            {"quantity", quantity},
                            {"unitPrice", unitPrice},
                            {"discountPct", discountPct},
                            {"taxRate", taxRate}};
}

} // namespace tandivo
