#pragma once

// What the sign-in and sign-up endpoints share: the reply that signs a user
// in, and the reading of an e-mail address.

#include "shared_store.h"

#include <boost/json/object.hpp>

#include <string>
#include <string_view>

namespace tandivo::standin {

// A new bearer token for the user (its digest stored) and the reply
// {"token", "user"} with the user as the sign-in reply shows it.
boost::json::object signInReply(SharedStore &store, const UserRecord &user);

// The address in lower case (ASCII), as codes are filed.
std::string addressKey(std::string_view email);

// Something before and after one "@", with a dot after it and no blanks.
bool looksLikeEmail(std::string_view email);

} // namespace tandivo::standin
