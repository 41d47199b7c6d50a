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
// person for a password. Locked, it asks the person to unlock it (a prompt)
// before it hands out a secret or takes a new one, as a keyring does after its
// daemon started again.
class FakeSecretService : public QDBusVirtualObject
{
    Q_OBJECT
public:
    FakeSecretService();
    ~FakeSecretService() override;

    // Connects to the bus at address and takes the service's name; false, with
    // the bus's error in *error, when it cannot.
    bool start(const QString &address, QString *error);

    // Prompts from now on wait for release() or refuse(). release() completes
    // those waiting as the person agreeing and answers later ones at once
    // again; refuse() completes them as the person saying no (dismissed) and
    // dismisses later ones at once.
    void hold();
    void release();
    void refuse();
    // Locks the collection: its items are found locked (no secret handed out),
    // a new item is refused as locked, and an unlock asks the person. Agreeing
    // unlocks it; the test's cases start unlocked (unlock()).
    void lock();
    void unlock();
    // Items created so far whose prompt waits.
    int heldItems() const;
    // Prompts shown to the person (the client asked for them) still waiting.
    int waitingPrompts() const;
    // Prompts the client asked to show so far, answered or not.
    int promptsShown() const;
    // Calls of the service's methods so far, of every kind.
    int calls() const;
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
        Item item;              // stored when the prompt completes (a new item's prompt)
        QStringList unlocking;  // what an unlock prompt unlocks; empty for a new item's
        bool prompted = false;  // the client asked for it to be shown
    };
    // How prompts are answered.
    enum class Answer { AtOnce, Wait, Dismiss };
    QDBusMessage answer(const QDBusMessage &message);
    void complete(const QString &promptPath, bool agreed);  // with the mutex not held
    void completeWaiting(bool agreed);

    QThread *m_thread;
    QDBusConnection m_bus{QString()};
    mutable QMutex m_mutex;
    Answer m_answer = Answer::AtOnce;
    bool m_locked = false;
    int m_promptsShown = 0;
    int m_calls = 0;
    QList<Item> m_items;
    QMap<QString, Prompt> m_prompts;  // path → waiting prompt
    int m_next = 1;
    int m_searches = 0;
};
