#include "FakeSecretService.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QMetaObject>
#include <QThread>

namespace {
const QString kRoot = QStringLiteral("/org/freedesktop/secrets");
const QString kCollection = kRoot + QStringLiteral("/collection/login");
const QString kSession = kRoot + QStringLiteral("/session/1");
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
Q_DECLARE_METATYPE(SecretValue)

namespace {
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

QVariant path(const QString &p) { return QVariant::fromValue(QDBusObjectPath(p)); }
QVariant paths(const QStringList &ps)
{
    QList<QDBusObjectPath> list;
    for (const QString &p : ps)
        list << QDBusObjectPath(p);
    return QVariant::fromValue(list);
}
bool matches(const Attributes &item, const Attributes &wanted)
{
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
        if (item.value(it.key()) != it.value())
            return false;
    return true;
}
}

FakeSecretService::FakeSecretService()
    : m_thread(new QThread)
{
    qDBusRegisterMetaType<SecretValue>();
    qDBusRegisterMetaType<SecretMap>();
    qDBusRegisterMetaType<Attributes>();
    m_thread->setObjectName(QStringLiteral("fake secret service"));
}

FakeSecretService::~FakeSecretService()
{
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
    m_bus = QDBusConnection::connectToBus(address, QStringLiteral("fake-secret-service"));
    if (!m_bus.isConnected()) {
        *error = m_bus.lastError().message();
        return false;
    }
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
    m_holding = true;
}

void FakeSecretService::release()
{
    QStringList waiting;
    {
        QMutexLocker lock(&m_mutex);
        m_holding = false;
        for (auto it = m_prompts.cbegin(); it != m_prompts.cend(); ++it)
            if (it->prompted)
                waiting << it.key();
    }
    for (const QString &p : waiting)
        complete(p);
}

int FakeSecretService::heldItems() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_prompts.size());
}

QString FakeSecretService::secretOf(const QString &server, const QString &user) const
{
    QMutexLocker lock(&m_mutex);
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

bool FakeSecretService::handleMessage(const QDBusMessage &message, const QDBusConnection &connection)
{
    QDBusMessage reply = answer(message);
    connection.send(reply);
    // A prompt the client asks to show after release() completes at once.
    if (message.interface() == kPromptInterface && message.member() == QLatin1String("Prompt")) {
        QMutexLocker lock(&m_mutex);
        const bool now = !m_holding && m_prompts.contains(message.path());
        lock.unlock();
        if (now)
            complete(message.path());
    }
    return true;
}

QDBusMessage FakeSecretService::answer(const QDBusMessage &message)
{
    const QString iface = message.interface();
    const QString member = message.member();
    const QList<QVariant> args = message.arguments();
    QMutexLocker lock(&m_mutex);

    if (iface == QLatin1String("org.freedesktop.DBus.Properties") && member == QLatin1String("GetAll"))
        return message.createReply(QVariant::fromValue(QVariantMap()));
    if (iface == kService && member == QLatin1String("OpenSession")) {
        if (args.value(0).toString() != QLatin1String("plain"))
            return message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.NotSupported"),
                                            QStringLiteral("only plain"));
        return message.createReply(
            QVariantList{QVariant::fromValue(QDBusVariant(QString())), path(kSession)});
    }
    if (iface == kService && member == QLatin1String("ReadAlias"))
        return message.createReply(path(kCollection));
    if (iface == kService && member == QLatin1String("SearchItems")) {
        ++m_searches;
        const Attributes wanted = qdbus_cast<Attributes>(args.value(0));
        QStringList found;
        for (const Item &item : m_items)
            if (matches(item.attributes, wanted))
                found << item.path;
        return message.createReply(QVariantList{paths(found), paths({})});
    }
    if (iface == kService && member == QLatin1String("Unlock"))
        return message.createReply(QVariantList{
            QVariant::fromValue(qdbus_cast<QList<QDBusObjectPath>>(args.value(0))), path(kNone)});
    if (iface == kService && member == QLatin1String("GetSecrets")) {
        const QList<QDBusObjectPath> wanted = qdbus_cast<QList<QDBusObjectPath>>(args.value(0));
        SecretMap secrets;
        for (const Item &item : m_items)
            if (wanted.contains(QDBusObjectPath(item.path)))
                secrets.insert(QDBusObjectPath(item.path),
                               {QDBusObjectPath(kSession), {}, item.secret, QStringLiteral("text/plain")});
        return message.createReply(QVariant::fromValue(secrets));
    }
    if (iface == kCollectionInterface && member == QLatin1String("CreateItem")) {
        const QVariantMap properties = qdbus_cast<QVariantMap>(args.value(0));
        const SecretValue secret = qdbus_cast<SecretValue>(args.value(1));
        Item item;
        item.path = kCollection + QStringLiteral("/%1").arg(m_next++);
        item.attributes = qdbus_cast<Attributes>(properties.value(QStringLiteral("org.freedesktop.Secret.Item.Attributes")));
        item.secret = secret.value;
        if (m_holding) {
            const QString prompt = kRoot + QStringLiteral("/prompt/%1").arg(m_next++);
            m_prompts.insert(prompt, Prompt{item, false});
            return message.createReply(QVariantList{path(kNone), path(prompt)});
        }
        m_items.removeIf([&](const Item &old) { return old.attributes == item.attributes; });
        m_items << item;
        return message.createReply(QVariantList{path(item.path), path(kNone)});
    }
    if (iface == kItemInterface && member == QLatin1String("Delete")) {
        m_items.removeIf([&](const Item &old) { return old.path == message.path(); });
        return message.createReply(path(kNone));
    }
    if (iface == kPromptInterface && member == QLatin1String("Prompt")) {
        if (m_prompts.contains(message.path()))
            m_prompts[message.path()].prompted = true;
        return message.createReply();
    }
    qWarning("fake secret service: no answer for %s.%s at %s", qPrintable(iface), qPrintable(member),
             qPrintable(message.path()));
    return message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), member);
}

void FakeSecretService::complete(const QString &promptPath)
{
    QMutexLocker lock(&m_mutex);
    if (!m_prompts.contains(promptPath))
        return;
    const Item item = m_prompts.take(promptPath).item;
    m_items.removeIf([&](const Item &old) { return old.attributes == item.attributes; });
    m_items << item;
    lock.unlock();
    QDBusMessage done = QDBusMessage::createSignal(promptPath, kPromptInterface, QStringLiteral("Completed"));
    done << false << QVariant::fromValue(QDBusVariant(path(item.path)));
    m_bus.send(done);
}
