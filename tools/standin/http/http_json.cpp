/*
 * Turns request bodies into checked JSON containers and writes JSON answers. The public readers
 * share one template, which parses the body, judges its values unless told not to, and then takes
 * out the object or list asked for. When a reader gives nothing, the 400 or 422 is already in the
 * response, so the route only has to return.
 */
#include "http_json.h"

#include "value_rules.h"

#include "core/json.h"
#include "core/json_writer.h"

#include <boost/json/object.hpp>
#include <httplib.h>

#include <type_traits>

namespace tandivo::standin {

void sendJson(httplib::Response &res, const boost::json::value &body, int status)
{
    res.status = status;
    res.set_content(tandivo::json::writeJson(body), "application/json; charset=utf-8");
}

void sendError(httplib::Response &res, int status, std::string_view text)
{
    sendJson(res, boost::json::object{{"error", text}}, status);
}

namespace {

// `checked` false leaves only the parse. On success the response is untouched.
std::optional<boost::json::value> readJson(const httplib::Request &req, httplib::Response &res, bool checked,
                                           SignedKeys signedKeys = {})
{
    std::optional<boost::json::value> v;
    try {
        v = tandivo::json::parse(std::string_view(req.body));
    } catch (const tandivo::json::FormatError &) {
        sendError(res, 400, "The request body is not valid JSON.");
        return std::nullopt;
    }
    if (checked) {
        if (std::optional<std::string> why = impossibleValue(*v, signedKeys)) {
            sendError(res, 400, *why);
            return std::nullopt;
        }
        // Comes after the impossible-value check, so a body with both faults gets 400 and not 422.
        if (std::optional<std::string> why = fractionOfACent(*v)) {
            sendError(res, 422, *why);
            return std::nullopt;
        }
    }
    return v;
}

template <typename T>
std::optional<T> readJsonAs(const httplib::Request &req, httplib::Response &res, std::string_view complaint,
                            bool checked = true, SignedKeys signedKeys = {})
{
    std::optional<boost::json::value> v = readJson(req, res, checked, signedKeys);
    if (!v)
        return std::nullopt;
    // Must be `if constexpr`: the branch not taken returns the other container type and would not
    // compile for this T.
    if constexpr (std::is_same_v<T, boost::json::object>) {
        // `v` is local, so its contents can be moved out instead of copied.
        if (boost::json::object *o = v->if_object())
            return std::move(*o);
    } else {
        if (boost::json::array *a = v->if_array())
            return std::move(*a);
    }
    sendError(res, 400, complaint);
    return std::nullopt;
}

} // namespace

std::optional<boost::json::object> readJsonObject(const httplib::Request &req, httplib::Response &res,
                                                  std::string_view complaint, SignedKeys signedKeys)
{
    return readJsonAs<boost::json::object>(req, res, complaint, true, signedKeys);
}

std::optional<boost::json::array> readJsonArray(const httplib::Request &req, httplib::Response &res,
                                                std::string_view complaint)
{
    return readJsonAs<boost::json::array>(req, res, complaint);
}

std::optional<boost::json::array> readJsonBatch(const httplib::Request &req, httplib::Response &res,
                                                std::string_view complaint)
{
    // With the checks off, the caller must judge each element; a body that is not JSON, or not a
    // list, is still refused whole.
    return readJsonAs<boost::json::array>(req, res, complaint, false);
}

} // namespace tandivo::standin
