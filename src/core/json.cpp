/*
 * Turns JSON text into Boost.JSON values and checks a value's kind, raising FormatError for either
 * failure. The QString parse converts to UTF-8 and ends in the string_view one, so the same
 * nesting limit holds for both.
 */
#include "core/json.h"

#include <boost/json/parse.hpp>

namespace tandivo::json {

const bj::parse_options &parseOptions()
{
    static const bj::parse_options options = [] {
        bj::parse_options o;
        o.max_depth = maxDepth;
        return o;
    }();
    return options;
}

bj::value parse(std::string_view text)
{
    boost::system::error_code ec;
    // The error-code form reports bad syntax and too deep nesting through ec, so Boost's own
    // wording never reaches the message.
    bj::value v = bj::parse(text, ec, {}, parseOptions());
    if (ec)
        throw FormatError("The server sent data that is not valid JSON.");
    return v;
}

bj::value parse(const QString &text)
{
    return parse(text.toUtf8());
}

const bj::object &asObject(const bj::value &v, std::string_view what)
{
    if (const bj::object *o = v.if_object())
        return *o;
    throw FormatError("Unexpected data: " + std::string(what) + " is not an object.");
}

const bj::array &asArray(const bj::value &v, std::string_view what)
{
    if (const bj::array *a = v.if_array())
        return *a;
    throw FormatError("Unexpected data: " + std::string(what) + " is not a list.");
}

} // namespace tandivo::json
