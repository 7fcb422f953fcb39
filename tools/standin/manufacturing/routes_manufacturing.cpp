// Manufacturing: "/manufacturing/recipes" (list, make, change) and
// "/manufacturing/runs" (the runs newest first, written as they are read; a
// draft recorded, and "/complete" and "/cancel", each once per "clientUuid").
// The rules are production_runs.h's.
#include "first_answer.h"
#include "http_json.h"
#include "json_members.h"
#include "product_records.h"
#include "production_runs.h"
#include "routes.h"

#include <httplib.h>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// Both writing handlers here do their store work in one transaction and answer only after it
// returns. A Refusal thrown inside therefore skips the success answer and goes out with its own
// status and text.
void addRecipeRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.get("/manufacturing/recipes", [&store](const Caller &, const httplib::Request &, httplib::Response &res) {
        // The whole list is built within one transaction, so the recipes and the names and cost
        // prices servedRecipe looks up for them come from the same state of the store.
        sendJson(res, store.transaction([](StandinStore &s) {
            bj::array out;
            for (const bj::value &r : s.records(kRecipeKind))
                out.push_back(servedRecipe(s, r.as_object()));
            return out;
        }));
    });
    routes.post("/manufacturing/recipes", [&store](const Caller &, const httplib::Request &req,
                                                   httplib::Response &res) {
        const std::optional<bj::object> body = readJsonObject(req, res, "The recipe must be an object.");
        if (!body)
            return;
        try {
            const bj::object made = store.transaction([&](StandinStore &s) {
                // The checked record is what gets stored. The names and costs servedRecipe adds go
                // only into the answer, so a later read shows the prices of that moment rather
                // than those of today.
                const bj::object recipe = recipeRecord(s, *body, newRecordId("recipe-"), true);
                s.putRecord(kRecipeKind, recipe);
                return servedRecipe(s, recipe);
            });
            sendJson(res, made, 201);
        } catch (const Refusal &r) {
            sendError(res, r.status(), r.what());
        }
    });
    routes.put(R"(/manufacturing/recipes/([^/]+))", [&store](const Caller &, const httplib::Request &req,
                                                             httplib::Response &res) {
        const std::optional<bj::object> body = readJsonObject(req, res, "The recipe must be an object.");
        if (!body)
            return;
        const std::string id = req.matches[1];
        try {
            const bj::object saved = store.transaction([&](StandinStore &s) {
                // Looking up and writing share a transaction, so the 404 and the active flag are
                // judged on the very record being replaced.
                const std::optional<bj::object> old = s.record(kRecipeKind, id);
                if (!old)
                    throw Refusal(404, "No such recipe.");
                const bj::value *active = old->if_contains("active");
                // The flag comes from the stored record, not from the body: a recipe stored with
                // "active": false stays retired after an edit, while a missing or non-boolean flag
                // counts as active.
                const bj::object recipe =
                    recipeRecord(s, *body, id, !active || !active->is_bool() || active->get_bool());
                s.putRecord(kRecipeKind, recipe);
                return servedRecipe(s, recipe);
            });
            sendJson(res, saved);
        } catch (const Refusal &r) {
            sendError(res, r.status(), r.what());
        }
    });
}

void addRunRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.get("/manufacturing/runs", [&store, &streams = routes.streams()](
                                          const Caller &, const httplib::Request &req, httplib::Response &res) {
        // The rows are read while the answer is being written, which goes on after this handler
        // has returned. Reader and answer are therefore shared pointers handed on to the stream;
        // locals of the handler would be gone by then. The reader works on the store's file and
        // not through a transaction.
        auto reader = std::make_shared<StoreReader>(store.file());
        auto answer = std::make_shared<StreamedJson>(streams.started(req.path));
        answer->list(storedRows(reader, reader->records(kRunKind, true)));
        sendStreamed(res, std::move(answer));
    });
    routes.post("/manufacturing/runs", [&store](const Caller &caller, const httplib::Request &req,
                                                httplib::Response &res) {
        const std::optional<bj::object> body = readJsonObject(req, res, "The run must be an object.");
        if (!body)
            return;
        try {
            // A draft sent again under its client UUID (its answer lost) is the first draft.
            const Answered run = store.transaction([&](StandinStore &s) {
                return firstAnswer(s, "production_draft", *body, [&]() -> bj::value {
                    // The work is done on a copy: firstAnswer needs the "clientUuid" in the body,
                    // but the draft must not carry it. "recordedBy" is set after newDraftRun, so
                    // it names the caller whatever the body says.
                    bj::object draft = *body;
                    draft.erase("clientUuid");
                    bj::object made = newDraftRun(s, draft, nowSeconds());
                    made["recordedBy"] = recordedBy(caller);
                    s.putRecord(kRunKind, made);
                    return made;
                });
            });
            // A new draft is answered with 201 and a repeat with 200, the only sign by which a
            // client can tell them apart.
            sendJson(res, run.answer, run.repeat ? 200 : 201);
        } catch (const Refusal &r) {
            sendError(res, r.status(), r.what());
        }
    });
    for (const auto &[action, made] : {std::pair{"complete", runCompletionKind()},
                                       std::pair{"cancel", runCancellationKind()}}) {
        // The handler outlives the list this loop runs over, so it captures its own copy of the
        // kind. A reference to the loop's element would dangle by the first request.
        const DocumentKind kind = made;
        routes.post(std::string(R"(/manufacturing/runs/([^/]+)/)") + action,
                    [&store, kind](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                        // The body is not const because the run's id from the path is written into
                        // it, replacing a "runId" the client may have sent. The path alone decides
                        // which run is completed or cancelled.
                        std::optional<bj::object> body =
                            readJsonObject(req, res, "The request must be an object.");
                        if (!body)
                            return;
                        (*body)["runId"] = req.matches[1].str();
                        try {
                            const Received got = store.transaction(
                                [&](StandinStore &s) { return receiveDocument(s, kind, caller, *body, ""); });
                            sendJson(res, got.record);
                        } catch (const Refusal &r) {
                            sendError(res, r.status(), r.what());
                        }
                    });
    }
}

} // namespace

void addManufacturingRoutes(Routes &routes)
{
    // The demo is stored before the routes are added, so the first request already finds its
    // recipes and runs.
    seedDemoManufacturing(routes.store());
    addRecipeRoutes(routes);
    addRunRoutes(routes);
}

} // namespace tandivo::standin
