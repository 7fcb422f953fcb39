#pragma once

// The lenient reads of the hotel's answers: one odd record must not hide the
// others, so a value of an unexpected kind reads as missing instead of
// failing the whole answer. Numbers read as the service's numbers do
// (numbers or numeric text, 0 when neither).

#include "core/json.h"

#include <QDate>
#include <QString>

#include <optional>
#include <string_view>

namespace tandivo::hotel {

// The text form of a member that is text or a number (an id, a room
// number); none when it is missing or of another kind.
std::optional<QString> idTextOf(const json::bj::object &o, std::string_view key);
// A member that is text; none otherwise.
std::optional<QString> plainTextOf(const json::bj::object &o, std::string_view key);
// The text form of any member that is there and not null ("2", "true"); none otherwise.
std::optional<QString> sentTextOf(const json::bj::object &o, std::string_view key);
// A number or numeric text; 0 when it is neither.
double amountOf(const json::bj::object &o, std::string_view key);
// The local calendar day of a date-time text; invalid when it does not read as one.
QDate localDayOf(const json::bj::object &o, std::string_view key);

} // namespace tandivo::hotel
