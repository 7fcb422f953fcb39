#pragma once

// ActionStore: every confirmed action that moves money or stock and goes
// straight to the service (not through the outbox) is written to the local
// database before it leaves and taken away once the service answered it.
//
//     // a service, in place of posting itself (send_action.h):
//     co_await sendAction(engine, actions::expense, {path, body, .amount = draft.amount}, key);
//     // the sync loop, each pass:
//     co_await engine.actions().sendKept();
//
// An answer - done, a repeat answered as done, or a refusal (which reaches
// the caller as before) - removes the row. No answer - the connection failed,
// the deadline passed, a gateway's 502, 503 or 504 (the service was not
// reached), or a 401 (nobody it knows sent it) - keeps it: the key notes it
// (ActionKey::isKept). While the screen that sent it holds its key, a press
// of its button sends it again under the same client UUID; once the screen
// let go of it (or is gone), and after a restart, sendKept() sends it, only
// for the user who confirmed it, oldest first. A new action of a kind goes
// out only after the kept ones of that kind the user has. Each outcome that
// no screen shows is told (told()): recorded, recorded after a restart,
// refused with the service's reason, or set aside because the row cannot be
// read (a damaged row is never sent again blindly; it stays, counted).
//
// The service answers a repeat of a client UUID as done, so a row sent twice
// (a till killed after the send, before the removal) moves nothing twice.
// All database work runs on the database's worker; the store's own steps on
// the interface thread. The client and database must outlive it and its
// sends.

#include "data/local/kept_action_store.h"
#include "services/sync/action_key.h"
#include "services/sync/action_kinds.h"

#include <QCoro/QCoroTask>

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <chrono>
#include <exception>
#include <optional>

namespace tandivo {

class ApiClient;

// What one action sends, as its service built it.
struct ActionRequest
{
    enum class Method { post, put, del };

    QString path;
    boost::json::object body; // "clientUuid" is set to the key's
    // The record it acts on (a booking, a month's pay run), so that a screen
    // showing that record can say the action waits.
    QString subject = {};
    // The money it moves, for what the user is told.
    std::optional<double> amount = {};
    Method method = Method::post;
    // A deadline of its own (a pay run); none: the client's.
    std::optional<std::chrono::milliseconds> deadline = {};
};

// An outcome the user is told, of an action no screen waits for.
struct ActionReport
{
    enum class Outcome { recorded, refused, damaged };

    Outcome outcome = Outcome::recorded;
    ActionKind kind;
    std::optional<double> amount;
    bool afterRestart = false; // written down before this run
    QString reason;            // the refusal, or why the row cannot be read

    // "Recorded after restart: expense GHS 33.25", "Recorded: ...", "Not
    // recorded: ... <reason>", ...; money in `currency`.
    QString text(const QString &currency) const;
};

// Whether the failure of a request means the service never took it: no
// answer, a gateway's 502, 503 or 504, or a 401.
bool notReached(const std::exception_ptr &failure);

class ActionStore : public QObject
{
    Q_OBJECT
public:
    ActionStore(ApiClient &client, db::AppDatabase &database, QObject *parent = nullptr);

    // Writes the action under the key's pending UUID (the key must have one:
    // the service asked it with uuidFor), sends the signed-in user's kept
    // actions of that kind first, then sends it: the answer, or the failure.
    // A database failure before it leaves sends nothing.
    QCoro::Task<std::optional<boost::json::value>> send(ActionKind kind, ActionRequest request,
                                                        ActionKey key);

    // Sends the signed-in user's kept actions that no screen holds, oldest
    // first, each outcome told; returns how many the service answered. Stops
    // at the first that gets no answer, with that failure.
    QCoro::Task<int> sendKept();

    // Who tells the user of a kept row's outcome: told(), or the caller.
    enum class Telling { user, caller };
    // Sends one kept row again now (a refund's earlier attempt): true when
    // recorded, false when refused or damaged; no answer throws and keeps it.
    QCoro::Task<bool> resend(db::KeptAction row, Telling telling = Telling::user);

    // The counts, with the signed-in user's as `mine`.
    QCoro::Task<db::KeptCounts> counts();
    // The kept actions on a record, oldest first.
    QCoro::Task<QList<db::KeptAction>> keptOn(QString subject);

Q_SIGNALS:
    // A row was written, removed or set aside.
    void changed();
    // An outcome to tell the user.
    void told(const tandivo::ActionReport &report);
    // A send of a kept row ended, whatever its outcome.
    void landed();

private:
    struct Outgoing
    {
        QString uuid;
        ActionRequest::Method method = ActionRequest::Method::post;
        QString path;
        boost::json::object body;
        std::optional<std::chrono::milliseconds> deadline;
    };

    QCoro::Task<std::optional<boost::json::value>> transmit(Outgoing outgoing);
    // Sends a kept row, tells its outcome; true when recorded.
    QCoro::Task<bool> sendRow(db::KeptAction row, Telling telling);
    // The user's kept rows of `kind` listed before `uuid`, sent in order.
    QCoro::Task<> sendEarlier(ActionKind kind, QString uuid, QString userId);
    // A row the loop (or an earlier send) may send for `userId` now.
    bool sendable(const db::KeptAction &row, const QString &userId) const;
    QCoro::Task<> forget(QString uuid);
    void report(ActionReport::Outcome outcome, const db::KeptAction &row, QString reason, Telling telling);

    ApiClient &m_client;
    db::KeptActionStore m_store;
    QHash<QString, ActionKey::Hold> m_holds; // rows a screen's key may hold
    QSet<QString> m_inFlight;                // on their way, whoever sent them
    QHash<QString, QString> m_resending;     // kept rows on their way again: uuid to kind name
    QSet<QString> m_madeHere;                // written in this run
    QSet<QString> m_answered;                // answered in this run: a list read before still holds them
};

} // namespace tandivo

Q_DECLARE_METATYPE(tandivo::ActionReport)
