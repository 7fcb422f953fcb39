// What the purchasing screen reads beside its purchases: "/suppliers" (list
// create and edit) and "/branches". A supplier needs a name;
// an edit keeps its id.
#include "http_json.h"
#include "json_members.h"
#include "product_records.h"
#include "routes.h"
#include "text_rules.h"

#include <httplib.h>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// Optional fields are stored trimmed, and missing or blank ones as null, so a field of blanks and
// no field at all read the same later.
bj::value textOrNull(const bj::object &o, std::string_view key)
{
    const std::optional<std::string> t = textMember(o, key);
    if (!t || trimmedText(*t).empty())
        return nullptr;
    return bj::value(trimmedText(*t));
}

} // namespace

void addSupplierRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    // Both lists are plain reads of one record kind. Each handler owns a copy of its kind, as the
    // loop variables are gone when a request comes.
    for (const auto &[path, kind] : {std::pair{"/suppliers", "supplier"}, std::pair{"/branches", "branch"}}) {
        routes.get(path, [&store, &streams = routes.streams(), kind = std::string(kind)](
                             const Caller &, const httplib::Request &req, httplib::Response &res) {
            // The rows come from a reader on the store's file, not through a transaction, and go
            // to the stream without a filter.
            auto reader = std::make_shared<StoreReader>(store.file());
            auto answer = std::make_shared<StreamedJson>(streams.started(req.path));
            answer->list(storedRows(reader, reader->records(kind)));
            sendStreamed(res, std::move(answer));
        });
    }
    routes.post("/suppliers", [&store](const Caller &, const httplib::Request &req, httplib::Response &res) {
        const std::optional<bj::object> body = readJsonObject(req, res, "The supplier must be an object.");
        if (!body)
            return;
        // Trimmed before the test, so a name of blanks is refused like a missing one.
        const std::string name = trimmedText(textMember(*body, "name").value_or(""));
        if (name.empty()) {
            sendError(res, 400, "Give the supplier a name.");
            return;
        }
        // The id is made here; an "id" in the body is ignored.
        const bj::object supplier{{"id", newRecordId("sup-")},
                                  {"name", name},
                                  {"contactPerson", textOrNull(*body, "contactPerson")},
                                  {"phone", textOrNull(*body, "phone")},
                                  {"email", textOrNull(*body, "email")},
                                  {"address", textOrNull(*body, "address")}};
        store.transaction([&](StandinStore &s) { s.putRecord("supplier", supplier); });
        sendJson(res, supplier, 201);
    });
    routes.put(R"(/suppliers/([^/]+))", [&store](const Caller &, const httplib::Request &req,
                                                 httplib::Response &res) {
        const std::string id = req.matches[1].str();
        const std::optional<bj::object> body = readJsonObject(req, res, "The supplier must be an object.");
        if (!body)
            return;
        // The name is checked before the supplier is looked up, so a blank name for an unknown id
        // gets 400, not 404.
        const std::string name = trimmedText(textMember(*body, "name").value_or(""));
        if (name.empty()) {
            sendError(res, 400, "Give the supplier a name.");
            return;
        }
        // Looking up and writing share one transaction, and an unknown id writes nothing, so an
        // edit does not create a supplier.
        const std::optional<bj::object> saved = store.transaction([&](StandinStore &s) -> std::optional<bj::object> {
            if (!s.record("supplier", id))
                return std::nullopt;
            // The record is replaced whole: an optional field the body leaves out becomes null
            // instead of keeping its old value, so the caller has to send the complete supplier.
            const bj::object supplier{{"id", id},
                                      {"name", name},
                                      {"contactPerson", textOrNull(*body, "contactPerson")},
                                      {"phone", textOrNull(*body, "phone")},
                                      {"email", textOrNull(*body, "email")},
                                      {"address", textOrNull(*body, "address")}};
            s.putRecord("supplier", supplier);
            return supplier;
        });
        if (!saved) {
            sendError(res, 404, "Supplier not found.");
            return;
        }
        sendJson(res, *saved);
    });
}

} // namespace tandivo::standin
