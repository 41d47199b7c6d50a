#pragma once
#include <QHash>
#include <QMutex>
#include <QString>
#include <memory>
#include <optional>

// The secure credential store: keeps, reads and deletes small secrets
// (the user record's password, the push-link key). Implementations are safe
// to call from any thread.
class CredentialStore
{
public:
    virtual ~CredentialStore() = default;
    virtual void write(const QString &account, const QString &secret) = 0;
    virtual std::optional<QString> read(const QString &account) = 0;
    virtual void remove(const QString &account) = 0;
};

// In memory only: unit tests, and the fallback of a run without a secret service.
class MemoryCredentialStore : public CredentialStore
{
public:
    void write(const QString &account, const QString &secret) override;
    std::optional<QString> read(const QString &account) override;
    void remove(const QString &account) override;

private:
    mutable QMutex m_mutex;
    QHash<QString, QString> m_items;
};

// The platform's secret service through QtKeychain. Never falls back to an
// insecure file: when the service cannot be reached, secrets stay in memory
// for this run only.
//
// A write or a removal never waits for the service: the value is kept (or
// forgotten) for the run at once, and the change goes to the service in the
// background, after every change asked for before it, in the order asked (a
// sign-out's removal is never overtaken by an earlier write). A desktop keyring
// that asks the person for a password holds only that background work. A read
// of an account that this run has not seen yet asks the service and waits for
// its answer (120 s of the platform clock; a service that does not answer
// counts as missing): the application reads once, before its window shows
// (LKUtileClass::loadStoredCredentials), and answers later reads from what it keeps.
//
// A person who refuses to unlock the keyring (a read that finds its entry
// still locked, a change answered as denied) is not asked again in this run:
// the store keeps to memory from then on, and the changes still queued for
// the service are dropped.
class KeychainCredentialStore : public CredentialStore
{
public:
    explicit KeychainCredentialStore(const QString &service = QStringLiteral("Kwendalor"));
    void write(const QString &account, const QString &secret) override;
    std::optional<QString> read(const QString &account) override;
    void remove(const QString &account) override;

    // Whether the secret service has been reachable so far (false once it was
    // found missing, held a read past its limit or the person refused to unlock
    // it; from then on this run keeps its secrets in memory only).
    bool serviceAvailable() const;

    // Waits until the service has answered every change of the process asked
    // for so far (or it was found missing); false when timeoutMs passed first.
    // Never on the main thread while a window shows. Also done, within a short
    // bound, when the application object goes.
    static bool settle(int timeoutMs);

private:
    struct State;
    std::shared_ptr<State> d;
};
