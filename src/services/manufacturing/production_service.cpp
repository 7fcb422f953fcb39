/*
 * Reads the manufacturing lists and sends the changes made to runs and recipes. A saved draft, a
 * completion and a cancellation go through the sync engine under an action key, which is marked
 * done only after the send has returned, so a send that throws leaves it pending. Recipes are
 * saved by plain calls to the API client, without a key.
 */
#include "services/manufacturing/production_service.h"

#include "data/remote/api_client.h"
#include "data/remote/api_path.h"
#include "data/remote/streamed_list.h"
#include "services/sync/send_action.h"

namespace tandivo {

QCoro::Task<QList<ProductionRun>> ProductionService::runs()
{
    QCoro::Task<QList<ProductionRun>> reading =
        readStreamedList<ProductionRun>(m_api, QStringLiteral("/manufacturing/runs"), ApiQuery{}, "a production run");
    co_return co_await std::move(reading);
}

QCoro::Task<QList<Recipe>> ProductionService::recipes()
{
    const std::optional<json::bj::value> answer = co_await m_api.get(QStringLiteral("/manufacturing/recipes"));
    const json::bj::value list = answer.value_or(nullptr);
    QList<Recipe> out;
    // One element that is no object, or has no id, fails the whole list.
    for (const json::bj::value &v : json::asArray(list, "the recipes"))
        out.append(Recipe::fromJson(json::asObject(v, "a recipe")));
    co_return out;
}

QCoro::Task<> ProductionService::saveDraft(RunDraft draft, ActionKey key)
{
    // The body must be complete before the key sees it, and the key must see it before it is moved
    // into the request.
    json::bj::object body = draft.toJson();
    // The same draft saved again after a lost answer is the same run.
    key.uuidFor(body);
    ActionRequest request{.path = QStringLiteral("/manufacturing/runs"), .body = std::move(body)};
    co_await sendAction(m_engine, actions::productionRun, std::move(request), key);
    key.done();
}

QCoro::Task<> ProductionService::complete(QString runId, ActionKey key)
{
    co_await act(std::move(runId), QStringLiteral("complete"), std::move(key));
}

QCoro::Task<> ProductionService::cancel(QString runId, ActionKey key)
{
    co_await act(std::move(runId), QStringLiteral("cancel"), std::move(key));
}

QCoro::Task<> ProductionService::act(QString runId, QString action, ActionKey key)
{
    const QString path = apiPath(u"/manufacturing/runs/%1/%2", QStringList{runId, action});
    // Completing run 42 is keyed by "complete\|42" and cancelling it by "cancel\|42", so the two
    // are separate actions.
    json::bj::object body{{"clientUuid", json::toJsonString(key.uuidFor(action + u'|' + runId))}};
    // Any word but "complete" would be filed as a cancellation; complete() and cancel() pass the
    // only two in use.
    const ActionKind kind = action == u"complete" ? actions::productionCompletion : actions::productionCancel;
    ActionRequest request{.path = path, .body = std::move(body), .subject = runId};
    co_await sendAction(m_engine, kind, std::move(request), key);
    // Answered, a repeat included: the next press is another action.
    key.done();
}

QCoro::Task<> ProductionService::saveRecipe(std::optional<QString> recipeId, RecipeDraft draft)
{
    json::bj::object body = draft.toJson();
    // The id goes only into the path: the body is the same for a new recipe and a changed one.
    if (recipeId) {
        const QString path = apiPath(u"/manufacturing/recipes/%1", QStringList{*recipeId});
        co_await m_api.put(path, std::move(body));
    } else {
        co_await m_api.post(QStringLiteral("/manufacturing/recipes"), std::move(body));
    }
}

} // namespace tandivo
