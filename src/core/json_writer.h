#pragma once

// The one writer of outgoing JSON text. Numbers are printed in plain decimal
// ("12.5", "2.0", "0.0000001"), never in exponent form; member order is kept.

#include "core/json.h"

#include <QByteArray>
#include <string>
#include <string_view>

namespace tandivo::json {

void writeJson(std::string &out, const bj::value &v);
std::string writeJson(const bj::value &v);
QByteArray toJsonBytes(const bj::value &v);
inline QString toJsonText(const bj::value &v)
{
    return QString::fromUtf8(toJsonBytes(v));
}

// A double in plain decimal with at least one decimal ("2.0"); non-finite gives "null".
std::string formatDouble(double d);

// Appends `s` as the inside of a JSON string (quotes, backslashes and control
// characters escaped; the quotes around it are the caller's).
void appendJsonEscaped(std::string &out, std::string_view s);

} // namespace tandivo::json
