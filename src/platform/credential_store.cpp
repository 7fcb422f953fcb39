/*
 * Reads, writes and removes secrets through QtKeychain jobs. Each operation makes a job, awaits
 * its finished signal in run, and then turns the job's error code into a result or a
 * CredentialStoreError.
 */
#include "platform/credential_store.h"

#include <QCoro/QCoroSignal>
#include <qt6keychain/keychain.h>

#include <memory>

namespace tandivo::platform {

namespace {

template <typename Job> std::unique_ptr<Job> makeJob(const QString &service, const QString &key)
{
    auto job = std::make_unique<Job>(service);
    // The unique_ptr owns the job, and its error and text are read after it has finished, so it
    // must not delete itself.
    job->setAutoDelete(false);
    // Without a keychain the job fails rather than keep the secret in plain text.
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// Starts the job and waits for its end.
QCoro::Task<> run(QKeychain::Job *job)
{
    // The wait is set up before the start, so that an early finish is not missed.
    auto done = qCoro(job, &QKeychain::Job::finished);
    job->start();
    co_await std::move(done);
}

[[noreturn]] void fail(const char *action, const QKeychain::Job &job)
{
    throw CredentialStoreError(std::string("The credential store could not ") + action + " (code " +
                               std::to_string(int(job.error())) + ").");
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service) : m_service(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(QString key)
{
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    co_await run(job.get());
    // A missing entry is an answer, not a failure.
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        fail("be read", *job);
    co_return job->textData();
}

QCoro::Task<> KeychainCredentialStore::write(QString key, QString secret)
{
    auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(secret);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError)
        fail("be written", *job);
}

QCoro::Task<> KeychainCredentialStore::remove(QString key)
{
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    co_await run(job.get());
    // Removing an absent entry counts as done, so a removal can be repeated.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        fail("remove an entry", *job);
}

} // namespace tandivo::platform
