/*
 * Counts the till's unsent and refused sales, pushes what waits and reports the result of a press.
 * The public calls start detached coroutines: start() and uploadNow() both go through retry(),
 * which pushes first and counts after, while refresh() only counts. A successful count replaces
 * the three count members together and then emits changed(). As the till may close during an
 * await, the coroutines hold a QPointer to this object and test it before touching members again.
 */
#include "features/pos/uploads/till_uploads.h"

#include "core/async.h"
#include "core/outcome.h"
#include "features/pos/uploads/pending_report.h"
#include "services/scope/app_scope.h"
#include "services/sync/sync_engine.h"
#include "services/sync/sync_service.h"
#include "shared/snack_bar.h"
#include "shared/ui/user_message.h"

#include <QLabel>

#include <chrono>

namespace tandivo::pos {

TillUploads::TillUploads(AppScope &scope, QWidget *till) : QObject(till), m_scope(scope), m_till(till)
{
    if (SyncService *sync = scope.syncServiceIfAny())
        connect(sync, &SyncService::changed, this, &TillUploads::followSyncLoop);
}

void TillUploads::start()
{
    startDetached(retry());
}

void TillUploads::refresh()
{
    startDetached(count());
}

void TillUploads::uploadNow()
{
    startDetached(upload());
}

void TillUploads::followSyncLoop()
{
    // The loop's upload parked a sale: the chip names it with its refusal.
    const SyncService *sync = m_scope.syncServiceIfAny();
    // A recount starts only when the loop's figure differs from the last count, so other changes
    // of the loop cost no query.
    if (sync && sync->parked() != m_parked)
        refresh();
}

QCoro::Task<> TillUploads::count()
{
    SyncEngine *engine = &m_scope.syncEngine();
    QPointer<TillUploads> self(this);
    qint64 pending = 0;
    qint64 parked = 0;
    std::optional<QString> reason;
    // The results stay in locals until both queries are through, so a failure between them leaves
    // the old figures whole.
    try {
        QCoro::Task<db::OutboxCounts> counting = engine->counts();
        const db::OutboxCounts counts = co_await std::move(counting);
        pending = counts.pending;
        parked = counts.parked;
        if (parked > 0) {
            QCoro::Task<QList<db::OutboxItem>> listing = engine->parkedItems();
            const QList<db::OutboxItem> items = co_await std::move(listing);
            for (const db::OutboxItem &item : items) {
                if (item.lastError)
                    reason = item.lastError; // oldest first: the newest stays
            }
        }
    } catch (...) {
        co_return; // the counts stay as they were
    }
    if (!self)
        co_return;
    m_pending = pending;
    m_parked = parked;
    m_parkedReason = reason.value_or(QString());
    Q_EMIT changed();
}

QCoro::Task<> TillUploads::retry()
{
    SyncEngine *engine = &m_scope.syncEngine();
    QPointer<TillUploads> self(this);
    QCoro::Task<int> pushing = engine->pushPending();
    // outcomeOf() turns a failed push into a value, so the count below still runs.
    QCoro::Task<Outcome<int>> awaited = outcomeOf(std::move(pushing));
    const Outcome<int> pushed = co_await std::move(awaited);
    // Recorded through the local engine pointer, ahead of the check on self, so the error is kept
    // even when the till has closed.
    if (!pushed)
        engine->setLastError(ui::userMessage(pushed.error));
    if (!self)
        co_return;
    QCoro::Task<> counting = count();
    co_await std::move(counting);
}

QCoro::Task<> TillUploads::upload()
{
    if (m_uploading)
        co_return; // one press, one upload
    m_uploading = true;
    Q_EMIT changed();
    QPointer<TillUploads> self(this);
    // Taken before retry(), whose count overwrites m_pending: with 5 waiting and 3 sent, before is
    // 5 and after is 2.
    const qint64 before = m_pending;
    QCoro::Task<> retrying = retry();
    co_await std::move(retrying);
    if (!self)
        co_return;
    if (SyncService *sync = m_scope.syncServiceIfAny()) {
        QCoro::Task<> pass = sync->tick();
        co_await std::move(pass);
        if (!self)
            co_return;
    }
    m_uploading = false;
    Q_EMIT changed();
    const SyncEngine &engine = m_scope.syncEngine();
    const SyncService *sync = m_scope.syncServiceIfAny();
    PendingOutcome outcome{.before = before,
                           .after = m_pending,
                           .online = sync ? sync->online() : true,
                           .lastError = engine.lastError(),
                           .failed = m_parked};
    if (!m_parkedReason.isEmpty())
        outcome.failedReason = m_parkedReason;
    using namespace std::chrono_literals;
    if (m_till)
        SnackBar::show(m_till, pendingReport(outcome), SnackBar::defaultBackground, 6000ms);
}

} // namespace tandivo::pos
