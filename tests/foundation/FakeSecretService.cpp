/*
 * Plays the freedesktop secret service on a D-Bus connection of its own, keeping one collection of
 * items and the prompts still waiting in memory. start() connects, registers the whole object tree
 * under the root path and takes the service name, then moves the object to its own thread so calls
 * are answered while the test's main thread is busy. Every incoming message goes through
 * handleMessage(), which sends the reply that answer() builds under the mutex and then, for a
 * Prompt call, may complete that prompt at once. complete() stores a new item or unlocks the
 * collection, then emits the prompt's Completed signal without holding the mutex. The test thread
 * steers the answers through hold(), release(), refuse(), lock() and unlock(), and reads the
 * counters, all under the same mutex.
 */
#include "FakeSecretService.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QMetaObject>
#include <QThread>

#include <algorithm>

namespace {
// Every object the service answers lies under this root: the collection, its items, the session
// and the prompts.
const QString kRoot = QStringLiteral("/org/freedesktop/secrets");
const QString kCollection = kRoot + QStringLiteral("/collection/login");
const QString kSession = kRoot + QStringLiteral("/session/1");
// Replies use "/" for no object, such as no item created yet or no prompt needed.
const QString kNone = QStringLiteral("/");
const QString kService = QStringLiteral("org.freedesktop.Secret.Service");
const QString kCollectionInterface = QStringLiteral("org.freedesktop.Secret.Collection");
const QString kItemInterface = QStringLiteral("org.freedesktop.Secret.Item");
const QString kPromptInterface = QStringLiteral("org.freedesktop.Secret.Prompt");

// The secret as the service hands it over: (session, parameters, value, content type).
struct SecretValue {
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
};
using SecretMap = QMap<QDBusObjectPath, SecretValue>;
using Attributes = QMap<QString, QString>;
}
// Lets QVariant and qdbus_cast carry SecretValue; the constructor's registration builds on this.
Q_DECLARE_METATYPE(SecretValue)

namespace {
// Writes the fields in declaration order as one struct, (oayays) on the wire; the reading operator
// below must keep the same order.
QDBusArgument &operator<<(QDBusArgument &arg, const SecretValue &s)
{
    arg.beginStructure();
    arg << s.session << s.parameters << s.value << s.contentType;
    arg.endStructure();
    return arg;
}
const QDBusArgument &operator>>(const QDBusArgument &arg, SecretValue &s)
{
    arg.beginStructure();
    arg >> s.session >> s.parameters >> s.value >> s.contentType;
    arg.endStructure();
    return arg;
}

// Wrapping strings as object paths makes replies carry the D-Bus types o and ao rather than s and
// as.
QVariant path(const QString &p) { return QVariant::fromValue(QDBusObjectPath(p)); }
QVariant paths(const QStringList &ps)
{
    QList<QDBusObjectPath> list;
    for (const QString &p : ps)
        list << QDBusObjectPath(p);
    return QVariant::fromValue(list);
}
// Every wanted key must equal the item's value, so an empty wanted map matches every item; a key
// the item lacks reads as an empty string.
bool matches(const Attributes &item, const Attributes &wanted)
{
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
        if (item.value(it.key()) != it.value())
            return false;
    return true;
}
}

// The thread is created here but only started in start().
FakeSecretService::FakeSecretService()
    : m_thread(new QThread)
{
    // These types must be registered before replies can marshal them or qdbus_cast can read them
    // from arguments.
    qDBusRegisterMetaType<SecretValue>();
    qDBusRegisterMetaType<SecretMap>();
    qDBusRegisterMetaType<Attributes>();
    m_thread->setObjectName(QStringLiteral("fake secret service"));
}

FakeSecretService::~FakeSecretService()
{
    // The tree and the name are dropped before the thread stops, so no further call is routed to
    // this object.
    if (m_bus.isConnected()) {
        m_bus.unregisterObject(kRoot, QDBusConnection::UnregisterTree);
        m_bus.unregisterService(QStringLiteral("org.freedesktop.secrets"));
        QDBusConnection::disconnectFromBus(m_bus.name());
    }
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

bool FakeSecretService::start(const QString &address, QString *error)
{
    // A named connection separate from the process's default session connection, so the service
    // holds its own bus name.
    m_bus = QDBusConnection::connectToBus(address, QStringLiteral("fake-secret-service"));
    if (!m_bus.isConnected()) {
        *error = m_bus.lastError().message();
        return false;
    }
    // SubPath routes messages for every path below the root (collection, items, prompts, session)
    // to handleMessage().
    if (!m_bus.registerVirtualObject(kRoot, this, QDBusConnection::SubPath)
        || !m_bus.registerService(QStringLiteral("org.freedesktop.secrets"))) {
        *error = m_bus.lastError().message();
        return false;
    }
    // Calls are handled on the thread the service lives in.
    m_thread->start();
    moveToThread(m_thread);
    return true;
}

void FakeSecretService::hold()
{
    QMutexLocker lock(&m_mutex);
    // Only prompts created or shown from now on are affected; prompts already waiting stay as they
    // are.
    m_answer = Answer::Wait;
}

void FakeSecretService::release()
{
    {
        QMutexLocker lock(&m_mutex);
        m_answer = Answer::AtOnce;
    }
    // Called after the lock's scope ends because complete() takes the non-recursive mutex itself.
    completeWaiting(true);
}

void FakeSecretService::refuse()
{
    {
        QMutexLocker lock(&m_mutex);
        m_answer = Answer::Dismiss;
    }
    completeWaiting(false);
}

// Collects the paths under the lock, then completes each one without it. Only prompts the client
// asked to show are completed. Example: with two held items of which one was shown, release()
// completes that one; the other completes at once when the client later calls its Prompt.
void FakeSecretService::completeWaiting(bool agreed)
{
    QStringList waiting;
    {
        QMutexLocker lock(&m_mutex);
        for (auto it = m_prompts.cbegin(); it != m_prompts.cend(); ++it)
            if (it->prompted)
                waiting << it.key();
    }
    for (const QString &p : waiting)
        complete(p, agreed);
}

void FakeSecretService::lock()
{
    QMutexLocker lock(&m_mutex);
    m_locked = true;
}

void FakeSecretService::unlock()
{
    QMutexLocker lock(&m_mutex);
    m_locked = false;
}

int FakeSecretService::heldItems() const
{
    QMutexLocker lock(&m_mutex);
    // Prompts with an empty unlocking list are new items' prompts, counted whether shown or not.
    return int(std::count_if(m_prompts.cbegin(), m_prompts.cend(), [](const Prompt &p) { return p.unlocking.isEmpty(); }));
}

int FakeSecretService::waitingPrompts() const
{
    QMutexLocker lock(&m_mutex);
    return int(std::count_if(m_prompts.cbegin(), m_prompts.cend(), [](const Prompt &p) { return p.prompted; }));
}

int FakeSecretService::promptsShown() const
{
    QMutexLocker lock(&m_mutex);
    return m_promptsShown;
}

int FakeSecretService::calls() const
{
    QMutexLocker lock(&m_mutex);
    return m_calls;
}

QString FakeSecretService::secretOf(const QString &server, const QString &user) const
{
    QMutexLocker lock(&m_mutex);
    // The first item whose attributes match both values wins; its bytes are read as UTF-8.
    for (const Item &item : m_items)
        if (item.attributes.value("server") == server && item.attributes.value("user") == user)
            return QString::fromUtf8(item.secret);
    return {};
}

int FakeSecretService::searches() const
{
    QMutexLocker lock(&m_mutex);
    return m_searches;
}

QString FakeSecretService::introspect(const QString &) const
{
    return {};
}

// The reply is sent before any completion, so the client gets Prompt's reply ahead of the
// Completed signal. Returning true claims every message, unknown ones included, since answer()
// replies to those with an error.
bool FakeSecretService::handleMessage(const QDBusMessage &message, const QDBusConnection &connection)
{
    QDBusMessage reply = answer(message);
    connection.send(reply);
    // A prompt shown while the person answers at once completes at once.
    if (message.interface() == kPromptInterface && message.member() == QLatin1String("Prompt")) {
        QMutexLocker lock(&m_mutex);
        // A prompt that is already gone counts as Wait, so nothing completes twice; the lock is
        // released because complete() takes it again.
        const Answer now = m_prompts.contains(message.path()) ? m_answer : Answer::Wait;
        lock.unlock();
        if (now != Answer::Wait)
            complete(message.path(), now == Answer::AtOnce);
    }
    return true;
}

// The whole dispatch runs under the mutex, and m_calls counts every message, unknown ones
// included.
QDBusMessage FakeSecretService::answer(const QDBusMessage &message)
{
    const QString iface = message.interface();
    const QString member = message.member();
    const QList<QVariant> args = message.arguments();
    QMutexLocker lock(&m_mutex);
    ++m_calls;
    const QDBusMessage locked = message.createErrorReply(QStringLiteral("org.freedesktop.Secret.Error.IsLocked"),
                                                         QStringLiteral("the collection is locked"));

    if (iface == QLatin1String("org.freedesktop.DBus.Properties") && member == QLatin1String("GetAll"))
        return message.createReply(QVariant::fromValue(QVariantMap()));
    if (iface == kService && member == QLatin1String("OpenSession")) {
        // Only the plain algorithm is accepted: the output is an empty string and the fixed
        // session path, so secrets travel as given.
        if (args.value(0).toString() != QLatin1String("plain"))
            return message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.NotSupported"),
                                            QStringLiteral("only plain"));
        return message.createReply(
            QVariantList{QVariant::fromValue(QDBusVariant(QString())), path(kSession)});
    }
    // Whatever alias is asked for, the login collection is answered.
    if (iface == kService && member == QLatin1String("ReadAlias"))
        return message.createReply(path(kCollection));
    if (iface == kService && member == QLatin1String("SearchItems")) {
        ++m_searches;
        const Attributes wanted = qdbus_cast<Attributes>(args.value(0));
        QStringList found;
        for (const Item &item : m_items)
            if (matches(item.attributes, wanted))
                found << item.path;
        // When locked, every match is reported in the locked list and none in the unlocked one,
        // which leads the client to call Unlock.
        if (m_locked)
            return message.createReply(QVariantList{paths({}), paths(found)});
        return message.createReply(QVariantList{paths(found), paths({})});
    }
    if (iface == kService && member == QLatin1String("Unlock")) {
        const QList<QDBusObjectPath> objects = qdbus_cast<QList<QDBusObjectPath>>(args.value(0));
        // When unlocked, every object asked for is reported unlocked and no prompt is needed.
        if (!m_locked)
            return message.createReply(QVariantList{QVariant::fromValue(objects), path(kNone)});
        // The keyring asks the person for its password.
        Prompt unlock;
        for (const QDBusObjectPath &object : objects)
            unlock.unlocking << object.path();
        // An empty request still unlocks the collection, so the prompt counts as an unlock in
        // complete() and heldItems() leaves it out.
        if (unlock.unlocking.isEmpty())
            unlock.unlocking << kCollection;
        // Prompts and items share m_next, so each number is used once: a held CreateItem on a
        // fresh service makes item .../login/1 and prompt .../prompt/2.
        const QString prompt = kRoot + QStringLiteral("/prompt/%1").arg(m_next++);
        m_prompts.insert(prompt, unlock);
        return message.createReply(QVariantList{paths({}), path(prompt)});
    }
    if (iface == kService && member == QLatin1String("GetSecrets")) {
        const QList<QDBusObjectPath> wanted = qdbus_cast<QList<QDBusObjectPath>>(args.value(0));
        SecretMap secrets;
        // When locked, the loop runs over an empty list, so the reply is an empty map rather than
        // an error.
        for (const Item &item : m_locked ? QList<Item>() : m_items)
            if (wanted.contains(QDBusObjectPath(item.path)))
                secrets.insert(QDBusObjectPath(item.path),
                               {QDBusObjectPath(kSession), {}, item.secret, QStringLiteral("text/plain")});
        return message.createReply(QVariant::fromValue(secrets));
    }
    if (iface == kCollectionInterface && member == QLatin1String("CreateItem")) {
        if (m_locked)
            return locked;
        const QVariantMap properties = qdbus_cast<QVariantMap>(args.value(0));
        const SecretValue secret = qdbus_cast<SecretValue>(args.value(1));
        Item item;
        item.path = kCollection + QStringLiteral("/%1").arg(m_next++);
        item.attributes = qdbus_cast<Attributes>(properties.value(QStringLiteral("org.freedesktop.Secret.Item.Attributes")));
        item.secret = secret.value;
        // Under Wait or Dismiss the item is only kept in its prompt; under Dismiss the client's
        // Prompt call then dismisses it at once in handleMessage().
        if (m_answer != Answer::AtOnce) {
            const QString prompt = kRoot + QStringLiteral("/prompt/%1").arg(m_next++);
            m_prompts.insert(prompt, Prompt{item, {}, false});
            return message.createReply(QVariantList{path(kNone), path(prompt)});
        }
        // An earlier item with exactly the same attributes is replaced, so one entry per attribute
        // set remains.
        m_items.removeIf([&](const Item &old) { return old.attributes == item.attributes; });
        m_items << item;
        return message.createReply(QVariantList{path(item.path), path(kNone)});
    }
    if (iface == kItemInterface && member == QLatin1String("Delete")) {
        if (m_locked)
            return locked;
        // Items are removed by the message's path; an unknown path still gets a plain reply.
        m_items.removeIf([&](const Item &old) { return old.path == message.path(); });
        return message.createReply(path(kNone));
    }
    if (iface == kPromptInterface && member == QLatin1String("Prompt")) {
        if (m_prompts.contains(message.path())) {
            // Each Prompt call on a prompt still waiting is counted; an unknown prompt path gets
            // an empty reply and is not counted.
            m_prompts[message.path()].prompted = true;
            ++m_promptsShown;
        }
        return message.createReply();
    }
    qWarning("fake secret service: no answer for %s.%s at %s", qPrintable(iface), qPrintable(member),
             qPrintable(message.path()));
    return message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), member);
}

void FakeSecretService::complete(const QString &promptPath, bool agreed)
{
    QMutexLocker lock(&m_mutex);
    if (!m_prompts.contains(promptPath))
        return;
    // Taking the prompt out makes a second completion of the same path return early.
    const Prompt prompt = m_prompts.take(promptPath);
    QVariant result;
    if (!prompt.unlocking.isEmpty()) {
        // An unlock: what it unlocked (nothing when the person said no).
        QStringList unlocked;
        if (agreed) {
            // Agreeing to any unlock unlocks the whole collection, whatever paths were listed.
            m_locked = false;
            unlocked = prompt.unlocking;
        }
        result = paths(unlocked);
    } else {
        // A new item: stored when the person agreed.
        if (agreed) {
            m_items.removeIf([&](const Item &old) { return old.attributes == prompt.item.attributes; });
            m_items << prompt.item;
        }
        result = path(agreed ? prompt.item.path : kNone);
    }
    lock.unlock();
    // Arguments are the dismissed flag, then the result: the unlocked paths (empty on refusal) or
    // the new item's path ("/" on refusal). The signal is sent from the caller's thread: the
    // service thread, or the test's thread through release() or refuse().
    QDBusMessage done = QDBusMessage::createSignal(promptPath, kPromptInterface, QStringLiteral("Completed"));
    done << !agreed << QVariant::fromValue(QDBusVariant(result));
    m_bus.send(done);
}
