#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QtGlobal>

class QTcpSocket;

// One TCP connection on the main thread, in the shape the push link expects of
// a socket client: connect with a time-out, write, read, disconnect, an integer
// mark of the connection's own (userData), and a signal for each of them.
//
//   auto *socket = new SocketClient(this);
//   connect(socket, &SocketClient::didConnectToHost, ...);   // then write and read
//   connect(socket, &SocketClient::didReadData, ...);        // one read's bytes
//   connect(socket, &SocketClient::didDisconnect, ...);      // exactly once
//   QString error;
//   socket->connectToHost(host, port, 3000, &error);
//
// A read hands over the bytes that have arrived (at least one) once; the next
// read is asked for with readData again. didDisconnect comes exactly once per
// connection: at once (synchronously) when the application calls
// disconnectSocket(), otherwise when the peer closes, the network fails, the
// connect is refused, or the connect time-out (on the platform clock) passes.
// After it the object does nothing more; its owner releases it.
class SocketClient : public QObject
{
    Q_OBJECT
public:
    explicit SocketClient(QObject *parent = nullptr);
    ~SocketClient() override;

    // Starts connecting. False (with the reason in error) when the connection
    // cannot even start (an empty host, a second connect); then didDisconnect
    // follows from the event loop as for any failed connect.
    bool connectToHost(const QString &host, quint16 port, int timeoutMs, QString *error = nullptr);
    // Queues bytes; didWriteData(tag) once they have all been handed to the system.
    void writeData(const QByteArray &bytes, long tag);
    // Asks for the next bytes that arrive (those already there are handed over at once, from the event loop).
    void readData(long tag);
    // Closes the connection now; didDisconnect comes before this returns.
    void disconnectSocket();
    // Closes the connection as if it had failed with error (the application's own
    // decision that the peer misbehaved); didDisconnect comes before this returns.
    void disconnectWithError(const QString &error);

    bool isConnected() const;
    bool isDisconnected() const { return m_disconnected; }
    long userData() const { return m_userData; }
    void setUserData(long mark) { m_userData = mark; }
    // The reason the connection ended (empty when the application closed it).
    QString errorString() const { return m_error; }

signals:
    void didConnectToHost(const QString &host, quint16 port);
    void didReadData(const QByteArray &bytes, long tag);
    void didWriteData(long tag);
    void didDisconnect();

private:
    void deliverRead();
    void finish(const QString &error);

    QTcpSocket *m_socket;
    QString m_host;
    quint16 m_port = 0;
    long m_userData = 0;
    bool m_started = false;
    bool m_connected = false;
    bool m_disconnected = false;
    bool m_readPending = false;
    long m_readTag = 0;
    quint64 m_timeout = 0;
    QString m_error;
    struct Write {
        qint64 bytesLeft;
        long tag;
    };
    QList<Write> m_writes;
};
