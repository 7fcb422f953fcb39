/*
 * Keeps secrets in a hash, where each operation first passes check(), so an unavailable store
 * neither reads nor changes anything.
 */
#include "platform/memory_credential_store.h"

namespace tandivo::platform {

void MemoryCredentialStore::check() const
{
    if (!m_available)
        throw CredentialStoreError("The credential store could not be reached.");
}

QCoro::Task<std::optional<QString>> MemoryCredentialStore::read(QString key)
{
    check();
    const auto it = m_secrets.constFind(key);
    // A stored empty secret is still returned as a value; only an absent key gives none.
    co_return it == m_secrets.cend() ? std::nullopt : std::optional<QString>(*it);
}

QCoro::Task<> MemoryCredentialStore::write(QString key, QString secret)
{
    check();
    m_secrets.insert(key, secret);
    co_return;
}

QCoro::Task<> MemoryCredentialStore::remove(QString key)
{
    check();
    m_secrets.remove(key);
    co_return;
}

} // namespace tandivo::platform
