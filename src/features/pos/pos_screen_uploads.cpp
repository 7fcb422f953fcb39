// The till's delivery note and its pending uploads.

#include "features/pos/pos_screen.h"

#include "core/async.h"
#include "features/pos/cart_provider.h"
#include "features/pos/delivery_note.h"
#include "features/pos/delivery_note_dialog.h"
#include "features/pos/pending_report.h"
#include "features/pos/till_bar.h"
#include "services/documents/receipt_template.h"
#include "services/scope/app_scope.h"
#include "services/session/session.h"
#include "services/settings/settings_provider.h"
#include "services/sync/sync_engine.h"
#include "services/sync/sync_service.h"
#include "shared/snack_bar.h"
#include "shared/ui/user_message.h"

#include <chrono>

namespace tandivo::pos {

QCoro::Task<> PosScreen::deliveryNote()
{
    // The menu entry may be chosen after the cart was emptied meanwhile.
    if (m_cart.isEmpty())
        co_return;
    // The note is rendered to text before the dialog is awaited, so later changes to the cart do
    // not alter what is shown.
    const QString text = deliveryNoteFor(m_cart, m_scope.settings().settings(), m_scope.session().userName(),
                                         m_scope.clock().now())
                             .render();
    QCoro::Task<> shown = pos::showDeliveryNote(this, m_scope.devices(), text);
    co_await std::move(shown);
}

// For callers that cannot await: the count runs detached and updates the bar when it ends.
void PosScreen::refreshPending()
{
    startDetached(refreshPendingCount());
}

void PosScreen::followSyncLoop()
{
    refreshBar();
    // The loop's upload parked a sale: the chip names it with its refusal.
    const SyncService *sync = m_scope.syncServiceIfAny();
    // Compared with the count last shown: if the loop has parked 1 and the state says 0, the
    // outbox is read again. Once both say 1, further passes only redraw the bar.
    if (sync && sync->parked() != m_state.parkedCount)
        refreshPending();
}

// Collects the counts and the refusal in locals and writes them to the state after the last await,
// so a read that fails halfway leaves no mixture of old and new values.
QCoro::Task<> PosScreen::refreshPendingCount()
{
    SyncEngine *engine = &m_scope.syncEngine();
    // The screen may be destroyed while the outbox is read, so it is checked before any member is
    // touched again.
    QPointer<PosScreen> self(this);
    qint64 pending = 0;
    qint64 parked = 0;
    std::optional<QString> reason;
    try {
        QCoro::Task<db::OutboxCounts> counting = engine->counts();
        const db::OutboxCounts counts = co_await std::move(counting);
        pending = counts.pending;
        parked = counts.parked;
        // The items are listed only when some are parked, because the list serves just to find a
        // refusal text.
        if (parked > 0) {
            QCoro::Task<QList<db::OutboxItem>> listing = engine->parkedItems();
            const QList<db::OutboxItem> items = co_await std::move(listing);
            for (const db::OutboxItem &item : items) {
                // An item without an error does not wipe an earlier one: the errors "A", none, "B"
                // end as "B".
                if (item.lastError)
                    reason = item.lastError; // oldest first: the newest stays
            }
        }
    } catch (...) {
        co_return; // the counts stay as they were
    }
    if (!self)
        co_return;
    m_state.pendingCount = pending;
    m_state.parkedCount = parked;
    // With nothing parked this writes an empty text, which removes the refusal of an earlier
    // count.
    m_state.parkedReason = reason.value_or(QString());
    refreshBar();
}

// Pushes the pending sales, then counts again even if the push failed, since it may have got
// through part of them.
QCoro::Task<> PosScreen::retryPending()
{
    SyncEngine *engine = &m_scope.syncEngine();
    QPointer<PosScreen> self(this);
    try {
        QCoro::Task<int> pushing = engine->pushPending();
        co_await std::move(pushing);
    } catch (...) {
        // Kept on the engine and not shown here, so that showPendingSync can put it into its
        // report.
        engine->setLastError(ui::userMessage(std::current_exception()));
    }
    if (!self)
        co_return;
    QCoro::Task<> refreshing = refreshPendingCount();
    co_await std::move(refreshing);
}

// The pressed upload: a push with a recount, then a pass of the sync service if there is one, then
// one snack bar with the outcome. m_syncing spans all of it, and the bar is redrawn at both ends.
QCoro::Task<> PosScreen::showPendingSync()
{
    if (m_syncing)
        co_return; // one press, one upload
    m_syncing = true;
    refreshBar();
    QPointer<PosScreen> self(this);
    // Taken before the retry, whose recount overwrites it: 5 pending before and 2 left are
    // reported as 5 and 2.
    const qint64 before = m_state.pendingCount;
    QCoro::Task<> retrying = retryPending();
    co_await std::move(retrying);
    if (!self)
        co_return;
    if (SyncService *sync = m_scope.syncServiceIfAny()) {
        QCoro::Task<> pass = sync->tick();
        co_await std::move(pass);
        if (!self)
            co_return;
    }
    m_syncing = false;
    refreshBar();
    const SyncEngine &engine = m_scope.syncEngine();
    const SyncService *sync = m_scope.syncServiceIfAny();
    // Without a sync service nothing here knows the connection, so the report counts the till as
    // online.
    PendingOutcome outcome{.before = before,
                           .after = m_state.pendingCount,
                           .online = sync ? sync->online() : true,
                           .lastError = engine.lastError(),
                           .failed = m_state.parkedCount};
    if (!m_state.parkedReason.isEmpty())
        outcome.failedReason = m_state.parkedReason;
    using namespace std::chrono_literals;
    SnackBar::show(this, pendingReport(outcome), SnackBar::defaultBackground, 6000ms);
}

} // namespace tandivo::pos
