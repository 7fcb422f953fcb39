#pragma once

// The signed-in user of this till. Signed in exactly when the client holds a
// token. The token is kept in the credential store only; the rest of the user
// in the preference store under the keys below, so the next start resumes.
//
//     co_await session.restore();                 // at start-up
//     co_await session.login(email, password);    // throws the client's exceptions
//     if (session.user().isAdmin()) ...
//     startDetached(session.logout());            // also run on every 401
//
// changed() is emitted after every sign-in, restore with a token, and sign-out.

#include "services/session/session_user.h"

#include "core/json.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QString>

#include <optional>

namespace tandivo {

class ApiClient;

namespace platform {
class CredentialStore;
class Preferences;
} // namespace platform

// What the sign-up screen sends ("/auth/signup").
struct SignupRequest
{
    QString businessName;
    QString name;
    QString email;
    QString mobile;
    QString country;
    QString businessType;
    QString password;
    std::optional<QString> code; // sent only when not empty
    bool agreeToTerms = false;
};

class Session : public QObject
{
    Q_OBJECT
public:
    // The name of the token in the credential store.
    static inline const QString tokenKey = QStringLiteral("token");
    // The session's own preference keys; sign-out removes these and nothing else.
    static const QStringList &preferenceKeys();

    Session(ApiClient &client, platform::Preferences &preferences, platform::CredentialStore &credentials,
            QObject *parent = nullptr);

    bool signedIn() const;
    const SessionUser &user() const { return m_user; }

    const std::optional<QString> &userId() const { return m_user.userId; }
    const std::optional<QString> &userName() const { return m_user.userName; }
    const std::optional<QString> &role() const { return m_user.role; }
    const std::optional<QString> &position() const { return m_user.position; }
    const std::optional<QString> &branchId() const { return m_user.branchId; }
    bool canPrintOrders() const { return m_user.canPrintOrders; }
    bool mayAdjustStock() const { return m_user.mayAdjustStock(); }
    bool isOwner() const { return m_user.isOwner; }
    const std::optional<double> &maxDiscountPct() const { return m_user.maxDiscountPct; }
    bool isAdmin() const { return m_user.isAdmin(); }
    bool isManager() const { return m_user.isManager(); }
    bool canSetCustomerPrivileges() const { return m_user.canSetCustomerPrivileges(); }
    bool isManagerOrAbove() const { return m_user.isManagerOrAbove(); }
    bool canCompleteOrders() const { return m_user.canCompleteOrders(); }
    bool isCleaner() const { return m_user.isCleaner(); }

    // False once the credential store failed in this run: a sign-in then lasts
    // for this run only.
    bool canRemember() const { return m_canRemember; }

    // Reads the stored session; notifies only when a token was stored.
    QCoro::Task<> restore();
    // POST "/auth/login". The whole reply is checked before anything changes.
    QCoro::Task<> login(QString email, QString password);
    // POST "/auth/signup"; signs in with the reply as login does.
    QCoro::Task<> signup(SignupRequest request);
    // POST "/auth/send-verification"; the reply (an empty object when it is none).
    QCoro::Task<boost::json::object> sendVerificationCode(QString email);
    // POST "/auth/forgot-password"; the reply (an empty object when it is none).
    QCoro::Task<boost::json::object> requestPasswordReset(QString email);
    // POST "/auth/reset-password"; does not sign in.
    QCoro::Task<> resetPassword(QString email, QString code, QString password);
    // Signs out locally (the service is not told). Never fails.
    QCoro::Task<> logout();

Q_SIGNALS:
    void changed();
    // The credential store refused the token of a sign-in that just happened.
    void rememberFailed();

private:
    QCoro::Task<> applyAuth(std::optional<boost::json::value> reply);
    void writePreferences();

    ApiClient &m_client;
    platform::Preferences &m_preferences;
    platform::CredentialStore &m_credentials;
    SessionUser m_user;
    bool m_canRemember = true;
    // Bumped by every sign-in and sign-out, so a step that resumes after a
    // newer one started leaves the newer one's state alone.
    quint64 m_generation = 0;
};

} // namespace tandivo
