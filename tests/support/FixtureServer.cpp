#include "FixtureServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QHostAddress>

FixtureServer::FixtureServer(QObject *parent)
    : QObject(parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &FixtureServer::onNewConnection);
    m_fallback = [](const Request &) { return text("not found", "text/plain", 404); };
}

FixtureServer::~FixtureServer() = default;

bool FixtureServer::start()
{
    return m_server->listen(QHostAddress::LocalHost, 0);
}

quint16 FixtureServer::port() const
{
    return m_server->serverPort();
}

QUrl FixtureServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
}

void FixtureServer::onAction(const QString &action, const Reply &reply)
{
    m_actions.insert(action, [reply](const Request &) { return reply; });
}

void FixtureServer::onAction(const QString &action, Handler handler)
{
    m_actions.insert(action, std::move(handler));
}

void FixtureServer::onPath(const QString &path, const Reply &reply)
{
    m_paths.insert(path, [reply](const Request &) { return reply; });
}

void FixtureServer::onPath(const QString &path, Handler handler)
{
    m_paths.insert(path, std::move(handler));
}

void FixtureServer::setFallback(Handler handler)
{
    m_fallback = std::move(handler);
}

FixtureServer::Reply FixtureServer::json(const QJsonObject &object, int status)
{
    Reply r;
    r.status = status;
    r.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return r;
}

FixtureServer::Reply FixtureServer::text(const QByteArray &body, const QByteArray &contentType, int status)
{
    Reply r;
    r.status = status;
    r.contentType = contentType;
    r.body = body;
    return r;
}

void FixtureServer::release()
{
    auto held = std::move(m_held);
    m_held.clear();
    for (auto &[socket, reply] : held) {
        if (!socket)
            continue;
        reply.hold = false;
        writeReply(socket, reply);
    }
}

QList<FixtureServer::Request> FixtureServer::requestsFor(const QString &action) const
{
    QList<Request> out;
    for (const Request &r : m_requests)
        if (r.action() == action)
            out << r;
    return out;
}

bool FixtureServer::waitForRequests(int n, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (m_requests.size() < n && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return m_requests.size() >= n;
}

void FixtureServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        m_connections.insert(socket, Connection{});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_connections.remove(socket);
            socket->deleteLater();
        });
    }
}

void FixtureServer::onReadyRead(QTcpSocket *socket)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    it->buffer += socket->readAll();
    for (;;) {
        // A reply may close the socket and drop its entry: look it up afresh each round.
        it = m_connections.find(socket);
        if (it == m_connections.end())
            return;
        QByteArray &buf = it->buffer;
        const int headerEnd = buf.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QList<QByteArray> lines = buf.left(headerEnd).split('\n');
        Request req;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        req.method = first.value(0);
        req.path = first.value(1);
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines[i].indexOf(':');
            if (colon > 0)
                req.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        const int length = req.headers.value("content-length", "0").toInt();
        if (buf.size() < headerEnd + 4 + length)
            return;
        req.body = buf.mid(headerEnd + 4, length);
        buf.remove(0, headerEnd + 4 + length);
        const QJsonDocument doc = QJsonDocument::fromJson(req.body);
        if (doc.isObject())
            req.json = doc.object();
        m_requests << req;
        respond(socket, req);
        emit requestReceived();
    }
}

void FixtureServer::respond(QTcpSocket *socket, const Request &req)
{
    Handler handler = m_fallback;
    const QString action = req.action();
    const QString path = QString::fromUtf8(req.path.split('?').value(0));
    if (!action.isEmpty() && m_actions.contains(action))
        handler = m_actions.value(action);
    else if (m_paths.contains(path))
        handler = m_paths.value(path);
    const Reply reply = handler(req);
    if (reply.hold) {
        m_held.append({QPointer<QTcpSocket>(socket), reply});
        return;
    }
    writeReply(socket, reply);
}

void FixtureServer::writeReply(QTcpSocket *socket, const Reply &reply)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\n";
    if (!reply.contentType.isEmpty())
        head += "Content-Type: " + reply.contentType + "\r\n";
    if (!reply.omitLength)
        head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    for (const auto &[name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    const bool close = reply.omitLength || reply.cutAfterBytes >= 0;
    head += close ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
    socket->write(head);
    if (reply.cutAfterBytes >= 0)
        socket->write(reply.body.left(reply.cutAfterBytes));
    else
        socket->write(reply.body);
    if (close) {
        socket->flush();
        socket->disconnectFromHost();
    }
}
