#pragma once

// The configurations the service keeps for outside services (messaging, the
// payment gateways, the online store), each one record of the kind
// "service_config". Their secrets are write-only: stored, never answered;
// an answer says only whether each is held.

#include "http_json.h"
#include "routes.h"
#include "standin_store.h"
#include "text_rules.h"

#include <httplib.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace tandivo::standin {

inline constexpr std::string_view kServiceConfigKind = "service_config";
// The payment gateways' configuration, whose "provider" the till follows.
inline constexpr std::string_view kPaymentConfig = "payments";

inline bj::object serviceConfig(StandinStore &s, std::string_view id)
{
    std::optional<bj::object> held = s.record(kServiceConfigKind, id);
    if (held)
        return *held;
    return bj::object{{"id", id}};
}

// Only administrators see and change these configurations; anyone else gets 403.
inline bool mayConfigureServices(const Caller &caller, httplib::Response &res)
{
    if (caller.role() == "ADMIN")
        return true;
    sendError(res, 403, "You do not have permission to do that.");
    return false;
}

// A member's text in `config`, "" when it holds none.
inline std::string configText(const bj::object &config, std::string_view key)
{
    const bj::value *v = config.if_contains(key);
    return v && v->is_string() ? std::string(v->get_string()) : std::string();
}

inline bool hasConfigText(const bj::object &config, std::string_view key)
{
    return !trimmedText(configText(config, key)).empty();
}

// Copies the listed members of `update` that are present into `next`; each
// must be text (trimmed when kept). A secret sent as an empty text is
// erased. On the first member that is no text answers 400 and gives false.
inline bool takeTexts(bj::object &next, const bj::object &update,
                      std::initializer_list<std::string_view> keys, httplib::Response &res)
{
    for (const std::string_view key : keys) {
        const bj::value *v = update.if_contains(key);
        if (!v)
            continue;
        if (!v->is_string()) {
            std::string complaint = "\"";
            complaint.append(key).append("\" must be text.");
            sendError(res, 400, complaint);
            return false;
        }
        next[key] = trimmedText(v->get_string());
    }
    return true;
}

// As takeTexts, for booleans.
inline bool takeFlags(bj::object &next, const bj::object &update,
                      std::initializer_list<std::string_view> keys, httplib::Response &res)
{
    for (const std::string_view key : keys) {
        const bj::value *v = update.if_contains(key);
        if (!v)
            continue;
        if (!v->is_bool()) {
            std::string complaint = "\"";
            complaint.append(key).append("\" must be true or false.");
            sendError(res, 400, complaint);
            return false;
        }
        next[key] = v->get_bool();
    }
    return true;
}

// The public members of `config` as an answer: the listed ones, "" for
// those never set.
inline bj::object publicMembers(const bj::object &config, std::initializer_list<std::string_view> keys)
{
    bj::object out;
    for (const std::string_view key : keys)
        out[key] = configText(config, key);
    return out;
}

} // namespace tandivo::standin
