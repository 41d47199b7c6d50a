#include "CredentialStore.h"
#include "Clock.h"
#include "Log.h"
#include "Platform.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDeadlineTimer>
#include <QSemaphore>
#include <QThread>

#include <deque>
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
// Whether the secret service holds an entry for key of service that is still
// locked. Asked after a read found nothing: the keychain library reports an
// unlock prompt that the person dismissed as a missing entry, and only the
// entry still locked in the keyring tells the two apart. False when the
// service cannot be asked.
bool entryStillLocked(const QString &service, const QString &key)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage search = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"));
    using Attributes = QMap<QString, QString>;
    qDBusRegisterMetaType<Attributes>();
    search << QVariant::fromValue(Attributes{{QStringLiteral("user"), key}, {QStringLiteral("server"), service}});
    const QDBusMessage reply = bus.call(search, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2)
        return false;
    return !qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(1)).isEmpty();
}

// QtKeychain jobs are asynchronous, keep shared state of their own and are not
// meant to be used from several threads. Every job of the process therefore runs
// on one worker thread, one after another in the order they were queued (a
// change never overtakes one asked for before it). A caller never runs a nested
// event loop: changes are queued and not waited for; a read waits for its
// answer on a semaphore, within a limit.
class KeychainWorker
{
public:
    static KeychainWorker &instance()
    {
        static KeychainWorker *worker = new KeychainWorker;  // lives until the application object goes
        return *worker;
    }

    struct Result {
        bool answered = false;  // false: the limit passed first (the service holds its answer)
        QKeychain::Error error = QKeychain::OtherError;
        QString text;
        bool skipped = false;   // its store no longer goes to the service: never started
        bool refused = false;   // a read that found its entry still locked (the person said no)
    };
    // Makes the job when its turn comes; nullptr skips it.
    using Make = std::function<QKeychain::Job *()>;
    using Done = std::function<void(const Result &)>;

    // Queues the job made by make; done runs on the worker thread with its result.
    // A job without make is a mark: done runs once every job before it has ended.
    void enqueue(Make make, Done done)
    {
        QMutexLocker lock(&m_mutex);
        m_queue.push_back({std::move(make), std::move(done)});
        if (m_busy)
            return;
        m_busy = true;
        lock.unlock();
        QMetaObject::invokeMethod(m_context, [this] { startNext(); }, Qt::QueuedConnection);
    }

    // Queues the job and waits for its result, at most limitMs of the platform
    // clock (a test moves it by hand). An answer that comes after the limit
    // counts as none. The same limit on a monotonic timer keeps a wall clock
    // that jumps back from stretching the wait. answered runs on the worker
    // thread with the result as it comes, also after the limit, before the
    // next job starts.
    Result run(Make make, int limitMs, Done answered)
    {
        auto state = std::make_shared<Waiting>();
        enqueue(std::move(make), [state, answered = std::move(answered)](const Result &r) {
            answered(r);
            state->result = r;
            state->done.release();
        });
        const qint64 deadline = Platform::clock().nowMs() + limitMs;
        const QDeadlineTimer backstop(limitMs);
        for (;;) {
            const bool answered = state->done.tryAcquire(1, kWaitSliceMs);
            if (Platform::clock().nowMs() > deadline || backstop.hasExpired())
                return Result{};
            if (answered)
                return state->result;
        }
    }

    // Until every job queued so far has ended; false when limitMs passed first.
    bool settle(int limitMs)
    {
        auto state = std::make_shared<Waiting>();
        enqueue(nullptr, [state](const Result &) { state->done.release(); });
        return state->done.tryAcquire(1, limitMs);
    }

private:
    struct Entry {
        Make make;
        Done done;
    };
    struct Waiting {
        QSemaphore done;
        Result result;
    };
    // What the end of the run gives the changes still queued (a keyring that
    // asks the person and gets no answer is not waited for any longer).
    static constexpr int kExitLimitMs = 10000;
    // How often a waiting read looks at the clock.
    static constexpr int kWaitSliceMs = 20;

    // On the worker thread: starts the next job, or goes idle when there is none.
    void startNext()
    {
        for (;;) {
            QMutexLocker lock(&m_mutex);
            if (m_queue.empty()) {
                m_busy = false;
                return;
            }
            Entry entry = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            QKeychain::Job *job = entry.make ? entry.make() : nullptr;
            if (!job) {
                Result none{true, QKeychain::NoError, {}};
                none.skipped = bool(entry.make);
                entry.done(none);
                continue;
            }
            job->setInsecureFallback(false);
            job->setAutoDelete(true);
            QObject::connect(job, &QKeychain::Job::finished, job, [this, done = std::move(entry.done)](QKeychain::Job *j) {
                Result result{true, j->error(), {}};
                if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(j)) {
                    result.text = read->textData();
                    if (j->error() == QKeychain::EntryNotFound)
                        result.refused = entryStillLocked(j->service(), j->key());
                }
                done(result);
                QMetaObject::invokeMethod(m_context, [this] { startNext(); }, Qt::QueuedConnection);
            });
            job->start();
            return;
        }
    }

    KeychainWorker()
    {
        m_thread = new QThread;
        m_thread->setObjectName(QStringLiteral("keychain"));
        m_context = new QObject;
        m_context->moveToThread(m_thread);
        QObject::connect(m_thread, &QThread::finished, m_context, &QObject::deleteLater);
        m_thread->start();
        // The thread ends with the application object, after the changes still
        // queued have reached the service (within a bound).
        qAddPostRoutine([] {
            KeychainWorker &w = instance();
            if (!w.settle(kExitLimitMs))
                Log::write(QStringLiteral("credential store: changes not answered by the end of the run"));
            w.m_thread->quit();
            w.m_thread->wait();
        });
    }
    QThread *m_thread = nullptr;
    QObject *m_context = nullptr;
    QMutex m_mutex;
    std::deque<Entry> m_queue;
    bool m_busy = false;  // a job runs, or startNext is on its way
};

// How long a read waits for the service's answer.
constexpr int kReadLimitMs = 120000;

// Errors that mean the person did not let the store into the keyring: a
// change whose unlock prompt was dismissed finds the keyring still locked.
bool refusedByPerson(QKeychain::Error e)
{
    return e == QKeychain::AccessDenied || e == QKeychain::AccessDeniedByUser;
}
// Errors that mean no secret service can be used (as opposed to a missing entry).
bool serviceMissing(QKeychain::Error e)
{
    return e == QKeychain::NoBackendAvailable || e == QKeychain::NotImplemented || e == QKeychain::OtherError;
}
const QString kUnavailable = QStringLiteral("credential store unavailable, keeping credentials for this run only");
const QString kRefused = QStringLiteral("keyring not unlocked by the person, keeping credentials for this run only");
}

// What a store keeps; shared with its changes under way, which may end after it.
struct KeychainCredentialStore::State {
    QString service;
    mutable QMutex mutex;             // guards the members below, never held during a job
    bool serviceAvailable = true;     // false once the service was found missing: memory only
    bool refused = false;             // the person refused to unlock the keyring: memory only
    bool answersHeld = false;         // a read's answer did not come within its limit: reads from memory
    MemoryCredentialStore memory;     // cache, and the store when the service is missing
    QHash<QString, quint64> known;    // accounts whose value (or absence) is cached → change count
    quint64 changes = 0;

    // Whether jobs go to the service (with the mutex held). Once they do not,
    // jobs still queued are skipped: a person who refused is not asked again.
    bool toService() const { return serviceAvailable && !refused; }
    bool goesToService() const
    {
        QMutexLocker lock(&mutex);
        return toService();
    }

    // Called when the service answered a job with error.
    void failed(QKeychain::Error error)
    {
        if (refusedByPerson(error)) {
            refuse();
            return;
        }
        if (!serviceMissing(error))
            return;
        QMutexLocker lock(&mutex);
        if (!serviceAvailable)
            return;
        serviceAvailable = false;
        lock.unlock();
        Log::write(kUnavailable);
    }

    // The person refused to unlock the keyring: this run keeps to memory.
    void refuse()
    {
        QMutexLocker lock(&mutex);
        if (refused)
            return;
        refused = true;
        lock.unlock();
        Log::write(kRefused);
    }

    // Kept for the run; whether the change goes to the service too.
    bool change(const QString &account, const std::optional<QString> &secret)
    {
        QMutexLocker lock(&mutex);
        if (secret)
            memory.write(account, *secret);
        else
            memory.remove(account);
        known.insert(account, ++changes);
        return toService();
    }
};

KeychainCredentialStore::KeychainCredentialStore(const QString &service)
    : d(std::make_shared<State>())
{
    d->service = service;
}

bool KeychainCredentialStore::serviceAvailable() const
{
    QMutexLocker lock(&d->mutex);
    return d->toService() && !d->answersHeld;
}

bool KeychainCredentialStore::settle(int timeoutMs)
{
    return KeychainWorker::instance().settle(timeoutMs);
}

void KeychainCredentialStore::write(const QString &account, const QString &secret)
{
    Log::addSecret(secret);
    if (!d->change(account, secret))
        return;
    const QString service = d->service;
    KeychainWorker::instance().enqueue(
        [state = d, service, account, secret]() -> QKeychain::Job * {
            if (!state->goesToService())
                return nullptr;
            auto *job = new QKeychain::WritePasswordJob(service);
            job->setKey(account);
            job->setTextData(secret);
            return job;
        },
        [state = d](const KeychainWorker::Result &r) { state->failed(r.error); });
}

void KeychainCredentialStore::remove(const QString &account)
{
    if (!d->change(account, std::nullopt))
        return;
    const QString service = d->service;
    KeychainWorker::instance().enqueue(
        [state = d, service, account]() -> QKeychain::Job * {
            if (!state->goesToService())
                return nullptr;
            auto *job = new QKeychain::DeletePasswordJob(service);
            job->setKey(account);
            return job;
        },
        [state = d](const KeychainWorker::Result &r) { state->failed(r.error); });
}

std::optional<QString> KeychainCredentialStore::read(const QString &account)
{
    quint64 seen;
    {
        QMutexLocker lock(&d->mutex);
        if (d->known.contains(account) || !d->toService() || d->answersHeld)
            return d->memory.read(account);
        seen = d->changes;
    }
    const QString service = d->service;
    const auto result = KeychainWorker::instance().run(
        [state = d, service, account]() -> QKeychain::Job * {
            if (!state->goesToService())
                return nullptr;
            auto *job = new QKeychain::ReadPasswordJob(service);
            job->setKey(account);
            return job;
        },
        kReadLimitMs,
        // Also an answer after the limit: a refusal then still keeps the
        // changes queued behind the read from the keyring.
        [state = d](const KeychainWorker::Result &r) {
            if (r.refused)
                state->refuse();
            else if (!r.skipped)
                state->failed(r.error);
        });
    const bool ok = result.answered && !result.skipped && result.error == QKeychain::NoError;
    std::optional<QString> secret;
    if (ok) {
        secret = result.text;
        Log::addSecret(*secret);
    }
    QMutexLocker lock(&d->mutex);
    // A write or removal that happened while the job ran wins over what it read.
    if (d->known.contains(account) && d->known.value(account) > seen)
        return d->memory.read(account);
    if (ok) {
        d->memory.write(account, *secret);
        d->known.insert(account, d->changes);
        return secret;
    }
    if (!result.answered) {
        // The service holds its answer (a keyring waiting for the person): later
        // reads answer from memory; changes still go to it, in order, behind the
        // held job.
        const bool first = !d->answersHeld;
        d->answersHeld = true;
        lock.unlock();
        if (first)
            Log::write(kUnavailable);
        return std::nullopt;
    }
    if (result.error == QKeychain::EntryNotFound && !result.refused && !result.skipped)
        d->known.insert(account, d->changes);
    return std::nullopt;
}
