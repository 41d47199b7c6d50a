#include "CredentialStore.h"
#include "Log.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

void MemoryCredentialStore::write(const QString &account, const QString &secret)
{
    m_items.insert(account, secret);
}

std::optional<QString> MemoryCredentialStore::read(const QString &account)
{
    const auto it = m_items.constFind(account);
    if (it == m_items.constEnd())
        return std::nullopt;
    return *it;
}

void MemoryCredentialStore::remove(const QString &account)
{
    m_items.remove(account);
}

namespace {
// QtKeychain jobs are asynchronous; the store's callers need the answer at once.
// The job runs to its end in a local loop that only waits for that job.
bool runJob(QKeychain::Job &job)
{
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.setAutoDelete(false);
    job.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return job.error() == QKeychain::NoError;
}
bool serviceMissing(QKeychain::Error e)
{
    return e == QKeychain::NoBackendAvailable || e == QKeychain::AccessDenied
        || e == QKeychain::AccessDeniedByUser || e == QKeychain::NotImplemented
        || e == QKeychain::OtherError;
}
}

KeychainCredentialStore::KeychainCredentialStore(const QString &service)
    : m_service(service)
{
}

void KeychainCredentialStore::write(const QString &account, const QString &secret)
{
    Log::addSecret(secret);
    m_memory.write(account, secret);
    m_known.insert(account, true);
    if (!m_serviceAvailable)
        return;
    QKeychain::WritePasswordJob job(m_service);
    job.setInsecureFallback(false);
    job.setKey(account);
    job.setTextData(secret);
    if (!runJob(job) && serviceMissing(job.error())) {
        m_serviceAvailable = false;
        Log::write(QStringLiteral("credential store unavailable, keeping credentials for this run only"));
    }
}

std::optional<QString> KeychainCredentialStore::read(const QString &account)
{
    if (m_known.contains(account) || !m_serviceAvailable)
        return m_memory.read(account);
    QKeychain::ReadPasswordJob job(m_service);
    job.setInsecureFallback(false);
    job.setKey(account);
    m_known.insert(account, true);
    if (runJob(job)) {
        const QString secret = job.textData();
        Log::addSecret(secret);
        m_memory.write(account, secret);
        return secret;
    }
    if (serviceMissing(job.error()) && job.error() != QKeychain::EntryNotFound) {
        m_serviceAvailable = false;
        Log::write(QStringLiteral("credential store unavailable, keeping credentials for this run only"));
    }
    return std::nullopt;
}

void KeychainCredentialStore::remove(const QString &account)
{
    m_memory.remove(account);
    m_known.insert(account, true);
    if (!m_serviceAvailable)
        return;
    QKeychain::DeletePasswordJob job(m_service);
    job.setInsecureFallback(false);
    job.setKey(account);
    runJob(job);
}
