#pragma once

#include <boost/json/object.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace tandivo::standin {

// A member's text when it is a JSON string; nothing when it is missing or of another kind.
inline std::optional<std::string> textMember(const boost::json::object &o, std::string_view key)
{
    const boost::json::value *v = o.if_contains(key);
    if (!v || !v->is_string())
        return std::nullopt;
    return std::string(v->get_string());
}

} // namespace tandivo::standin
