#pragma once
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>

class QThread;

// A desktop keyring as the platform's secret service library meets it: the
// freedesktop.org secret service ("org.freedesktop.secrets") on a session bus,
// serving one collection in memory, on a thread of its own (it answers while
// the test's main thread is busy). Holding, it answers every new item with a
// prompt that completes only on release(), as a keyring does while it asks the
// person for a password.
class FakeSecretService : public QDBusVirtualObject
{
    Q_OBJECT
public:
    FakeSecretService();
    ~FakeSecretService() override;

    // Connects to the bus at address and takes the service's name; false, with
    // the bus's error in *error, when it cannot.
    bool start(const QString &address, QString *error);

    // Prompts from now on wait for release(); release() completes those waiting
    // and answers later ones at once again.
    void hold();
    void release();
    // Items created so far whose prompt waits.
    int heldItems() const;
    // The secret stored under the attributes "user" (the account) and "server"
    // (the service name) of the platform's keychain library; empty when none.
    QString secretOf(const QString &server, const QString &user) const;
    // Calls of the service's SearchItems (each read asks it).
    int searches() const;

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;
    QString introspect(const QString &path) const override;

private:
    struct Item {
        QString path;
        QMap<QString, QString> attributes;
        QByteArray secret;
    };
    struct Prompt {
        Item item;            // stored when the prompt completes
        bool prompted = false;  // the client asked for it to be shown
    };
    QDBusMessage answer(const QDBusMessage &message);
    void complete(const QString &promptPath);  // with the mutex not held

    QThread *m_thread;
    QDBusConnection m_bus{QString()};
    mutable QMutex m_mutex;
    bool m_holding = false;
    QList<Item> m_items;
    QMap<QString, Prompt> m_prompts;  // path → waiting prompt
    int m_next = 1;
    int m_searches = 0;
};
