#pragma once

#include "platform/credential_store.h"

#include <QHash>

namespace tandivo::platform {

// A credential store held in memory, for tests. setAvailable(false) makes it
// behave like a machine without a credential store: every call fails.
class MemoryCredentialStore final : public CredentialStore
{
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString secret) override;
    QCoro::Task<> remove(QString key) override;

    void setAvailable(bool available) { m_available = available; }
    bool contains(const QString &key) const { return m_secrets.contains(key); }
    QString value(const QString &key) const { return m_secrets.value(key); }
    void set(const QString &key, const QString &secret) { m_secrets.insert(key, secret); }

private:
    void check() const;

    QHash<QString, QString> m_secrets;
    bool m_available = true;
};

} // namespace tandivo::platform
