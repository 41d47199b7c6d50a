#include "CredentialStore.h"
#include "Log.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>

#include <functional>
#include <memory>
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
// QtKeychain jobs are asynchronous, keep shared state of their own and are not
// meant to be used from several threads. Every job of the process therefore runs
// on one worker thread; a caller (on any thread, the main one included) waits
// for its job there without running a nested event loop of its own.
class KeychainWorker
{
public:
    static KeychainWorker &instance()
    {
        static KeychainWorker *worker = new KeychainWorker;  // lives until the application object goes
        return *worker;
    }

    struct Result {
        QKeychain::Error error = QKeychain::OtherError;
        QString text;
    };

    // Makes the job on the worker thread, starts it and waits for its end (or gives
    // up after the limit: a secret service that never answers counts as missing).
    Result run(std::function<QKeychain::Job *()> make)
    {
        struct State {
            QSemaphore done;
            Result result;
        };
        auto state = std::make_shared<State>();
        QMetaObject::invokeMethod(m_context, [state, make = std::move(make)]() {
            QKeychain::Job *job = make();
            job->setInsecureFallback(false);
            job->setAutoDelete(true);
            QObject::connect(job, &QKeychain::Job::finished, job, [state](QKeychain::Job *j) {
                state->result.error = j->error();
                if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(j))
                    state->result.text = read->textData();
                state->done.release();
            });
            job->start();
        }, Qt::QueuedConnection);
        if (!state->done.tryAcquire(1, kLimitMs))
            return Result{QKeychain::NoBackendAvailable, {}};
        return state->result;
    }

private:
    static constexpr int kLimitMs = 120000;

    KeychainWorker()
    {
        m_thread = new QThread;
        m_thread->setObjectName(QStringLiteral("keychain"));
        m_context = new QObject;
        m_context->moveToThread(m_thread);
        QObject::connect(m_thread, &QThread::finished, m_context, &QObject::deleteLater);
        m_thread->start();
        // The thread ends with the application object.
        qAddPostRoutine([] {
            QThread *t = instance().m_thread;
            t->quit();
            t->wait();
        });
    }
    QThread *m_thread = nullptr;
    QObject *m_context = nullptr;
};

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
    const QString service = m_service;
    const auto result = KeychainWorker::instance().run([service, account, secret]() {
        auto *job = new QKeychain::WritePasswordJob(service);
        job->setKey(account);
        job->setTextData(secret);
        return job;
    });
    if (result.error != QKeychain::NoError && serviceMissing(result.error)) {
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
    const QString service = m_service;
    const auto result = KeychainWorker::instance().run([service, account]() {
        auto *job = new QKeychain::ReadPasswordJob(service);
        job->setKey(account);
        return job;
    });
    const bool ok = result.error == QKeychain::NoError;
    std::optional<QString> secret;
    if (ok) {
        secret = result.text;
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
    if (result.error == QKeychain::EntryNotFound) {
        m_known.insert(account, m_changes);
        return std::nullopt;
    }
    if (serviceMissing(result.error) && m_serviceAvailable) {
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
    const QString service = m_service;
    const auto result = KeychainWorker::instance().run([service, account]() {
        auto *job = new QKeychain::DeletePasswordJob(service);
        job->setKey(account);
        return job;
    });
    if (result.error != QKeychain::NoError && result.error != QKeychain::EntryNotFound && serviceMissing(result.error)) {
        QMutexLocker lock(&m_mutex);
        m_serviceAvailable = false;
        lock.unlock();
        Log::write(kUnavailable);
    }
}
