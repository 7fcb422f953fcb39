#pragma once

// The operating system's protected store of secrets for the user (the session
// token lives here and nowhere else).
//
//     KeychainCredentialStore store;            // Secret Service, "Tandivo"
//     co_await store.write(u"token"_s, token);
//     std::optional<QString> t = co_await store.read(u"token"_s);
//
// A store that cannot be used (no Secret Service, no session bus, a locked or
// refused keyring) fails with CredentialStoreError; a missing entry is not a
// failure. Secrets never appear in the error texts.

#include <QCoro/QCoroTask>

#include <QString>

#include <optional>
#include <stdexcept>

namespace tandivo::platform {

class CredentialStoreError : public std::runtime_error
{
public:
    explicit CredentialStoreError(const std::string &what) : std::runtime_error(what) {}
};

class CredentialStore
{
public:
    virtual ~CredentialStore() = default;

    // The secret under `key`, none when nothing is stored.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString secret) = 0;
    // Removing a missing entry succeeds.
    virtual QCoro::Task<> remove(QString key) = 0;
};

// QtKeychain over the Secret Service (D-Bus). Never falls back to a plain file.
class KeychainCredentialStore final : public CredentialStore
{
public:
    explicit KeychainCredentialStore(QString service = QStringLiteral("Tandivo"));

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString secret) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString m_service;
};

} // namespace tandivo::platform
