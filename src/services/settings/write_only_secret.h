#pragma once

// A secret typed for an outside service (a mail password, a gateway key):
// the service only ever says whether one is stored, so an empty field means
// "keep the stored one". A field of spaces alone counts as empty, since
// sending it would erase what is stored.
//
//     putTypedSecret(body, "smtpPass", m_password->text());

#include <boost/json/object.hpp>

#include <QString>

#include <optional>
#include <string_view>

namespace tandivo {

// The secret to send: the typed text trimmed; none when nothing is left.
std::optional<QString> typedSecret(const QString &typed);
// Puts the typed secret under `key` when there is one to send.
void putTypedSecret(boost::json::object &body, std::string_view key, const QString &typed);

} // namespace tandivo
