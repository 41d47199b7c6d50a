/*
 * Runs a small HTTP/1.1 server on localhost. Each request is parsed from its socket's buffer,
 * recorded, and answered by its JSON action's handler, else its path's, else the fallback. Replies
 * can be held whole or stalled partway; they wait in m_held until release() writes them. A second,
 * optional listener accepts raw push-link connections and keeps each one with its received bytes
 * and closed flag. The wait helpers pump the event loop until their condition holds or time runs
 * out.
 */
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
    // Requests with no action or path handler get a 404 until setFallback replaces this.
    m_fallback = [](const Request &) { return text("not found", "text/plain", 404); };
}

FixtureServer::~FixtureServer() = default;

bool FixtureServer::start()
{
    // Port 0 lets the system pick a free port, which port() and url() then report.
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
    // A later call for the same action replaces the earlier handler, and each matching request
    // gets a copy of the same reply.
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

// For 100 bytes, "bytes=10-19" gives 206 with bytes 10 to 19 and "Content-Range: bytes 10-19/100".
// "bytes=90-" runs to byte 99, and a start of 100 or more gives 416. A missing or unparsable
// range, including a suffix range such as "bytes=-5", gets the whole content.
FixtureServer::Reply FixtureServer::file(const Request &request, const QByteArray &content, bool honourRange,
                                         const QByteArray &contentType)
{
    Reply r;
    r.contentType = contentType;
    const QByteArray range = request.headers.value("range");
    const qint64 start = rangeStart(request);
    if (!honourRange || range.isEmpty() || start < 0) {
        r.body = content;
        return r;
    }
    const qint64 size = content.size();
    if (start >= size) {
        r.status = 416;
        r.body.clear();
        r.headers.append({"Content-Range", "bytes */" + QByteArray::number(size)});
        return r;
    }
    qint64 end = size - 1;
    const int dash = range.indexOf('-');
    const QByteArray last = range.mid(dash + 1).trimmed();
    // An end past the last byte is clipped to it.
    if (!last.isEmpty())
        end = qMin(end, last.toLongLong());
    r.status = 206;
    r.body = content.mid(start, end - start + 1);
    r.headers.append({"Content-Range", "bytes " + QByteArray::number(start) + "-" + QByteArray::number(end) + "/"
                                           + QByteArray::number(size)});
    return r;
}

// Returns the number between "bytes=" and the dash, or -1 when the header is absent, has no dash
// or that number does not parse.
qint64 FixtureServer::rangeStart(const Request &request)
{
    const QByteArray range = request.headers.value("range").trimmed();
    if (!range.startsWith("bytes="))
        return -1;
    const int dash = range.indexOf('-');
    if (dash < 0)
        return -1;
    bool ok = false;
    const qint64 start = range.mid(6, dash - 6).trimmed().toLongLong(&ok);
    return ok ? start : -1;
}

void FixtureServer::release()
{
    release([](const Request &) { return true; });
}

// Matching entries are taken out of m_held first and written afterwards.
void FixtureServer::release(const std::function<bool(const Request &)> &which)
{
    QList<Held> held;
    for (auto it = m_held.begin(); it != m_held.end();) {
        if (which(it->request)) {
            held.append(std::move(*it));
            it = m_held.erase(it);
        } else {
            ++it;
        }
    }
    for (Held &h : held) {
        // The QPointer is null once the client's socket has been deleted, and that reply is
        // dropped.
        if (!h.socket)
            continue;
        // sent -1 marks a reply held before its head went out; clearing hold and stall makes
        // writeReply send it whole. Otherwise only the rest of the body follows.
        if (h.sent < 0) {
            h.reply.hold = false;
            h.reply.stallAfterBytes = -1;
            writeReply(h.socket, h.reply);
        } else {
            writeBody(h.socket, h.reply, h.sent);
        }
    }
}

void FixtureServer::holdAction(const QString &action, bool hold)
{
    // Removing first keeps each action in the list at most once.
    m_holdActions.removeAll(action);
    if (hold)
        m_holdActions << action;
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
    // Pumps the event loop in 20 ms slices so sockets keep being served while waiting.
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
    // Loops because one read may carry several requests, and returns while a header or body is
    // incomplete, leaving the bytes for the next read.
    it->buffer += socket->readAll();
    for (;;) {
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
        // Without Content-Length the body is taken as empty.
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
        // Answering may have closed the connection (and dropped its entry), and
        // listeners may have let new connections in: look the entry up again.
        it = m_connections.find(socket);
        if (it == m_connections.end())
            return;
    }
}

void FixtureServer::respond(QTcpSocket *socket, const Request &req)
{
    Handler handler = m_fallback;
    const QString action = req.action();
    const QString path = QString::fromUtf8(req.path.split('?').value(0));
    // An action handler wins over a path handler, and the path is matched without its query
    // string.
    if (!action.isEmpty() && m_actions.contains(action))
        handler = m_actions.value(action);
    else if (m_paths.contains(path))
        handler = m_paths.value(path);
    Reply reply = handler(req);
    // holdAction holds every reply for that action, whichever handler made it.
    if (m_holdActions.contains(action))
        reply.hold = true;
    if (reply.hold) {
        m_held.append({QPointer<QTcpSocket>(socket), reply, -1, req});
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
    // An omitted length or a cut body needs the connection to close, since that is how the client
    // finds where the body ends.
    const bool close = reply.omitLength || reply.cutAfterBytes >= 0;
    head += close ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
    socket->write(head);
    if (reply.stallAfterBytes >= 0) {
        socket->write(reply.body.left(reply.stallAfterBytes));
        socket->flush();
        // The rest waits in m_held, and sent records the bytes written, capped at the body size,
        // for release() to resume from.
        m_held.append({QPointer<QTcpSocket>(socket), reply, qMin<qint64>(reply.stallAfterBytes, reply.body.size()), {}});
        return;
    }
    writeBody(socket, reply, 0);
}

void FixtureServer::writeBody(QTcpSocket *socket, const Reply &reply, qint64 from)
{
    const bool close = reply.omitLength || reply.cutAfterBytes >= 0;
    // cutAfterBytes counts from the body's start: with 3 and from 0, three bytes go out, and once
    // from has passed it nothing more does.
    if (reply.cutAfterBytes >= 0)
        socket->write(reply.body.mid(from, qMax<qint64>(0, reply.cutAfterBytes - from)));
    else
        socket->write(reply.body.mid(from));
    if (close) {
        socket->flush();
        socket->disconnectFromHost();
    }
}

// ---- the push link's port ----------------------------------------------------------

bool FixtureServer::startPush()
{
    // Created on the first call; later calls reuse it and listen only if it is not already
    // listening.
    if (!m_pushServer) {
        m_pushServer = new QTcpServer(this);
        connect(m_pushServer, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_pushServer->nextPendingConnection()) {
                // Links are only appended, so the index each lambda captures keeps naming its own
                // entry.
                const int index = int(m_pushLinks.size());
                m_pushLinks.append({socket, {}, false});
                connect(socket, &QTcpSocket::readyRead, this, [this, socket, index] {
                    m_pushLinks[index].received += socket->readAll();
                });
                connect(socket, &QTcpSocket::disconnected, this, [this, index] { m_pushLinks[index].closed = true; });
                emit pushLinkConnected();
            }
        });
    }
    return m_pushServer->isListening() || m_pushServer->listen(QHostAddress::LocalHost, 0);
}

quint16 FixtureServer::pushPort() const
{
    return m_pushServer ? m_pushServer->serverPort() : 0;
}

int FixtureServer::openPushLinkCount() const
{
    int open = 0;
    for (const PushLink &l : m_pushLinks)
        open += (!l.closed && l.socket) ? 1 : 0;
    return open;
}

QByteArray FixtureServer::pushReceived(int i) const
{
    return i >= 0 && i < m_pushLinks.size() ? m_pushLinks.at(i).received : QByteArray();
}

void FixtureServer::pushWrite(const QByteArray &bytes, int i)
{
    // A negative index means the latest link.
    if (i < 0)
        i = int(m_pushLinks.size()) - 1;
    if (i < 0 || i >= m_pushLinks.size() || !m_pushLinks.at(i).socket)
        return;
    QTcpSocket *socket = m_pushLinks.at(i).socket;
    socket->write(bytes);
    socket->flush();
}

void FixtureServer::closePushLinks(int i)
{
    for (int k = 0; k < m_pushLinks.size(); ++k) {
        if (i >= 0 && k != i)
            continue;
        PushLink &l = m_pushLinks[k];
        if (l.socket && !l.closed) {
            l.closed = true;
            l.socket->disconnectFromHost();
        }
    }
}

bool FixtureServer::waitForPushLinks(int n, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (pushLinkCount() < n && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return pushLinkCount() >= n;
}

bool FixtureServer::waitForGreeting(int i, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // A greeting counts once the link's bytes contain a CR LF.
    auto greeted = [&] { return pushReceived(i).contains("\r\n"); };
    while (!greeted() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return greeted();
}

bool FixtureServer::waitForPushLinkClosed(int i, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // An index out of range never counts as closed, so the wait runs to the timeout.
    auto closed = [&] { return i >= 0 && i < m_pushLinks.size() && m_pushLinks.at(i).closed; };
    while (!closed() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return closed();
}
