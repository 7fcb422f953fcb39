/*
 * Sends confirmed actions so that one without an answer outlives a lost connection or a restart.
 * send writes the row, lets earlier kept rows of its kind go first through sendEarlier, then
 * transmits; sendKept and resend put stored rows through sendRow, which checks them before
 * sending. notReached decides how a failed send ends: the row stays for another try, or forget
 * removes it. sendable consults the in-memory sets to pass over rows in flight, already answered
 * or held by a screen. A co_await may outlast the store, so members are touched after one only
 * once the QPointer self is found alive.
 */
#include "services/sync/action_store.h"

#include "core/format.h"
#include "core/json.h"
#include "core/json_writer.h"
#include "data/remote/api_client.h"
#include "data/remote/offline_exception.h"

#include <QCoro/QCoroSignal>

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <stdexcept>

namespace tandivo {

namespace {

QString storeText(const char *text)
{
    return QCoreApplication::translate("tandivo::ActionStore", text);
}

// These words are stored in the row and methodNamed must read the same ones back; a word it does
// not know makes sendRow mark the row damaged.
QString methodName(ActionRequest::Method method)
{
    switch (method) {
    case ActionRequest::Method::put:
        return QStringLiteral("PUT");
    case ActionRequest::Method::del:
        return QStringLiteral("DELETE");
    case ActionRequest::Method::post:
        break;
    }
    return QStringLiteral("POST");
}

std::optional<ActionRequest::Method> methodNamed(const QString &name)
{
    if (name == u"POST")
        return ActionRequest::Method::post;
    if (name == u"PUT")
        return ActionRequest::Method::put;
    if (name == u"DELETE")
        return ActionRequest::Method::del;
    return std::nullopt;
}

std::optional<double> amountOf(const db::KeptAction &row)
{
    if (!row.amount)
        return std::nullopt;
    bool ok = false;
    const double a = row.amount->toDouble(&ok);
    return ok ? std::optional(a) : std::nullopt;
}

ActionKind kindOf(const db::KeptAction &row)
{
    return actionKindNamed(row.kind).value_or(ActionKind{});
}

QString refusalText(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &e) {
        return e.friendlyMessage();
    } catch (const std::exception &) {
    }
    return storeText("The service refused it.");
}

} // namespace

// True means the row is to be kept and sent again. Besides being offline, the statuses 401, 502,
// 503 and 504 count as no answer; another status, such as 422, or another exception type counts as
// an answer, and the callers then forget the row.
bool notReached(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const OfflineException &) {
        return true;
    } catch (const ApiException &e) {
        const int s = e.statusCode();
        return s == 401 || s == 502 || s == 503 || s == 504;
    } catch (...) {
    }
    return false;
}

QString ActionReport::text(const QString &currency) const
{
    QString what = nounOf(kind);
    if (amount)
        what += QLatin1Char(' ') + format::money(currency, *amount);
    switch (outcome) {
    case Outcome::recorded:
        return afterRestart ? storeText("Recorded after restart: %1").arg(what)
                            : storeText("Recorded: %1").arg(what);
    case Outcome::refused:
        // One arg call fills both places at once, so a "%1" or "%2" inside the reason stays as
        // text.
        return storeText("Not recorded: %1. %2").arg(what, reason);
    case Outcome::damaged:
        break;
    }
    return storeText("A kept %1 could not be read and was not sent again: %2").arg(what, reason);
}

ActionStore::ActionStore(ApiClient &client, db::AppDatabase &database, QObject *parent)
    : QObject(parent), m_client(client), m_store(database)
{
    qRegisterMetaType<ActionReport>();
}

bool ActionStore::sendable(const db::KeptAction &row, const QString &userId) const
{
    if (row.damaged || m_inFlight.contains(row.clientUuid) || m_answered.contains(row.clientUuid))
        return false;
    if (!row.userId.isEmpty() && row.userId != userId)
        return false;
    // A hold whose key was let go, marked done, destroyed or moved on to another UUID no longer
    // matches, and the row is free to go.
    const auto hold = m_holds.constFind(row.clientUuid);
    return hold == m_holds.constEnd() || !hold->holds(row.clientUuid);
}

QCoro::Task<std::optional<boost::json::value>> ActionStore::transmit(Outgoing o)
{
    RequestOptions options;
    options.deadline = o.deadline;
    switch (o.method) {
    case ActionRequest::Method::put:
        co_return co_await m_client.put(std::move(o.path), std::move(o.body), options);
    case ActionRequest::Method::del: {
        std::optional<boost::json::object> body(std::move(o.body));
        co_return co_await m_client.del(std::move(o.path), std::move(body), options);
    }
    case ActionRequest::Method::post:
        break;
    }
    co_return co_await m_client.post(std::move(o.path), std::move(o.body), options);
}

QCoro::Task<> ActionStore::forget(QString uuid)
{
    m_holds.remove(uuid);
    // Noted before the removal is awaited, and left in place if the removal fails: a listing read
    // earlier may still contain this row, and sendable must pass over it.
    m_answered.insert(uuid);
    const QPointer<ActionStore> self(this);
    try {
        co_await m_store.remove(uuid);
    } catch (const std::exception &) {
        // The service answered; a row left behind goes again and is answered as a repeat.
    }
    if (self)
        Q_EMIT changed();
}

void ActionStore::report(ActionReport::Outcome outcome, const db::KeptAction &row, QString reason,
                         Telling telling)
{
    if (telling == Telling::caller)
        return;
    // The negated lookup is afterRestart: a UUID that send has not noted in m_madeHere since this
    // store was built counts as coming from an earlier run.
    Q_EMIT told(ActionReport{outcome, kindOf(row), amountOf(row), !m_madeHere.contains(row.clientUuid),
                             std::move(reason)});
}

QCoro::Task<std::optional<boost::json::value>> ActionStore::send(ActionKind kind, ActionRequest request,
                                                                 ActionKey key)
{
    const QString uuid = key.pendingUuid();
    if (uuid.isEmpty())
        throw std::logic_error("an action goes out under its key's client UUID");
    // Goes in before the body is stored: sendRow later rejects a row whose body does not carry the
    // UUID of its own column.
    request.body["clientUuid"] = json::toJsonString(uuid);
    const QString userId = m_client.userId().value_or(QString());

    db::KeptActionsCompanion row;
    row.clientUuid = uuid;
    row.kind = kind.name.toString();
    row.method = methodName(request.method);
    row.path = request.path;
    row.body = json::toJsonText(request.body);
    row.subject = request.subject;
    row.amount = request.amount ? db::ColumnValue<QString>(format::shortestDecimal(*request.amount))
                                : db::ColumnValue<QString>::null();
    row.userId = userId;
    // Written before it leaves: should the till die on the way, it goes again after the restart.
    const QPointer<ActionStore> self(this);
    // If this write throws, the exception leaves send with nothing transmitted and none of the
    // sets below changed.
    co_await m_store.put(std::move(row));
    if (!self)
        throw OfflineException(); // kept, and sent after the next start
    m_answered.remove(uuid); // written again: kept until this send is answered
    m_madeHere.insert(uuid);
    m_holds.insert(uuid, key.hold());
    // Stays set while sendEarlier waits too, so a sendKept pass does not send this row alongside.
    m_inFlight.insert(uuid);
    Q_EMIT changed();

    std::optional<boost::json::value> answer;
    std::exception_ptr failure;
    try {
        // An earlier row that gets no answer throws here, so the new action is not transmitted and
        // is kept as well. With expenses A and B kept and C new, a 503 on A leaves all three
        // stored.
        QCoro::Task<> earlier = sendEarlier(kind, uuid, userId);
        co_await std::move(earlier);
        if (!self)
            throw OfflineException();
        Outgoing outgoing{uuid, request.method, request.path, std::move(request.body), request.deadline};
        QCoro::Task<std::optional<boost::json::value>> sending = transmit(std::move(outgoing));
        answer = co_await std::move(sending);
    } catch (...) {
        failure = std::current_exception();
    }
    // A store gone meanwhile (the application closing) leaves the row: it
    // goes again after the next start and is answered as a repeat.
    if (!self) {
        if (failure)
            std::rethrow_exception(failure);
        co_return answer;
    }
    m_inFlight.remove(uuid);
    // A refusal is an answer too: the row goes, and the caller gets the exception. Only an
    // unreached service leaves the row, with the key marked kept so that the screen can retry
    // under the same UUID.
    const bool kept = failure && notReached(failure);
    key.setKept(kind, kept);
    if (!kept) {
        QCoro::Task<> forgetting = forget(uuid);
        co_await std::move(forgetting);
    }
    if (self)
        Q_EMIT landed();
    if (failure)
        std::rethrow_exception(failure);
    co_return answer;
}

QCoro::Task<> ActionStore::sendEarlier(ActionKind kind, QString uuid, QString userId)
{
    const QString name = kind.name.toString();
    const QPointer<ActionStore> self(this);
    // One of them on its way again (the loop's): its answer first. Sends of
    // new actions never wait for each other.
    while (std::any_of(m_resending.cbegin(), m_resending.cend(),
                       [&name](const QString &k) { return k == name; })) {
        // landed also comes from sends of other kinds, so the loop looks at m_resending again
        // after each one.
        co_await qCoro(this, &ActionStore::landed);
        if (!self)
            co_return;
    }
    QCoro::Task<QList<db::KeptAction>> listing = m_store.all();
    const QList<db::KeptAction> rows = co_await std::move(listing);
    for (const db::KeptAction &row : rows) {
        // The action's own row was written before this call and is in the listing; it ends the
        // pass, so rows listed after it do not go first.
        if (!self || row.clientUuid == uuid)
            break;
        if (row.kind != name || !sendable(row, userId))
            continue;
        QCoro::Task<bool> sending = sendRow(row, Telling::user);
        co_await std::move(sending);
    }
}

// Returns true only when the service took the action. False covers a refusal, a damaged row or a
// store gone before the answer was handled; an unreached service comes out as the exception
// instead.
QCoro::Task<bool> ActionStore::sendRow(db::KeptAction row, Telling telling)
{
    // Each step below ends quietly once the store went away (the application closing).
    const QPointer<ActionStore> self(this);
    const std::optional<ActionKind> kind = actionKindNamed(row.kind);
    const std::optional<ActionRequest::Method> method = methodNamed(row.method);
    std::optional<boost::json::object> body;
    try {
        const boost::json::value parsed = json::parse(row.body);
        if (const boost::json::object *o = parsed.if_object())
            body = *o;
    } catch (const json::FormatError &) {
    }
    const boost::json::value *sentUuid = body ? body->if_contains("clientUuid") : nullptr;
    // The first check to fail gives the reason. "/expenses" passes as a path, while "//host/x"
    // does not, since a URL beginning with two slashes names another host.
    QString why;
    if (!kind)
        why = storeText("its kind \"%1\" is unknown").arg(row.kind);
    else if (!method)
        why = storeText("its method \"%1\" is unknown").arg(row.method);
    else if (!row.path.startsWith(QLatin1Char('/')) || row.path.startsWith(QStringLiteral("//")))
        why = storeText("its address \"%1\" is not one of the service's").arg(row.path);
    else if (!body)
        why = storeText("what it sends is not a JSON object");
    else if (!sentUuid || !sentUuid->is_string() || json::toQString(sentUuid->get_string()) != row.clientUuid)
        why = storeText("what it sends does not carry its own client UUID");
    if (!why.isEmpty()) {
        // Sent as it stands it might move something other than what was confirmed.
        try {
            co_await m_store.setDamaged(row.clientUuid, why);
        } catch (const std::exception &) {
            co_return false; // tried again, and told, at the next pass
        }
        if (!self)
            co_return false;
        report(ActionReport::Outcome::damaged, row, why, telling);
        Q_EMIT changed();
        co_return false;
    }

    m_inFlight.insert(row.clientUuid);
    m_resending.insert(row.clientUuid, row.kind);
    std::exception_ptr failure;
    try {
        // A pay run's 180 seconds become 180000 ms; a kind with 0 passes no deadline.
        const std::optional<std::chrono::milliseconds> deadline =
            kind->deadlineSeconds > 0 ? std::optional(std::chrono::milliseconds(kind->deadlineSeconds * 1000))
                                      : std::nullopt;
        Outgoing outgoing{row.clientUuid, *method, row.path, std::move(*body), deadline};
        QCoro::Task<std::optional<boost::json::value>> sending = transmit(std::move(outgoing));
        co_await std::move(sending);
    } catch (const json::FormatError &) {
        // Taken, with an answer that cannot be read: nothing here reads it.
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return false; // the row stays, and goes after the next start
    // Both entries go before landed is emitted: a waiting sendEarlier checks m_resending on waking
    // and would otherwise wait for yet another landed.
    m_inFlight.remove(row.clientUuid);
    m_resending.remove(row.clientUuid);
    if (failure && notReached(failure)) {
        // Signalled before the throw, or a sendEarlier waiting for this row would stay suspended.
        Q_EMIT landed();
        std::rethrow_exception(failure);
    }
    QCoro::Task<> forgetting = forget(row.clientUuid);
    co_await std::move(forgetting);
    if (!self)
        co_return !failure;
    if (failure)
        report(ActionReport::Outcome::refused, row, refusalText(failure), telling);
    else
        report(ActionReport::Outcome::recorded, row, QString(), telling);
    Q_EMIT landed();
    co_return !failure;
}

QCoro::Task<int> ActionStore::sendKept()
{
    // Taken once for the pass: if the user changes midway, the remaining rows are skipped rather
    // than sent under the other account.
    const std::optional<QString> userId = m_client.userId();
    if (!userId)
        co_return 0;
    const QPointer<ActionStore> self(this);
    QCoro::Task<QList<db::KeptAction>> listing = m_store.all();
    const QList<db::KeptAction> rows = co_await std::move(listing);
    int answered = 0;
    for (const db::KeptAction &row : rows) {
        if (!self)
            break;
        // Looked at again: a screen may have taken it up meanwhile.
        if (!sendable(row, *userId) || m_client.userId() != userId)
            continue;
        // An unreached service throws out of this loop, so the remaining rows are not tried and
        // wait for a later pass; a refused row lets the loop go on.
        QCoro::Task<bool> sending = sendRow(row, Telling::user);
        co_await std::move(sending);
        ++answered;
    }
    co_return answered;
}

QCoro::Task<bool> ActionStore::resend(db::KeptAction row, Telling telling)
{
    // Goes straight to sendRow, without the sendable check that sendKept makes. With
    // Telling::caller no told signal is emitted, and the outcome shows only in the return value or
    // the exception.
    return sendRow(std::move(row), telling);
}

QCoro::Task<db::KeptCounts> ActionStore::counts()
{
    return m_store.counts(m_client.userId().value_or(QString()));
}

QCoro::Task<QList<db::KeptAction>> ActionStore::keptOn(QString subject)
{
    return m_store.forSubject(std::move(subject));
}

} // namespace tandivo
