#pragma once

#include <QUrl>

namespace tandivo::auth {

// Whether the start address asks for the sign-up screen: its query parameter
// "signup", trimmed and lower-cased, is empty, "1", "true" or "yes".
bool wantsSignup(const QUrl &uri);

} // namespace tandivo::auth
