/*
 * Wraps a QTcpSocket that this object owns and turns its signals into the didConnectToHost,
 * didReadData, didWriteData and didDisconnect signals, with a connect time-out on the platform
 * clock. Every way of ending goes through finish, which sets m_disconnected, cancels the time-out,
 * silences and aborts the socket and emits didDisconnect; the socket handlers and public methods
 * test m_disconnected first. Reads are one-shot: readData arms m_readPending and deliverRead hands
 * over everything buffered, then disarms. Writes wait in m_writes so that each tag is reported
 * only once all of its bytes are written.
 */
#include "SocketClient.h"

#include "Clock.h"
#include "Platform.h"

#include <QTcpSocket>

namespace {
// What one read hands over at most; the rest waits in the system's buffer.
constexpr qint64 kReadBufferBytes = 256 * 1024;
}

SocketClient::SocketClient(QObject *parent)
    : QObject(parent), m_socket(new QTcpSocket(this))
{
    // Caps how much a single readAll in deliverRead can return at 256 KiB.
    m_socket->setReadBufferSize(kReadBufferBytes);
    connect(m_socket, &QTcpSocket::connected, this, [this] {
        if (m_disconnected)
            return;
        Platform::clock().cancel(m_timeout);
        m_connected = true;
        emit didConnectToHost(m_host, m_port);
    });
    connect(m_socket, &QTcpSocket::readyRead, this, &SocketClient::deliverRead);
    connect(m_socket, &QTcpSocket::bytesWritten, this, [this](qint64 n) {
        // Each write reports once all of its bytes are out, in order.
        QList<long> done;
        // Example: queued writes of 10 and 5 bytes, then bytesWritten(12), finish the first and
        // leave 3 bytes on the second; a later bytesWritten(3) finishes it.
        while (n > 0 && !m_writes.isEmpty()) {
            Write &w = m_writes.first();
            const qint64 taken = qMin(n, w.bytesLeft);
            w.bytesLeft -= taken;
            n -= taken;
            if (w.bytesLeft == 0)
                done << m_writes.takeFirst().tag;
        }
        for (long tag : done) {
            // A didWriteData handler may end the connection, and then the remaining tags are not
            // reported.
            if (m_disconnected)
                return;
            emit didWriteData(tag);
        }
    });
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] { finish(m_socket->errorString()); });
    connect(m_socket, &QTcpSocket::disconnected, this, [this] { finish(QStringLiteral("the peer closed the connection")); });
}

SocketClient::~SocketClient()
{
    // Its time-out goes with it (the timer's context is this object).
    m_socket->blockSignals(true);
}

bool SocketClient::connectToHost(const QString &host, quint16 port, int timeoutMs, QString *error)
{
    QString why;
    if (m_started)
        why = QStringLiteral("already connected or connecting");
    else if (host.isEmpty())
        why = QStringLiteral("no host");
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        // The failure is queued, so didDisconnect never comes from inside this call; on a second
        // call m_started is already set and no further failure is queued.
        if (!m_started) {
            m_started = true;
            QMetaObject::invokeMethod(this, [this, why] { finish(why); }, Qt::QueuedConnection);
        }
        return false;
    }
    m_started = true;
    m_host = host;
    m_port = port;
    // The time-out ends the link only if it has neither connected nor already ended.
    m_timeout = Platform::clock().schedule(timeoutMs, this, [this] {
        if (!m_connected && !m_disconnected)
            finish(QStringLiteral("connect timed out"));
    });
    m_socket->connectToHost(host, port);
    return true;
}

void SocketClient::writeData(const QByteArray &bytes, long tag)
{
    // An empty write queues nothing and is never reported.
    if (m_disconnected || bytes.isEmpty())
        return;
    m_writes.append({bytes.size(), tag});
    m_socket->write(bytes);
}

void SocketClient::readData(long tag)
{
    if (m_disconnected)
        return;
    m_readPending = true;
    m_readTag = tag;
    // Bytes that are already buffered raise no new readyRead, so their delivery is queued on the
    // event loop instead of being emitted inside readData.
    if (m_socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &SocketClient::deliverRead, Qt::QueuedConnection);
}

void SocketClient::deliverRead()
{
    // A readyRead with no pending read leaves the bytes buffered for the next readData.
    if (m_disconnected || !m_readPending || m_socket->bytesAvailable() <= 0)
        return;
    m_readPending = false;
    const QByteArray bytes = m_socket->readAll();
    emit didReadData(bytes, m_readTag);
}

void SocketClient::disconnectSocket()
{
    finish(QString());
}

void SocketClient::disconnectWithError(const QString &error)
{
    // An empty reason would read like a close by the application, because errorString would be
    // empty.
    finish(error.isEmpty() ? QStringLiteral("closed") : error);
}

bool SocketClient::isConnected() const
{
    return m_connected && !m_disconnected;
}

void SocketClient::finish(const QString &error)
{
    if (m_disconnected)
        return;
    m_disconnected = true;
    m_connected = false;
    m_readPending = false;
    m_error = error;
    Platform::clock().cancel(m_timeout);
    // Signals are blocked before abort so that abort's own error or disconnected signals cannot
    // call finish again.
    m_socket->blockSignals(true);
    m_socket->abort();
    emit didDisconnect();
}
