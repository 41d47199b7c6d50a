#pragma once
#include <QHash>
#include <QString>
#include <optional>

// The secure credential store: keeps, reads and deletes small secrets
// (the user record's password, the push-link key).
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

    // Whether the last operation reached the secret service.
    bool serviceAvailable() const { return m_serviceAvailable; }

private:
    QString m_service;
    bool m_serviceAvailable = true;
    MemoryCredentialStore m_memory;   // cache, and the store when the service is missing
    QHash<QString, bool> m_known;     // accounts whose value (or absence) is cached
};
