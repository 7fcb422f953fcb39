// The spreadsheet imports of the import dialog: "/products/import" and "/cash/import".
#include "caller_rules.h"
#include "cash_books.h"
#include "cash_import.h"
#include "http_json.h"
#include "json_members.h"
#include "import_rows.h"
#include "product_import.h"
#include "product_records.h"
#include "routes.h"

#include <httplib.h>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// Body and rows are read before the transaction starts, so a malformed request never opens one.
// Both readers are given the reply, so a plain return is enough when they yield nothing.
void productImport(SharedStore &store, const Caller &caller, const httplib::Request &req,
                   httplib::Response &res)
{
    const std::optional<bj::object> body = readJsonObject(req, res, "The import must be an object.");
    if (!body)
        return;
    const std::optional<std::vector<ImportRow>> rows = readImportRows(*body, res);
    if (!rows)
        return;
    sendJson(res, store.transaction([&](StandinStore &s) {
        // The branch is looked up inside the same transaction that stores the opening stock, so it
        // cannot change in between.
        return importProducts(s, *rows, branchFor(s, caller.branchId()), nowSeconds());
    }));
}

// The options are optional: one that is absent or null keeps its default, while one of the wrong
// type is refused with 400 rather than ignored. They are checked before the rows, so a bad option
// is the first thing reported.
void cashImport(SharedStore &store, const httplib::Request &req, httplib::Response &res)
{
    const std::optional<bj::object> body = readJsonObject(req, res, "The import must be an object.");
    if (!body)
        return;
    CashImportOptions options;
    if (const bj::value *dayFirst = body->if_contains("dayFirst"); dayFirst && !dayFirst->is_null()) {
        if (!dayFirst->is_bool()) {
            sendError(res, 400, "\"dayFirst\" must be true or false.");
            return;
        }
        options.dayFirst = dayFirst->get_bool();
    }
    if (const bj::value *book = body->if_contains("defaultBookName"); book && !book->is_null()) {
        // An empty name is refused, not taken as "no default"; a client without one leaves the
        // member out or sends null.
        if (!book->is_string() || book->get_string().empty()) {
            sendError(res, 400, "\"defaultBookName\" must be a name.");
            return;
        }
        options.defaultBook = std::string(book->get_string());
    }
    if (const bj::value *uuid = body->if_contains("clientUuid"); uuid && !uuid->is_null()) {
        if (!uuid->is_string() || uuid->get_string().empty()) {
            sendError(res, 400, "\"clientUuid\" must be text.");
            return;
        }
        options.clientUuid = std::string(uuid->get_string());
    }
    const std::optional<std::vector<ImportRow>> rows = readImportRows(*body, res);
    if (!rows)
        return;
    // The reply is sent after the transaction has returned its result, so the store is not held
    // while the response is written.
    sendJson(res, store.transaction(
                      [&](StandinStore &s) { return importCashEntries(s, *rows, options, nowSeconds()); }));
}

} // namespace

void addImportRoutes(Routes &routes)
{
    // The handlers below capture the store by reference and run long after this function returns,
    // so it must outlive the routes.
    SharedStore &store = routes.store();
    routes.post("/products/import",
                [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                    // The rule is given the response as well, so a refused caller is answered
                    // there and nothing follows here.
                    if (mayManageBusiness(caller, res))
                        productImport(store, caller, req, res);
                });
    // The cash book is the owner's, its history too.
    routes.post("/cash/import",
                [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                    if (keepsTheCash(caller, res))
                        cashImport(store, req, res);
                });
    routes.get("/cash/imports", [&store](const Caller &caller, const httplib::Request &, httplib::Response &res) {
        if (keepsTheCash(caller, res))
            sendJson(res, store.transaction([](StandinStore &s) { return cashImports(s); }));
    });
    // The pattern takes exactly one path segment as the batch: "/cash/imports/imp-1" gives
    // "imp-1", and a further slash does not match.
    routes.del(R"(/cash/imports/([^/]+))",
               [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                   if (!keepsTheCash(caller, res))
                       return;
                   const std::string batch = req.matches[1].str();
                   const std::optional<bj::object> body = readJsonObject(req, res, "The undo must be an object.");
                   if (!body)
                       return;
                   const std::optional<std::string> clientUuid = textMember(*body, "clientUuid");
                   // Required here, unlike in the import itself, where it may be left out.
                   if (!clientUuid || clientUuid->empty()) {
                       sendError(res, 400, "clientUuid is required.");
                       return;
                   }
                   const std::optional<size_t> removed =
                       store.transaction([&](StandinStore &s) { return undoCashImport(s, batch, *clientUuid); });
                   // Tests whether there is a result, not whether the count is above 0: a result
                   // of 0 is still answered with "removed" 0, and only no result gives 404.
                   if (!removed)
                       sendError(res, 404, "Not found.");
                   else
                       sendJson(res, bj::object{{"removed", *removed}});
               });
}

} // namespace tandivo::standin
