/*
 * Takes error reports from clients and stores them under the caller's user ID with the time of
 * receipt. Each text is shortened before it reaches the store.
 */
#include "http_json.h"
#include "routes.h"

#include "core/json_convert.h"

#include <httplib.h>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// The client cuts its reports to these lengths; the service keeps no more.
constexpr size_t kWhereLimit = 200;
constexpr size_t kMessageLimit = 2000;

// The first `limit` characters (UTF-8 code points) of a text.
std::string cut(std::string text, size_t limit)
{
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character, so the cut falls only before a new one.
        // With limit 2, "aɛb" is cut at byte 3, where "b" would be the third character.
        const bool startsCharacter = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (startsCharacter && characters++ == limit) {
            text.resize(i);
            break;
        }
    }
    return text;
}

// Missing and null both give ""; a value that is not a string is kept in its text form, not
// refused.
std::string member(const bj::object &o, std::string_view key, size_t limit)
{
    const bj::value *v = o.if_contains(key);
    return cut(v && !v->is_null() ? tandivo::json::textForm(*v).toStdString() : std::string(), limit);
}

} // namespace

void addErrorReportRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.post("/errors/report", [&store](const Caller &caller, const httplib::Request &req,
                                           httplib::Response &res) {
        const std::optional<bj::object> o = readJsonObject(req, res, "The report must be an object.");
        if (!o)
            return;
        store.transaction([&](StandinStore &s) {
            s.addErrorReport(caller.userId, member(*o, "where", kWhereLimit),
                             member(*o, "message", kMessageLimit), nowSeconds());
        });
        res.status = 204;
    });
}

} // namespace tandivo::standin
