/*
 * Signs the user out, asking first when recorded work has not been uploaded. The waiting work is
 * counted before the session is touched, and logout() runs at once when the count is 0 or after
 * the user agrees.
 */
#include "shared/sign_out.h"

#include "services/scope/app_scope.h"
#include "services/session/session.h"
#include "services/sync/sync_engine.h"
#include "shared/ui/confirm_dialog.h"

#include <QCoreApplication>
#include <QPointer>

namespace tandivo {

namespace {

// Outbox documents not yet uploaded, and the user's kept actions.
QCoro::Task<qint64> waitingFor(SyncEngine &engine)
{
    // Set only once both counts are in, so a failure in either leaves 0 and signing out goes on
    // without a question. With 2 pending documents and 1 kept action it becomes 3.
    qint64 waiting = 0;
    try {
        const db::OutboxCounts outbox = co_await engine.counts();
        const db::KeptCounts kept = co_await engine.actions().counts();
        waiting = outbox.pending + kept.mine;
    } catch (const std::exception &) {
        // Not counted: nothing to say.
    }
    co_return waiting;
}

} // namespace

QString signOutWaitingText(qint64 waiting)
{
    // The number is passed as the plural argument, which fills %n and lets a translation choose
    // its plural form.
    return QCoreApplication::translate(
        "tandivo::SignOut",
        "%n thing(s) recorded on this computer have not reached the service yet. "
        "They are kept here; what you confirmed yourself goes out once you sign "
        "in again.",
        nullptr, int(waiting));
}

QCoro::Task<> signOutAsking(QWidget *context, AppScope &scope)
{
    QPointer<QWidget> guard(context);
    Session &session = scope.session();
    const qint64 waiting = co_await waitingFor(scope.syncEngine());
    if (waiting > 0) {
        // With the widget gone there is nothing to ask over, and the user stays signed in.
        if (!guard)
            co_return;
        ui::Question question{.title = QCoreApplication::translate("tandivo::SignOut", "Log out?"),
                              .message = signOutWaitingText(waiting),
                              .confirmLabel = QCoreApplication::translate("tandivo::SignOut", "Log out"),
                              .cancelLabel =
                                  QCoreApplication::translate("tandivo::SignOut", "Stay signed in")};
        const bool out = co_await ui::confirm(context, std::move(question));
        if (!out)
            co_return;
    }
    co_await session.logout();
}

} // namespace tandivo
