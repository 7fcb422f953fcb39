#pragma once

// Manufacturing on the service: production runs (read as they stream in),
// recipes, a run recorded as a draft, and the two actions that move stock,
// completing a draft and cancelling a run. Those three carry the client UUID
// of the screen's action key, the same on every retry, so that a lost answer
// then a retry takes the materials once (and makes one draft), and are kept
// until the service answered them (send_action.h).
//
//     ProductionService production(scope.api(), scope.syncEngine());
//     co_await production.complete(run.id, m_completeKey);

#include "services/manufacturing/production_drafts.h"
#include "services/manufacturing/production_records.h"
#include "services/sync/action_key.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>

#include <optional>

namespace tandivo {

class ApiClient;
class SyncEngine;

class ProductionService
{
public:
    ProductionService(ApiClient &api, SyncEngine &engine) : m_api(api), m_engine(engine) {}

    // GET "/manufacturing/runs" through the streamed path, in the service's order.
    QCoro::Task<QList<ProductionRun>> runs();
    // GET "/manufacturing/recipes", in the service's order.
    QCoro::Task<QList<Recipe>> recipes();
    // POST "/manufacturing/runs" {..., clientUuid}: the service keeps it as a draft.
    QCoro::Task<> saveDraft(RunDraft draft, ActionKey key);
    // POST "/manufacturing/runs/<id>/complete" {clientUuid}.
    QCoro::Task<> complete(QString runId, ActionKey key);
    // POST "/manufacturing/runs/<id>/cancel" {clientUuid}.
    QCoro::Task<> cancel(QString runId, ActionKey key);
    // POST "/manufacturing/recipes", or PUT "/manufacturing/recipes/<id>" for one that exists.
    QCoro::Task<> saveRecipe(std::optional<QString> recipeId, RecipeDraft draft);

private:
    QCoro::Task<> act(QString runId, QString action, ActionKey key);

    ApiClient &m_api;
    SyncEngine &m_engine;
};

} // namespace tandivo
