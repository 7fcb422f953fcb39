#pragma once

// A read whose answer may carry a secret (a verify token) or configures
// one: taken past the response cache, so that it is never written to the
// local database nor served from an old copy.

#include <boost/json/value.hpp>

#include <QCoro/QCoroTask>

#include <QString>

namespace tandivo {

class ApiClient;

// GET `path`; the answer's JSON (null for an empty body). Failures as the
// client's get(), except that no answer is never served from the cache.
QCoro::Task<boost::json::value> readUncached(ApiClient &api, QString path);

} // namespace tandivo
