/*
 * Keeps one signed-in user in step across three places: the client's token and user id, the
 * credential store and the preferences. login() and signup() post a body and hand the reply to
 * applyAuth(), which checks it, switches the user in memory and then stores it; restore() goes the
 * other way, and logout() clears all three. The credential store is asynchronous, so applyAuth()
 * and logout() each take a new m_generation, and a sign-in or restore that wakes to a different
 * number stops there. changed() is emitted once the user in memory and the client agree.
 */
#include "services/session/session.h"

#include "core/json_convert.h"
#include "data/remote/api_client.h"
#include "platform/credential_store.h"
#include "platform/preferences.h"

#include <QDebug>

namespace tandivo {

namespace {

// These names are the stored format: after a rename, restore() finds nothing under the new key and
// falls back, for example to true for canAdjustStock, until the next sign-in.
const QString kUserId = QStringLiteral("userId");
const QString kUserName = QStringLiteral("userName");
const QString kRole = QStringLiteral("role");
const QString kPosition = QStringLiteral("position");
const QString kBranchId = QStringLiteral("branchId");
const QString kCanPrintOrders = QStringLiteral("canPrintOrders");
const QString kCanAdjustStock = QStringLiteral("canAdjustStock");
const QString kIsOwner = QStringLiteral("isOwner");
const QString kMaxDiscountPct = QStringLiteral("maxDiscountPct");

struct AuthReply
{
    QString token;
    SessionUser user;
};

// Reads a sign-in reply whole, so that a half-valid one changes nothing.
AuthReply readAuthReply(const std::optional<boost::json::value> &reply)
{
    if (!reply)
        throw json::FormatError("Unexpected data: the sign-in reply is empty.");
    const boost::json::object &o = json::asObject(*reply, "the sign-in reply");
    AuthReply r;
    r.token = json::text(o, "token");
    // An empty token is refused because restore() treats an empty stored token as none: such a
    // sign-in would not survive a restart.
    if (r.token.isEmpty())
        throw json::FormatError("Unexpected data: \"token\" is empty.");
    const boost::json::value *user = json::member(o, "user");
    if (!user || !user->is_object())
        json::failField("user", "an object");
    r.user = SessionUser::fromJson(user->get_object());
    return r;
}

boost::json::object replyObject(const std::optional<boost::json::value> &reply)
{
    if (reply && reply->is_object())
        return reply->get_object();
    return {};
}

boost::json::object emailBody(const QString &email)
{
    boost::json::object body;
    body["email"] = json::toJsonString(email);
    return body;
}

} // namespace

const QStringList &Session::preferenceKeys()
{
    // Must name each key that writePreferences() writes: logout() walks this list, so a key left
    // out would stay behind for the next user.
    static const QStringList keys{kUserId, kUserName, kRole, kPosition, kBranchId, kCanPrintOrders, kIsOwner,
                                    kMaxDiscountPct, kCanAdjustStock};
    return keys;
}

Session::Session(ApiClient &client, platform::Preferences &preferences,
                 platform::CredentialStore &credentials, QObject *parent)
    : QObject(parent), m_client(client), m_preferences(preferences), m_credentials(credentials)
{}

bool Session::signedIn() const
{
    return m_client.token().has_value();
}

QCoro::Task<> Session::restore()
{
    // Taken before the read suspends: if a login is applied meanwhile, m_generation goes from 0 to
    // 1, the check below sees 0 against 1, and the older stored token is dropped.
    const quint64 generation = m_generation;
    std::optional<QString> token;
    try {
        token = co_await m_credentials.read(tokenKey);
    } catch (const platform::CredentialStoreError &e) {
        qWarning().noquote() << "Session not restored:" << e.what();
        m_canRemember = false;
        co_return;
    }
    if (!token || token->isEmpty() || generation != m_generation)
        co_return;

    // From here to changed() nothing suspends, so no other coroutine on this thread can sign in or
    // out between the preference reads and the switch to the restored user.
    SessionUser u;
    u.userId = m_preferences.text(kUserId);
    u.userName = m_preferences.text(kUserName);
    u.role = m_preferences.text(kRole);
    u.position = m_preferences.text(kPosition);
    if (u.position && u.position->isEmpty())
        u.position.reset();
    u.branchId = m_preferences.text(kBranchId);
    u.canPrintOrders = m_preferences.flag(kCanPrintOrders).value_or(true);
    u.canAdjustStock = m_preferences.flag(kCanAdjustStock).value_or(true);
    u.isOwner = m_preferences.flag(kIsOwner).value_or(false);
    // Puts the stored number through the same rule as a sign-in reply, so 150 becomes 100 and an
    // admin gets no limit whatever is stored.
    u.maxDiscountPct = SessionUser::discountLimit(u.role, m_preferences.number(kMaxDiscountPct));

    m_user = u;
    m_client.setToken(token);
    m_client.setUserId(u.userId);
    Q_EMIT changed();
}

QCoro::Task<> Session::login(QString email, QString password)
{
    boost::json::object body;
    body["email"] = json::toJsonString(email);
    body["password"] = json::toJsonString(password);
    auto reply = co_await m_client.post(QStringLiteral("/auth/login"), std::move(body));
    co_await applyAuth(std::move(reply));
}

QCoro::Task<> Session::signup(SignupRequest request)
{
    boost::json::object body;
    body["businessName"] = json::toJsonString(request.businessName);
    body["name"] = json::toJsonString(request.name);
    body["email"] = json::toJsonString(request.email);
    body["mobile"] = json::toJsonString(request.mobile);
    body["country"] = json::toJsonString(request.country);
    body["businessType"] = json::toJsonString(request.businessType);
    body["password"] = json::toJsonString(request.password);
    if (request.code && !request.code->isEmpty())
        body["code"] = json::toJsonString(*request.code);
    body["agreeToTerms"] = request.agreeToTerms;
    auto reply = co_await m_client.post(QStringLiteral("/auth/signup"), std::move(body));
    co_await applyAuth(std::move(reply));
}

QCoro::Task<boost::json::object> Session::sendVerificationCode(QString email)
{
    co_return replyObject(
        co_await m_client.post(QStringLiteral("/auth/send-verification"), emailBody(email)));
}

QCoro::Task<boost::json::object> Session::requestPasswordReset(QString email)
{
    co_return replyObject(co_await m_client.post(QStringLiteral("/auth/forgot-password"), emailBody(email)));
}

QCoro::Task<> Session::resetPassword(QString email, QString code, QString password)
{
    boost::json::object body;
    body["email"] = json::toJsonString(email);
    body["code"] = json::toJsonString(code);
    body["password"] = json::toJsonString(password);
    co_await m_client.post(QStringLiteral("/auth/reset-password"), std::move(body));
}

QCoro::Task<> Session::applyAuth(std::optional<boost::json::value> reply)
{
    const AuthReply auth = readAuthReply(reply); // throws before anything changes
    // Bumped before the first suspension, so a restore() or an older applyAuth() still waiting on
    // the store stands down when it resumes.
    const quint64 generation = ++m_generation;
    m_user = auth.user;
    m_client.setToken(auth.token);
    m_client.setUserId(auth.user.userId);

    bool stored = true;
    try {
        // A refused write leaves the user signed in: the flow goes on to the preferences and
        // changed(), and only `stored` carries the failure along.
        co_await m_credentials.write(tokenKey, auth.token);
    } catch (const platform::CredentialStoreError &e) {
        qWarning().noquote() << "Sign-in not remembered:" << e.what();
        stored = false;
    }
    if (generation != m_generation)
        co_return; // signed out (or in again) while the store was busy
    writePreferences();
    if (!stored)
        m_canRemember = false;
    Q_EMIT changed();
    if (!stored)
        Q_EMIT rememberFailed();
}

void Session::writePreferences()
{
    // These three are dereferenced unchecked, since fromJson() fills them on a sign-in. After
    // logout() they are empty, so applyAuth() must keep its generation check before this call.
    m_preferences.setValue(kUserId, *m_user.userId);
    m_preferences.setValue(kUserName, *m_user.userName);
    m_preferences.setValue(kRole, *m_user.role);
    if (m_user.position)
        m_preferences.setValue(kPosition, *m_user.position);
    else
        m_preferences.remove(kPosition);
    m_preferences.setValue(kCanPrintOrders, m_user.canPrintOrders);
    m_preferences.setValue(kCanAdjustStock, m_user.canAdjustStock);
    m_preferences.setValue(kIsOwner, m_user.isOwner);
    if (m_user.maxDiscountPct)
        m_preferences.setValue(kMaxDiscountPct, *m_user.maxDiscountPct);
    else
        m_preferences.remove(kMaxDiscountPct);
    // A new sign-in writes a complete set: no branch of an earlier user stays behind.
    if (m_user.branchId)
        m_preferences.setValue(kBranchId, *m_user.branchId);
    else
        m_preferences.remove(kBranchId);
    if (!m_preferences.sync())
        qWarning() << "The preference file could not be written";
}

QCoro::Task<> Session::logout()
{
    // Makes an applyAuth() still waiting on its token write return before writePreferences(),
    // which would otherwise put back the preferences removed below.
    ++m_generation;
    // Started before anyone hears of the sign-out, so a sign-in that follows
    // is queued behind it in the store.
    QCoro::Task<> removal = m_credentials.remove(tokenKey);
    m_client.setToken(std::nullopt);
    m_client.setUserId(std::nullopt);
    m_user = SessionUser{};
    for (const QString &key : preferenceKeys())
        m_preferences.remove(key);
    m_preferences.sync();
    Q_EMIT changed();
    try {
        // Awaited last, so listeners hear of the sign-out without waiting for the store. A failed
        // removal is logged and swallowed; the user is signed out in memory either way.
        co_await std::move(removal);
    } catch (const platform::CredentialStoreError &e) {
        qWarning().noquote() << "Token not removed:" << e.what();
    }
}

} // namespace tandivo
