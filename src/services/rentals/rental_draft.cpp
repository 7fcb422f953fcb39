/*
 * Writes a rental draft as its request body, and reuses that body as the text that tells one
 * booking from another.
 */
#include "services/rentals/rental_draft.h"

#include "core/iso_text.h"
#include "core/json_writer.h"

#include <boost/json/array.hpp>

namespace tandivo::rentals {

json::bj::object RentalDraft::toJson(const QString &clientUuid) const
{
    json::bj::object body;
    if (customerId)
        body["customerId"] = json::toJsonString(*customerId);
    body["pickupDate"] = json::toJsonString(isoUtcText(pickup));
    body["returnDate"] = json::toJsonString(isoUtcText(back));
    body["deposit"] = deposit;
    json::bj::array sent;
    for (const RentalLineDraft &line : lines)
        sent.push_back(json::bj::object{{"productId", json::toJsonString(line.productId)},
                                        {"quantity", line.quantity}});
    body["lines"] = std::move(sent);
    body["clientUuid"] = json::toJsonString(clientUuid);
    return body;
}

QString RentalDraft::keyText() const
{
    // The UUID is left empty because this text is used to obtain it. Equal drafts give equal text,
    // while a changed deposit, date or line gives another.
    return json::toJsonText(toJson(QString()));
}

QString verbOf(RentalMove move)
{
    switch (move) {
    case RentalMove::pickUp:
        return QStringLiteral("pickup");
    case RentalMove::giveBack:
        return QStringLiteral("return");
    // Shares the return after the switch, which gives every path a result without a default label,
    // so the compiler can still warn about an unhandled new move.
    case RentalMove::cancel:
        break;
    }
    return QStringLiteral("cancel");
}

} // namespace tandivo::rentals
