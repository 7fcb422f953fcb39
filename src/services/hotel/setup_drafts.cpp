/*
 * Turns the set-up drafts into JSON request bodies. Most typed texts are trimmed only here, so a
 * draft may still hold stray blanks until it is sent. The keys of each body are fixed: an optional
 * text that is absent goes out as an explicit null instead of being left out.
 */
#include "services/hotel/setup_drafts.h"

namespace tandivo::hotel {

namespace {

// Only an absent optional gives null; a present but empty text goes out as "", so a caller that
// wants blanks sent as null clears them first.
json::bj::value textOrNull(const std::optional<QString> &text)
{
    return text ? json::bj::value(json::toJsonString(*text)) : json::bj::value(nullptr);
}

} // namespace

json::bj::object RoomTypeDraft::toJson() const
{
    return json::bj::object{{"name", json::toJsonString(name.trimmed())},
                            {"baseRate", baseRate},
                            {"capacity", capacity},
                            {"amenities", json::toJsonString(amenities.trimmed())},
                            {"imageUrl", textOrNull(imageUrl)}};
}

json::bj::object RoomDraft::toJson() const
{
    // A floor of only blanks trims to "" and is sent as null, while " 2 " is sent as "2".
    const QString f = floor.value_or(QString()).trimmed();
    return json::bj::object{{"number", json::toJsonString(number.trimmed())},
                            {"roomTypeId", json::toJsonString(roomTypeId)},
                            {"floor", textOrNull(f.isEmpty() ? std::nullopt : std::optional<QString>(f))}};
}

json::bj::object ChannelDraft::toJson() const
{
    const QString url = icalUrl.value_or(QString()).trimmed();
    return json::bj::object{
        {"name", json::toJsonString(name.trimmed())},
        {"roomTypeId", json::toJsonString(roomTypeId)},
        {"icalUrl", textOrNull(url.isEmpty() ? std::nullopt : std::optional<QString>(url))}};
}

bool LockConnection::complete() const
{
    // The password is tested untrimmed because toJson sends it untrimmed: one made of blanks
    // counts as filled.
    return !clientId.trimmed().isEmpty() && !clientSecret.trimmed().isEmpty() &&
           !username.trimmed().isEmpty() && !password.isEmpty();
}

json::bj::object LockConnection::toJson() const
{
    return json::bj::object{{"clientId", json::toJsonString(clientId.trimmed())},
                            {"clientSecret", json::toJsonString(clientSecret.trimmed())},
                            {"username", json::toJsonString(username.trimmed())},
                            {"password", json::toJsonString(password)},
                            {"region", json::toJsonString(region)}};
}

json::bj::object deactivation()
{
    return json::bj::object{{"active", false}};
}

} // namespace tandivo::hotel
