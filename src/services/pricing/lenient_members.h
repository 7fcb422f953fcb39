#pragma once

// Members of the back office's offer and voucher records, read leniently: a
// member missing, null or of another kind reads as none (or ""), never as a
// failure of the whole list.

#include "core/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tandivo::pricing {

// A string as it is, a number or flag as written; "" when missing or null.
QString lenientText(const json::bj::object &o, std::string_view key);
// lenientText, or none when the object has no such member.
std::optional<QString> presentText(const json::bj::object &o, std::string_view key);
// A number, or a text that reads as one.
std::optional<double> lenientNumber(const json::bj::object &o, std::string_view key);
// An ISO 8601 date-time text, in the offset it was written with.
std::optional<QDateTime> lenientMoment(const json::bj::object &o, std::string_view key);

} // namespace tandivo::pricing
