#include "services/sync/submit_or_queue.h"

#include "core/json.h"
#include "core/uuid.h"
#include "data/remote/api_client.h"
#include "services/sync/sync_engine.h"

#include <exception>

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
    // Written down before it goes: should the till die while the post is on
    // its way, the restart uploads it under the same UUID, and the service
    // answers a copy that did arrive as a repeat.
    co_await engine.enqueueHeld(kind, std::move(body), uuid);
    QString path = kind.path.toString();
    std::optional<boost::json::value> reply;
    SyncEngine::HeldOutcome outcome = SyncEngine::HeldOutcome::accepted;
    std::exception_ptr failure;
    try {
        reply = co_await engine.client().post(std::move(path), std::move(sent));
    } catch (const OfflineException &) {
        // No answer: it stays in the outbox.
        outcome = SyncEngine::HeldOutcome::unanswered;
    } catch (...) {
        // A refusal (or an answer that cannot be read) reaches the caller as
        // before, and nothing stays queued.
        outcome = SyncEngine::HeldOutcome::refused;
        failure = std::current_exception();
    }
    try {
        co_await engine.settleHeld(uuid, outcome);
    } catch (const std::exception &) {
        // What the service said is what counts: a row left pending is
        // uploaded later and answered as a repeat (or refused again).
    }
    if (failure)
        std::rethrow_exception(failure);
    if (outcome == SyncEngine::HeldOutcome::unanswered)
        co_return SubmitOutcome{std::nullopt, Submitted::queued};
    co_return SubmitOutcome{std::move(reply), Submitted::sent};
}

} // namespace tandivo
