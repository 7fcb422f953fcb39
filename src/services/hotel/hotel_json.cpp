/*
 * Gives the hotel's parsers their member reads, which differ in the JSON kinds they accept and
 * report any other kind as none, 0 or an invalid date.
 */
#include "services/hotel/hotel_json.h"

#include "core/day_span.h"
#include "core/json_convert.h"

namespace tandivo::hotel {

std::optional<QString> idTextOf(const json::bj::object &o, std::string_view key)
{
    const json::bj::value *v = json::member(o, key);
    // Numbers are taken too, so the id 12 and the id "12" give the same text; true gives none
    // here, while sentTextOf gives "true".
    if (!v || !(v->is_string() || v->is_number()))
        return std::nullopt;
    return json::textForm(*v);
}

std::optional<QString> plainTextOf(const json::bj::object &o, std::string_view key)
{
    const json::bj::value *v = json::member(o, key);
    if (!v || !v->is_string())
        return std::nullopt;
    return json::toQString(v->get_string());
}

std::optional<QString> sentTextOf(const json::bj::object &o, std::string_view key)
{
    const json::bj::value *v = json::member(o, key);
    if (!v || v->is_object() || v->is_array())
        return std::nullopt;
    return json::textForm(*v);
}

double amountOf(const json::bj::object &o, std::string_view key)
{
    return json::numberOrAt(json::member(o, key), 0);
}

QDate localDayOf(const json::bj::object &o, std::string_view key)
{
    const std::optional<QString> text = plainTextOf(o, key);
    return text ? localDayOfText(*text) : QDate();
}

} // namespace tandivo::hotel
