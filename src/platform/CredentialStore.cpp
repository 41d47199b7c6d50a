#include "CredentialStore.h"
#include "Log.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

void MemoryCredentialStore::write(const QString &account, const QString &secret)
{
    QMutexLocker lock(&m_mutex);
    m_items.insert(account, secret);
}

std::optional<QString> MemoryCredentialStore::read(const QString &account)
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_items.constFind(account);
    if (it == m_items.constEnd())
        return std::nullopt;
    return *it;
}

void MemoryCredentialStore::remove(const QString &account)
{
    QMutexLocker lock(&m_mutex);
    m_items.remove(account);
}

namespace {
// QtKeychain jobs are asynchronous; the store's callers need the answer at once.
// The job runs to its end in a local loop on the calling thread that only waits
// for that job.
bool runJob(QKeychain::Job &job)
{
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.setAutoDelete(false);
    job.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return job.error() == QKeychain::NoError;
}
// Errors that mean no secret service can be used (as opposed to a missing entry).
bool serviceMissing(QKeychain::Error e)
{
    return e == QKeychain::NoBackendAvailable || e == QKeychain::AccessDenied
        || e == QKeychain::AccessDeniedByUser || e == QKeychain::NotImplemented
        || e == QKeychain::OtherError;
}
const QString kUnavailable = QStringLiteral("credential store unavailable, keeping credentials for this run only");
}

KeychainCredentialStore::KeychainCredentialStore(const QString &service)
    : m_service(service)
{
}

bool KeychainCredentialStore::serviceAvailable() const
{
    QMutexLocker lock(&m_mutex);
    return m_serviceAvailable;
}

void KeychainCredentialStore::write(const QString &account, const QString &secret)
{
    Log::addSecret(secret);
    {
        QMutexLocker lock(&m_mutex);
        m_memory.write(account, secret);
        m_known.insert(account, ++m_changes);
        if (!m_serviceAvailable)
            return;
    }
    QKeychain::WritePasswordJob job(m_service);
    job.setInsecureFallback(false);
    job.setKey(account);
    job.setTextData(secret);
    if (!runJob(job) && serviceMissing(job.error())) {
        QMutexLocker lock(&m_mutex);
        m_serviceAvailable = false;
        lock.unlock();
        Log::write(kUnavailable);
    }
}

std::optional<QString> KeychainCredentialStore::read(const QString &account)
{
    quint64 seen;
    {
        QMutexLocker lock(&m_mutex);
        if (m_known.contains(account) || !m_serviceAvailable)
            return m_memory.read(account);
        seen = m_changes;
    }
    QKeychain::ReadPasswordJob job(m_service);
    job.setInsecureFallback(false);
    job.setKey(account);
    const bool ok = runJob(job);
    std::optional<QString> secret;
    if (ok) {
        secret = job.textData();
        Log::addSecret(*secret);
    }
    QMutexLocker lock(&m_mutex);
    // A write or removal that happened while the job ran wins over what it read.
    if (m_known.contains(account) && m_known.value(account) > seen)
        return m_memory.read(account);
    if (ok) {
        m_memory.write(account, *secret);
        m_known.insert(account, m_changes);
        return secret;
    }
    if (job.error() == QKeychain::EntryNotFound) {
        m_known.insert(account, m_changes);
        return std::nullopt;
    }
    if (serviceMissing(job.error()) && m_serviceAvailable) {
        m_serviceAvailable = false;
        lock.unlock();
        Log::write(kUnavailable);
    }
    return std::nullopt;
}

void KeychainCredentialStore::remove(const QString &account)
{
    {
        QMutexLocker lock(&m_mutex);
        m_memory.remove(account);
        m_known.insert(account, ++m_changes);
        if (!m_serviceAvailable)
            return;
    }
    QKeychain::DeletePasswordJob job(m_service);
    job.setInsecureFallback(false);
    job.setKey(account);
    runJob(job);
}
