#pragma once
#include <QHash>
#include <QMutex>
#include <QString>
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
class KeychainCredentialStore : public CredentialStore
{
public:
    explicit KeychainCredentialStore(const QString &service = QStringLiteral("Kwendalor"));
    void write(const QString &account, const QString &secret) override;
    std::optional<QString> read(const QString &account) override;
    void remove(const QString &account) override;

    // Whether the secret service has been reachable so far (false once it was
    // found missing; from then on this run keeps its secrets in memory only).
    bool serviceAvailable() const;

private:
    QString m_service;
    mutable QMutex m_mutex;           // guards the members below, never held during a job
    bool m_serviceAvailable = true;
    MemoryCredentialStore m_memory;   // cache, and the store when the service is missing
    QHash<QString, quint64> m_known;  // accounts whose value (or absence) is cached → change count
    quint64 m_changes = 0;
};
