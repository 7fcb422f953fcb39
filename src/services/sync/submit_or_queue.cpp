#include "services/sync/submit_or_queue.h"

#include "core/json.h"
#include "core/uuid.h"
#include "data/remote/api_client.h"
#include "services/sync/sync_engine.h"

namespace tandivo {

QCoro::Task<SubmitOutcome> submitOrQueue(SyncEngine &engine, DocumentKind kind, boost::json::object body)
{
    return submitOrQueue(engine, kind, std::move(body), uuidV4());
}

QCoro::Task<SubmitOutcome> submitOrQueue(SyncEngine &engine, DocumentKind kind, boost::json::object body,
                                         QString uuid)
{
    boost::json::object sent = body;
    sent["clientUuid"] = json::toJsonString(uuid);
    QString path = kind.path.toString();
    try {
        std::optional<boost::json::value> reply =
            co_await engine.client().post(std::move(path), std::move(sent));
        co_return SubmitOutcome{std::move(reply), Submitted::sent};
    } catch (const OfflineException &) {
        // No answer: queued below, outside the handler, where waiting is allowed.
    }
    co_await engine.enqueue(kind, std::move(body), uuid);
    co_return SubmitOutcome{std::nullopt, Submitted::queued};
}

} // namespace tandivo
