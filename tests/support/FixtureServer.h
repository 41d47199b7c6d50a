#pragma once
#include "TestWaits.h"
#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class QTcpServer;
class QTcpSocket;

// A real HTTP/1.1 server on 127.0.0.1 (ephemeral port) inside the test process.
// POST requests with a JSON body are routed by the body's "action"; other
// requests by their path. Every request is recorded.
//
// It also has the push link's port (startPush, a second ephemeral port): the
// links that connect are kept in order with the bytes each sent (the
// greeting); a test writes events to them in pieces of its choosing and
// closes them as the server would.
class FixtureServer : public QObject
{
    Q_OBJECT
public:
    struct Reply {
        int status = 200;
        QByteArray contentType = "application/json";
        QByteArray body;
        bool omitLength = false;     // no Content-Length: the body ends when the connection closes
        qint64 cutAfterBytes = -1;   // close the connection after this many body bytes
        bool hold = false;           // stall until release()
        qint64 stallAfterBytes = -1; // send the head and this many body bytes, then stall until release()
        QList<QPair<QByteArray, QByteArray>> headers;  // extra headers
    };
    struct Request {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers;  // lower-case names
        QByteArray body;
        QJsonObject json;                      // the body when it is a JSON object
        QString action() const { return json.value(QStringLiteral("action")).toString(); }
    };
    using Handler = std::function<Reply(const Request &)>;
    // The longest a wait for what a test expects may take (TestWaits.h).
    static constexpr int kWaitMs = TestWaits::kWaitMs;

    explicit FixtureServer(QObject *parent = nullptr);
    ~FixtureServer() override;

    bool start();
    quint16 port() const;
    QUrl url(const QString &path = QStringLiteral("/api")) const;

    // Scripted answers. The most specific route wins: action, then path, then the fallback.
    void onAction(const QString &action, const Reply &reply);
    void onAction(const QString &action, Handler handler);
    void onPath(const QString &path, const Reply &reply);
    void onPath(const QString &path, Handler handler);
    void setFallback(Handler handler);
    static Reply json(const QJsonObject &object, int status = 200);
    static Reply text(const QByteArray &body, const QByteArray &contentType = "text/html", int status = 200);
    // A static file: "Range: bytes=N-" (or N-M) is answered 206 with Content-Range and
    // the bytes from N, 416 from the end on; without a Range header, or with
    // honourRange false (a server that ignores ranges), 200 with the whole content.
    static Reply file(const Request &request, const QByteArray &content, bool honourRange = true,
                      const QByteArray &contentType = "application/octet-stream");
    // The first byte a request's "Range: bytes=N-" asks for; -1 without one.
    static qint64 rangeStart(const Request &request);

    // Holds the replies to action from now on, whatever its route answers,
    // until release() of them; false stops holding later ones.
    void holdAction(const QString &action, bool hold = true);
    // Releases every held reply.
    void release();
    // Releases the held replies of the requests which picks (answers in an order of the test's choosing).
    void release(const std::function<bool(const Request &)> &which);
    int heldCount() const { return int(m_held.size()); }

    const QList<Request> &requests() const { return m_requests; }
    QList<Request> requestsFor(const QString &action) const;
    void clearRequests() { m_requests.clear(); }
    // Processes events until n requests have arrived (or the limit passes); false on time-out.
    bool waitForRequests(int n, int timeoutMs = kWaitMs);

    // ---- the push link's port ----
    bool startPush();
    quint16 pushPort() const;
    // Every link that connected, in order (closed ones too).
    int pushLinkCount() const { return int(m_pushLinks.size()); }
    // Links still open.
    int openPushLinkCount() const;
    // The bytes link i has sent so far.
    QByteArray pushReceived(int i) const;
    // Writes bytes to link i (the newest by default) and hands them to the system at once.
    void pushWrite(const QByteArray &bytes, int i = -1);
    // The server closes link i (every open one by default).
    void closePushLinks(int i = -1);
    // Processes events until n links have connected, or until link i has sent its
    // greeting (a line ending with CR LF); false on time-out.
    bool waitForPushLinks(int n, int timeoutMs = kWaitMs);
    bool waitForGreeting(int i, int timeoutMs = kWaitMs);
    // Processes events until link i is closed by the other side.
    bool waitForPushLinkClosed(int i, int timeoutMs = kWaitMs);

signals:
    void requestReceived();
    void pushLinkConnected();

private:
    struct Connection {
        QByteArray buffer;
    };
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void respond(QTcpSocket *socket, const Request &req);
    void writeReply(QTcpSocket *socket, const Reply &reply);

    QTcpServer *m_server = nullptr;
    QHash<QString, Handler> m_actions;
    QHash<QString, Handler> m_paths;
    Handler m_fallback;
    QList<Request> m_requests;
    QHash<QTcpSocket *, Connection> m_connections;
    struct Held {
        QPointer<QTcpSocket> socket;
        Reply reply;
        qint64 sent = -1;  // body bytes already written; -1: not even the head
        Request request;
    };
    void writeBody(QTcpSocket *socket, const Reply &reply, qint64 from);
    QList<Held> m_held;
    QStringList m_holdActions;

    QTcpServer *m_pushServer = nullptr;
    struct PushLink {
        QPointer<QTcpSocket> socket;
        QByteArray received;
        bool closed = false;
    };
    QList<PushLink> m_pushLinks;
};
