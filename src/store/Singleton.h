#pragma once
#include "PushStreamBuffer.h"
#include "SocketClient.h"
#include "Ui.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>


// The push link: one long-lived TCP connection to the host, port and key the
// server hands out (LKUtileClass::saveSocketWithDic drives it through the
// platform's push-link slot), over which the server pushes community events.
//
//   no connection --socketConnectHost--> connecting (3 s time-out)
//   connecting --connected--> connected, reading (the greeting written first)
//   connecting / connected --failed, closed by the server or the network-->
//       waiting to reconnect (30 s on the platform clock) --connect()-->
//       the probe finds a network: cut and connecting again; none: down
//   any --cutOffSocket (mark 1)--> down (no reconnect)
//   any --signOut--> down: the pending reconnects and the connect time-out
//       cancelled, the key forgotten (nothing of one pupil runs for the next)
//
// It connects only while a user is signed in (the greeting names the user);
// otherwise it stays down until it is told to connect again. The greeting
// carries the user's password and the key: it is never logged.
//
// Events come from a stream buffer (PushStreamBuffer): TCP may split one event
// over two reads or join several in one. Each event with an "id" and an
// "action" of 1 to 9 goes to the banner gate, except a friend message (5) from
// the friend whose chat is exactly the screen in front: that chat gets the
// notification "reloadAction" with the event (a QJsonObject) instead.
class Singleton : public QObject, public PushLinkControl
{
    Q_OBJECT
public:
    enum State { NoConnection, Connecting, Connected, WaitingToReconnect, Down };
    Q_ENUM(State)

    static constexpr int kConnectTimeoutMs = 3000;
    static constexpr int kReconnectMs = 30000;
    // The class and key property of the chat screen that takes friend messages itself.
    static constexpr const char *kChatScreenClass = "LKFriendDiscussTableViewController";
    static constexpr const char *kChatFriendProperty = "friendid";

    // The link of the run (made on first use; the application installs it as the platform's push link).
    static Singleton *sharedInstance();
    explicit Singleton(QObject *parent = nullptr);
    ~Singleton() override;

    QString socketHost() const { return m_host; }
    quint16 socketPort() const { return m_port; }
    // The current connection object (replaced by every connect), or nothing.
    SocketClient *socket() const { return m_socket; }
    State state() const { return m_state; }
    // The current connection's stream of events.
    const PushStreamBuffer &stream() const { return m_stream; }

    // ---- what the store drives ----
    void setHost(const QString &host) override { m_host = host; }
    void setPort(quint16 port) override { m_port = port; }
    void setKey(const QString &key) override { m_key = key; }
    // Marks the current connection 1 (cut by the application) and closes it: no reconnect.
    void cutOffSocket() override;
    // Opens a new connection to the host and port (while a user is signed in).
    void socketConnectHost() override;
    // Signing out: cuts the link, cancels every pending reconnect and the
    // connect time-out with it, and forgets the key.
    void signOut() override;

    // The reconnect step of the 30-second timer: the probe, then cut and connect.
    void connect();
    // Whether the network is there (the host of the setting "pushProbeHost", or the
    // Internet when it is not set); without one it cuts the link off and answers false.
    bool isConnectionAvailable();

    // The greeting for a user record and key: compact JSON of "id", "username",
    // "password" (as stored) and "key", then CR LF.
    static QByteArray greeting(const QJsonObject &record, const QString &key);
    // One event from the stream: to the chat in front, the banner gate, or nowhere.
    void handleEvent(const QJsonObject &event);

signals:
    void stateChanged();

private:
    void onSocketDidConnectToHost(SocketClient *socket);
    void onSocketDidReadData(SocketClient *socket, const QByteArray &bytes);
    void onSocketDidWriteData(SocketClient *socket, long tag);
    void onSocketDidDisconnect(SocketClient *socket);
    void releaseSocket();
    void setState(State state);

    QString m_host;
    quint16 m_port = 0;
    QString m_key;
    QPointer<SocketClient> m_socket;
    // The context of the pending reconnects: replaced at sign-out, which drops them all.
    QObject *m_reconnects;
    PushStreamBuffer m_stream;
    State m_state = NoConnection;
};
