/*
 * Turns each front-desk draft into the JSON object posted for it. The reservation id stays out of
 * these bodies, and so does the way a stay ends, which word() gives for the path. Every draft but
 * the access one passes through keyed(), which adds the client UUID as the last member.
 */
#include "services/hotel/stay_drafts.h"

#include "core/json_writer.h"

namespace tandivo::hotel {

namespace {

void keyed(json::bj::object &body, const QString &clientUuid)
{
    body["clientUuid"] = json::toJsonString(clientUuid);
}

} // namespace

json::bj::object CheckInDraft::toJson(const QString &clientUuid) const
{
    json::bj::object body{{"roomId", json::toJsonString(roomId)}};
    keyed(body, clientUuid);
    return body;
}

json::bj::object PaymentDraft::toJson(const QString &clientUuid) const
{
    json::bj::object body{{"amount", amount}};
    keyed(body, clientUuid);
    return body;
}

json::bj::object ChargeDraft::toJson(const QString &clientUuid) const
{
    json::bj::object body{{"description", json::toJsonString(description)}, {"amount", amount}};
    keyed(body, clientUuid);
    return body;
}

json::bj::object CheckOutDraft::toJson(const QString &clientUuid) const
{
    // Both members are sent even at their defaults, 0 and false.
    json::bj::object body{{"payment", payment}, {"allowCredit", allowCredit}};
    keyed(body, clientUuid);
    return body;
}

QString StayEndDraft::word() const
{
    return end == End::cancel ? QStringLiteral("cancel") : QStringLiteral("no-show");
}

json::bj::object StayEndDraft::toJson(const QString &clientUuid) const
{
    json::bj::object body;
    keyed(body, clientUuid);
    return body;
}

json::bj::object AccessDraft::toJson() const
{
    json::bj::array list;
    for (const QString &m : methods)
        list.push_back(json::toJsonString(m));
    json::bj::object body{{"methods", std::move(list)}};
    // Unset leaves the member out; a set but empty name would still be sent.
    if (receiverUsername)
        body["receiverUsername"] = json::toJsonString(*receiverUsername);
    return body;
}

// The path has to be part of the text: without the UUID, a cancel and a no-show of one booking
// have the same empty body.
QString keyTextOf(const QString &path, const json::bj::object &bodyWithoutUuid)
{
    return path + QLatin1Char(' ') + json::toJsonText(bodyWithoutUuid);
}

} // namespace tandivo::hotel
