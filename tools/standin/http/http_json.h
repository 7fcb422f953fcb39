#pragma once

// JSON answers and request bodies for the routes.

#include "value_rules.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <optional>
#include <string_view>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace tandivo::standin {

void sendJson(httplib::Response &res, const boost::json::value &body, int status = 200);
// {"error": text} with the status.
void sendError(httplib::Response &res, int status, std::string_view text);

// The request body as a JSON object, or as a list. When it is not, or holds
// a value no record can keep (value_rules.h), answers 400 (with `complaint`
// when it is JSON of another kind) and gives nothing.
// `signedKeys`: top-level keys the route takes below zero on purpose.
std::optional<boost::json::object> readJsonObject(const httplib::Request &req, httplib::Response &res,
                                                  std::string_view complaint, SignedKeys signedKeys = {});
std::optional<boost::json::array> readJsonArray(const httplib::Request &req, httplib::Response &res,
                                                std::string_view complaint);
// A list whose elements are judged one by one (an upload: one impossible
// document is refused alone, not the batch).
std::optional<boost::json::array> readJsonBatch(const httplib::Request &req, httplib::Response &res,
                                                std::string_view complaint);

} // namespace tandivo::standin
