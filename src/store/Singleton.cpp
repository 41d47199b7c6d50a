/*
 * Runs the push link's connection life. socketConnectHost() replaces any earlier SocketClient and
 * connects with the stored host and port. The socket's signals go to handlers that ignore every
 * socket but the current one. A connect writes the greeting, each read passes through the
 * PushStreamBuffer, and each complete object goes to handleEvent(). A close marked 1 ends in Down;
 * any other close schedules connect() on the clock under m_reconnects, which signOut() replaces.
 */
#include "Singleton.h"

#include "Clock.h"
#include "JsonValue.h"
#include "LKUtileClass.h"
#include "Log.h"
#include "NotificationCenter.h"
#include "Platform.h"
#include "Reachability.h"
#include "Settings.h"
#include "SocketClient.h"

#include <QCoreApplication>
#include <QJsonDocument>

namespace {
QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// A screen's key property as text, whatever type the screen declares it with.
QString propertyText(const QObject *screen, const char *name)
{
    return JsonValue::textForm(QJsonValue::fromVariant(screen->property(name)));
}
}

Singleton *Singleton::sharedInstance()
{
    // QPointer: if the instance is destroyed, the next call makes a new one rather than returning
    // a dangling pointer.
    static QPointer<Singleton> instance;
    if (!instance)
        instance = new Singleton(QCoreApplication::instance());
    return instance;
}

Singleton::Singleton(QObject *parent)
    : QObject(parent), m_reconnects(new QObject(this))
{
}

Singleton::~Singleton()
{
    // Releasing here detaches the socket's signals from this object before it goes.
    releaseSocket();
}

void Singleton::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

// ---- connecting and cutting ------------------------------------------------------------

void Singleton::releaseSocket()
{
    // A released connection tells nothing more (it is closed quietly if still open).
    if (SocketClient *old = m_socket) {
        // Detaching first keeps the close below from reaching onSocketDidDisconnect and scheduling
        // a reconnect.
        old->disconnect(this);
        old->setUserData(1);
        old->disconnectSocket();
        old->deleteLater();
    }
    m_socket = nullptr;
}

void Singleton::socketConnectHost()
{
    releaseSocket();
    // Without this, a partial object left by the old connection would be glued to the new one's
    // first bytes.
    m_stream.clear();
    if (!LKUtileClass::userInformationExits()) {
        // The greeting names the signed-in user: nobody, no link.
        Log::write(QStringLiteral("socket: nobody signed in, no connection"));
        setState(Down);
        return;
    }
    if (m_host.isEmpty() || m_port == 0) {
        Log::write(QStringLiteral("socket: no host or port, no connection"));
        setState(Down);
        return;
    }
    // Each lambda captures its own socket so the handlers can compare it with m_socket; late
    // signals from a replaced socket are ignored.
    auto *socket = new SocketClient(this);
    m_socket = socket;
    QObject::connect(socket, &SocketClient::didConnectToHost, this,
                     [this, socket] { onSocketDidConnectToHost(socket); });
    QObject::connect(socket, &SocketClient::didReadData, this,
                     [this, socket](const QByteArray &bytes, long) { onSocketDidReadData(socket, bytes); });
    QObject::connect(socket, &SocketClient::didWriteData, this,
                     [this, socket](long tag) { onSocketDidWriteData(socket, tag); });
    QObject::connect(socket, &SocketClient::didDisconnect, this, [this, socket] { onSocketDidDisconnect(socket); });
    setState(Connecting);
    QString error;
    socket->connectToHost(m_host, m_port, kConnectTimeoutMs, &error);
    Log::write(QStringLiteral("socket connect error:%1").arg(error.isEmpty() ? QStringLiteral("(null)") : error));
}

void Singleton::cutOffSocket()
{
    if (!m_socket || m_socket->isDisconnected())
        return;
    // Mark 1 is what onSocketDidDisconnect reads to end in Down instead of reconnecting.
    m_socket->setUserData(1);
    m_socket->disconnectSocket();
}

void Singleton::signOut()
{
    // A reconnect still waiting would greet whoever signs in next with this
    // pupil's key: every one goes (there may be more than one: new settings
    // leave a waiting reconnect running).
    delete m_reconnects;
    m_reconnects = new QObject(this);
    m_key.clear();
    // A connect under way is cut, and its time-out goes with it.
    cutOffSocket();
    setState(Down);
}

void Singleton::connect()
{
    // No network: the probe has already cut the link and set Down, and no new socket is made.
    if (!isConnectionAvailable())
        return;
    cutOffSocket();
    socketConnectHost();
}

bool Singleton::isConnectionAvailable()
{
    const QString host = Settings::instance().text(QStringLiteral("pushProbeHost"));
    Reachability &probe = Platform::reachability();
    // An empty "pushProbeHost" setting means the general Internet probe; otherwise that host is
    // probed.
    const bool reachable = host.isEmpty() ? probe.isInternetReachable() : probe.isHostReachable(host);
    if (!reachable) {
        cutOffSocket();
        setState(Down);
    }
    return reachable;
}

// ---- the connection's callbacks ------------------------------------------------------------

QByteArray Singleton::greeting(const QJsonObject &record, const QString &key)
{
    QJsonObject hello;
    // Absent or null members are left out; a record without "username" gives
    // {"id":…,"password":…,"key":…}. The key is always sent, even when empty.
    for (const char *member : {"id", "username", "password"}) {
        const QJsonValue v = record.value(QLatin1String(member));
        if (!v.isUndefined() && !v.isNull())
            hello.insert(QLatin1String(member), v);
    }
    hello.insert(QStringLiteral("key"), key);
    return QJsonDocument(hello).toJson(QJsonDocument::Compact) + "\r\n";
}

void Singleton::onSocketDidConnectToHost(SocketClient *socket)
{
    if (socket != m_socket)
        return;
    Log::write(QStringLiteral("socket连接成功"));
    const std::optional<QJsonObject> record = LKUtileClass::UserInformation();
    // The user may have signed out while the connect was under way; the cut marks 1 so no
    // reconnect follows.
    if (!record || !LKUtileClass::userInformationExits()) {
        // Signed out while connecting.
        cutOffSocket();
        return;
    }
    setState(Connected);
    // The greeting is written before the first read is asked for; each later read is requested
    // only after the last one is handled.
    socket->writeData(greeting(*record, m_key), 0);
    socket->readData(0);
}

void Singleton::onSocketDidReadData(SocketClient *socket, const QByteArray &bytes)
{
    if (socket != m_socket)
        return;
    // A handler may cut or replace this socket, so a guarded pointer is checked instead of the raw
    // one.
    const QPointer<SocketClient> guard(socket);
    const bool kept = m_stream.append(bytes, [this, guard](const QJsonObject &event) {
        // An event that cut or replaced the link ends the read's events.
        if (guard && guard == m_socket && !guard->isDisconnected())
            handleEvent(event);
    });
    // If an event cut or replaced the link, this socket must not be read again or closed with an
    // error.
    if (!guard || guard != m_socket || guard->isDisconnected())
        return;
    if (!kept) {
        // An object too long to be an event: closed as after any failure, so it reconnects.
        socket->disconnectWithError(QStringLiteral("an object over the stream buffer's bound"));
        return;
    }
    socket->readData(0);
}

void Singleton::onSocketDidWriteData(SocketClient *socket, long)
{
    if (socket != m_socket)
        return;
    Log::write(QStringLiteral("writedata:"));
}

void Singleton::onSocketDidDisconnect(SocketClient *socket)
{
    if (socket != m_socket)
        return;
    // Mark 1 comes only from the application's own cuts; any other close (a failure, the server,
    // the network, the connect time-out) leads to a reconnect.
    const long mark = socket->userData();
    Log::write(QStringLiteral("sorry the connect is failure %1").arg(mark));
    if (mark == 1) {
        setState(Down);
        return;
    }
    setState(WaitingToReconnect);
    // Scheduled with m_reconnects as context, which signOut() deletes to drop it.
    Platform::clock().schedule(kReconnectMs, m_reconnects, [this] { connect(); });
}

// ---- events ---------------------------------------------------------------------------

void Singleton::handleEvent(const QJsonObject &event)
{
    Log::write(QStringLiteral("接收到数据：%1").arg(compact(event)));
    // Objects without "id" are only logged.
    if (!event.contains(QStringLiteral("id")))
        return;
    QObject *screen = LKUtileClass::parentController();
    Log::write(QStringLiteral("parent===+++===%1")
                   .arg(screen ? QString::fromLatin1(screen->metaObject()->className()) : QStringLiteral("(null)")));
    const qint64 action = JsonValue::integerValue(event.value(QStringLiteral("action")));
    if (action < 1 || action > 9)
        return;
    // The chat with exactly this friend (its own class, not a subclass) appends the message itself.
    if (action == 5 && screen && qstrcmp(screen->metaObject()->className(), kChatScreenClass) == 0
        && propertyText(screen, kChatFriendProperty) == JsonValue::textForm(event.value(QStringLiteral("parent")))) {
        NotificationCenter::defaultCenter().post(QStringLiteral("reloadAction"), QVariant::fromValue(event));
        return;
    }
    // Every other event with an action from 1 to 9 goes to the banner gate, which decides whether
    // it shows.
    LKUtileClass::showTopNotiViewWithMessage(event);
}
