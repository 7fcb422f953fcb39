// "/sync/pull": the products, customers and stock items (of the branch of
// the query "branchId", else of every branch) that a till keeps at hand.
// Uploads come in through routes_documents.cpp.
#include "http_json.h"
#include "routes.h"

#include <httplib.h>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

std::optional<std::string> queryValue(const httplib::Request &req, const char *name)
{
    if (!req.has_param(name) || req.get_param_value(name).empty())
        return std::nullopt;
    return req.get_param_value(name);
}

} // namespace

void addSyncRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    StreamWatch &streams = routes.streams();
    // At shop size the answer is over a hundred megabytes: written as it is read.
    routes.get("/sync/pull",
               [&store, &streams](const Caller &, const httplib::Request &req, httplib::Response &res) {
                   const std::optional<std::string> branchId = queryValue(req, "branchId");
                   auto reader = std::make_shared<StoreReader>(store.file());
                   auto answer = std::make_shared<StreamedJson>(streams.started(req.path));
                   answer->text(R"({"products":)")
                       .list(storedRows(reader, reader->records("product")))
                       .text(R"(,"customers":)")
                       .list(storedRows(reader, reader->records("customer")))
                       .text(R"(,"stockItems":)")
                       .list(stockRows(reader, reader->stockItems(branchId)))
                       .text("}");
                   sendStreamed(res, std::move(answer));
               });
    // A tool for tests: the streamed answers still being written, with how
    // many elements of their lists have gone so far.
    routes.get("/standin/streams",
               [&streams](const Caller &, const httplib::Request &, httplib::Response &res) {
                   bj::array open;
                   for (const auto &[path, elements] : streams.unfinished())
                       open.push_back(bj::object{{"path", path}, {"elements", elements}});
                   sendJson(res, bj::object{{"unfinished", std::move(open)}});
               });
}

} // namespace tandivo::standin
