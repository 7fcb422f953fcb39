/*
 * Reads single members of a record so that a bad value becomes none or an empty text; the caller
 * sees no difference between a missing moment and an unreadable one.
 */
#include "services/pricing/lenient_members.h"

#include "core/iso_time.h"
#include "core/json_convert.h"

namespace tandivo::pricing {

namespace bj = json::bj;

QString lenientText(const bj::object &o, std::string_view key)
{
    const bj::value *v = json::member(o, key);
    if (!v || v->is_null())
        return QString();
    return json::textForm(*v);
}

std::optional<QString> presentText(const bj::object &o, std::string_view key)
{
    // Keeps a missing member apart from an empty text, where lenientText gives "" for both.
    if (!json::member(o, key))
        return std::nullopt;
    return lenientText(o, key);
}

std::optional<double> lenientNumber(const bj::object &o, std::string_view key)
{
    return json::numberOrNull(o, key);
}

std::optional<QDateTime> lenientMoment(const bj::object &o, std::string_view key)
{
    const bj::value *v = json::member(o, key);
    // A number is not taken for a timestamp: only text is parsed.
    if (!v || !v->is_string())
        return std::nullopt;
    const std::optional<IsoTime> t = readIsoTime(json::toQString(v->get_string()));
    if (!t)
        return std::nullopt;
    return toDateTime(*t);
}

} // namespace tandivo::pricing
