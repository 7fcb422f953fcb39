#include "services/sync/sync_engine.h"

#include "core/async.h"
#include "core/json_writer.h"
#include "core/uuid.h"
#include "data/remote/api_client.h"
#include "platform/preferences.h"
#include "services/sync/pull_rows.h"
#include "services/sync/sync_wire.h"

#include <QHash>

#include <algorithm>
#include <exception>
#include <memory>
#include <span>

namespace tandivo {

SyncEngine::SyncEngine(ApiClient &client, db::AppDatabase &database, platform::Preferences &preferences,
                       const Clock &clock)
    : m_client(client), m_outbox(database), m_reference(database), m_actions(client, database),
      m_preferences(preferences), m_clock(clock)
{}

QCoro::Task<QString> SyncEngine::enqueue(DocumentKind kind, boost::json::object payload,
                                         std::optional<QString> clientUuid)
{
    const QString uuid = clientUuid ? *clientUuid : uuidV4();
    payload["clientUuid"] = json::toJsonString(uuid);
    db::OutboxItemsCompanion row =
        db::OutboxItemsCompanion::insert(uuid, kind.entity.toString(), json::toJsonText(payload));
    co_await m_outbox.insert(std::move(row));
    co_return uuid;
}

QCoro::Task<> SyncEngine::enqueueHeld(DocumentKind kind, boost::json::object payload, QString clientUuid)
{
    m_held.insert(clientUuid);
    std::exception_ptr failure;
    try {
        co_await enqueue(kind, std::move(payload), clientUuid);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        m_held.remove(clientUuid);
        std::rethrow_exception(failure);
    }
}

QCoro::Task<> SyncEngine::settleHeld(QString clientUuid, HeldOutcome outcome)
{
    // Let go first: should the write fail, the row is still uploaded (and
    // answered as a repeat) rather than held for good.
    m_held.remove(clientUuid);
    switch (outcome) {
    case HeldOutcome::accepted: {
        QList<db::OutboxVerdict> verdicts{{clientUuid, true, 0, std::nullopt}};
        co_await m_outbox.applyVerdicts(std::move(verdicts));
        break;
    }
    case HeldOutcome::refused:
        co_await m_outbox.withdraw(clientUuid);
        break;
    case HeldOutcome::unanswered:
        break;
    }
}

QCoro::Task<int> SyncEngine::pushPending()
{
    QList<db::OutboxUpload> rows = co_await m_outbox.pendingUploads();
    // A document being posted straight goes with its own post.
    rows.removeIf([this](const db::OutboxUpload &row) { return m_held.contains(row.clientUuid); });
    if (rows.isEmpty()) {
        m_lastError.reset();
        co_await prune();
        co_return 0;
    }
    const QString device = deviceId();

    int accepted = 0;
    std::optional<QString> firstRefusal;
    for (qsizetype from = 0; from < rows.size(); from += batchSize) {
        const std::span<const db::OutboxUpload> batch(rows.constData() + from,
                                                      size_t(std::min(batchSize, rows.size() - from)));
        // A refusal counts from the attempts the row had when this run
        // selected it, so overlapping runs never count one refusal twice.
        QHash<QString, qint64> attemptsBefore;
        attemptsBefore.reserve(qsizetype(batch.size()));
        for (const db::OutboxUpload &row : batch)
            attemptsBefore.insert(row.clientUuid, row.attempts);

        QByteArray body = sync::pushBody(batch, device);
        const std::optional<boost::json::value> reply =
            co_await m_client.postJsonText(sync::pushPath.toString(), std::move(body));
        const QList<sync::PushResult> results = sync::readPushResults(reply);

        QList<db::OutboxVerdict> verdicts;
        verdicts.reserve(results.size());
        for (const sync::PushResult &r : results) {
            // Rows written while the request was under way were not sent: a
            // verdict on them (or on any other row) cannot be trusted.
            if (!attemptsBefore.contains(r.clientUuid))
                continue;
            if (r.accepted) {
                ++accepted;
                verdicts.append({r.clientUuid, true, 0, std::nullopt});
                continue;
            }
            verdicts.append({r.clientUuid, false, attemptsBefore.value(r.clientUuid) + 1, r.refusal});
            if (!firstRefusal)
                firstRefusal = r.refusal;
        }
        if (!verdicts.isEmpty())
            co_await m_outbox.applyVerdicts(std::move(verdicts));
    }

    m_lastError = std::move(firstRefusal);
    co_await prune();
    co_return accepted;
}

QCoro::Task<qint64> SyncEngine::pendingCount()
{
    return m_outbox.countPending();
}

QCoro::Task<qint64> SyncEngine::parkedCount()
{
    const db::OutboxCounts c = co_await m_outbox.counts();
    co_return c.parked;
}

QCoro::Task<db::OutboxCounts> SyncEngine::counts()
{
    return m_outbox.counts();
}

QCoro::Task<QList<db::OutboxItem>> SyncEngine::parkedItems()
{
    return m_outbox.parked();
}

QCoro::Task<int> SyncEngine::prune()
{
    return m_outbox.deleteSyncedBefore(m_clock.now().addSecs(-keepUploadedSeconds));
}

QCoro::Task<sync::Pulled> SyncEngine::pullDown(std::optional<QString> branchId)
{
    ApiQuery query;
    if (branchId)
        query.append({QStringLiteral("branchId"), *branchId});
    const int staging = co_await m_reference.startStaging();
    // Read and staged on the database's worker, one chunk after another: the
    // interface thread only passes the bytes on.
    auto reader = std::make_shared<sync::PullRowReader>();
    db::ReferenceStore *const reference = &m_reference;
    // Named, not temporaries of the co_await expressions (GCC 12 destroys
    // those twice).
    BodySink sink = [reference, staging, reader](QByteArray chunk) {
        return reference->stage(staging, [reader, chunk = std::move(chunk)](db::StagedRows &rows) {
            reader->write(std::string_view(chunk.constData(), size_t(chunk.size())),
                          [&rows](db::ReferenceTable table, std::string_view id, std::string_view json) {
                              rows.add(table, id, json);
                          });
        });
    };
    std::function<void(db::StagedRows &)> finish = [reader](db::StagedRows &) { reader->finish(); };
    const QString path = sync::pullPath.toString();
    std::exception_ptr failure;
    sync::Pulled pulled;
    try {
        co_await m_client.getStreamed(path, std::move(query), std::move(sink));
        co_await m_reference.stage(staging, std::move(finish));
        pulled.changes = co_await m_reference.commitStaging(staging);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        try {
            co_await m_reference.dropStaging(staging);
        } catch (const std::exception &) {
            // The connection's own tables die with it; the pull's failure is what counts.
        }
        std::rethrow_exception(failure);
    }
    // Read here only once the worker's last step ended.
    pulled.rejected = reader->rejected();
    co_return pulled;
}

QString SyncEngine::deviceId()
{
    if (m_deviceId)
        return *m_deviceId;
    const QString key = QString::fromLatin1(deviceIdKey);
    std::optional<QString> id = m_preferences.text(key);
    if (!id || id->isEmpty()) {
        id = uuidV4();
        // Kept here from now on; the file is written off the interface thread.
        startDetached(m_preferences.storeOffThread(key, *id));
    }
    m_deviceId = id;
    return *id;
}

} // namespace tandivo
