/*
 * Answers "/health" with fixed members and the server's role, which is read once when the route is
 * added.
 */
#include "http_json.h"
#include "routes.h"

#include <boost/json/object.hpp>

namespace tandivo::standin {

void addHealthRoutes(Routes &routes)
{
    routes.openGet("/health", [role = routes.serverRole()](const httplib::Request &, httplib::Response &res) {
        sendJson(res, boost::json::object{{"service", "tandivo"}, {"ok", true}, {"role", role}});
    });
}

} // namespace tandivo::standin
