// The push link (Singleton) against a real loopback TCP server (the fixture
// server's push port), times on the virtual clock: the greeting's bytes and
// members, events from the stream whatever the reads' splits, garbage and an
// over-long object, the state table with the 3-second connect time-out, the
// 30-second reconnect and its network probe, a cut that stays cut, no link
// while signed out; the stream buffer's rules on their own; and where an
// event goes (the chat in front, the banner gate, nowhere).
#include "FixtureServer.h"
#include "SignedIn.h"
#include "TestEnvironment.h"

#include "Clock.h"
#include "LKUtileClass.h"
#include "NotificationCenter.h"
#include "Platform.h"
#include "PushStreamBuffer.h"
#include "Singleton.h"
#include "SocketClient.h"
#include "UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

// Screens as the push link sees them: the chat screen's class name and key
// property, a subclass of it, and another screen.
class LKFriendDiscussTableViewController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant friendid MEMBER friendid)
public:
    QVariant friendid;
};
class ChatScreenSubclass : public LKFriendDiscussTableViewController
{
    Q_OBJECT
};
class OtherScreen : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant friendid MEMBER friendid)
public:
    QVariant friendid;
};

namespace {
const QString kPassword = QStringLiteral("E10ADC3949BA59ABBE56E057F20F883E");
const QString kKey = QStringLiteral("k-push-secret-5d1f");
// The signed-in pupil\'s record besides the id.
const QJsonObject kPupil{{"username", "小明"}, {"password", kPassword}};

QByteArray pushEvent(const QString &id, const QJsonValue &action = QJsonValue(1), const QString &parent = "101")
{
    return QJsonDocument(QJsonObject{{"id", id}, {"action", action}, {"parent", parent},
                                     {"author", QJsonObject{{"name", "雨后彩虹"}}},
                                     {"item", QJsonObject{{"text", "先通分：{1/2} \"加\" 1/3"}}}})
        .toJson(QJsonDocument::Compact);
}
}

class TestPushLink : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<FixtureServer> server;
    std::unique_ptr<Singleton> link;
    QList<QJsonObject> banners;

    void settings() { LKUtileClass::saveSocketWithDic({{"host", "127.0.0.1"}, {"port", server->pushPort()}, {"key", kKey}}); }
    // Signed in, connected, greeted.
    bool connected(int linkIndex = 0)
    {
        signIn(1001, kPupil);
        settings();
        return server->waitForGreeting(linkIndex) && link->state() == Singleton::Connected;
    }
    // Until the link has read everything written to it so far.
    bool readAll(qint64 written)
    {
        return QTest::qWaitFor([&] { return link->stream().receivedBytes() >= written; }, TestWaits::kWaitMs);
    }
    QStringList bannerIds() const
    {
        QStringList ids;
        for (const QJsonObject &e : banners)
            ids << e.value("id").toString();
        return ids;
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        server = std::make_unique<FixtureServer>();
        QVERIFY(server->startPush());
        link = std::make_unique<Singleton>();
        Platform::setPushLink(std::shared_ptr<PushLinkControl>(link.get(), [](PushLinkControl *) {}));
        for (const char *s : {"replyswitch", "chatswitch", "sysswitch"})
            env->defaults->setValue(QLatin1String(s), true);
        banners.clear();
        LKUtileClass::setTopNotiPresenter([this](const QJsonObject &e) { banners << e; });
    }
    void cleanup()
    {
        LKUtileClass::setTopNotiPresenter({});
        Platform::setPushLink(nullptr);
        link.reset();
        server.reset();
        env.reset();
    }

    // ---- the greeting ----------------------------------------------------------------
    void greeting_data()
    {
        QTest::addColumn<QJsonValue>("id");
        QTest::newRow("id stored as a number goes as a number") << QJsonValue(1001);
        QTest::newRow("id stored as text goes as text") << QJsonValue("1001");
    }
    void greeting()
    {
        QFETCH(QJsonValue, id);
        LogCapture log;
        signIn(id, kPupil);
        settings();
        QVERIFY(server->waitForGreeting(0));
        const QByteArray bytes = server->pushReceived(0);
        QVERIFY(bytes.endsWith("\r\n"));
        const QByteArray json = bytes.chopped(2);
        QVERIFY(!json.contains('\n') && !json.contains(": ") && !json.contains(", "));  // compact
        const QJsonObject hello = QJsonDocument::fromJson(json).object();
        QCOMPARE(hello.keys(), (QStringList{"id", "key", "password", "username"}));
        QCOMPARE(hello.value("id"), id);
        QCOMPARE(hello.value("username"), QJsonValue("小明"));
        QCOMPARE(hello.value("password"), QJsonValue(kPassword));
        QCOMPARE(hello.value("key"), QJsonValue(kKey));
        QCOMPARE(link->state(), Singleton::Connected);
        QTRY_VERIFY(log.contains("writedata:"));
        QVERIFY(log.contains("socket连接成功"));
        // Neither the password nor the key ever reaches the log, and neither
        // does the greeting itself: its user name, which the log does not
        // mask, is in no line either.
        for (const QString &line : log.lines) {
            QVERIFY2(!line.contains(kPassword) && !line.contains(kKey), qPrintable(line));
            QVERIFY2(!line.contains(QStringLiteral("小明")), qPrintable(line));
            QVERIFY(!line.contains(QString::fromUtf8(json)));
        }
    }

    // ---- events from the stream ------------------------------------------------------
    void streamedEvents_data()
    {
        QTest::addColumn<QList<QByteArray>>("writes");  // each written once the last was read
        QTest::addColumn<QStringList>("ids");
        const QByteArray a = pushEvent("1"), b = pushEvent("2"), c = pushEvent("3");
        QTest::newRow("one event with CR LF") << QList<QByteArray>{a + "\r\n"} << QStringList{"1"};
        QTest::newRow("split over two writes") << QList<QByteArray>{a.left(30), a.mid(30) + "\r\n"} << QStringList{"1"};
        QTest::newRow("split inside a string") << QList<QByteArray>{a.left(a.indexOf("{1/2}") + 2), a.mid(a.indexOf("{1/2}") + 2)}
                                               << QStringList{"1"};
        QTest::newRow("two events in one write") << QList<QByteArray>{a + "\r\n" + b + "\r\n"} << QStringList{"1", "2"};
        QTest::newRow("two events without CR LF") << QList<QByteArray>{a + b} << QStringList{"1", "2"};
        QTest::newRow("an event and the start of the next")
            << QList<QByteArray>{a + "\r\n" + b.left(10), b.mid(10) + "\r\n" + c} << QStringList{"1", "2", "3"};
        QTest::newRow("garbage, then an event") << QList<QByteArray>{"HTTP/1.1 200 OK\r\n\r\n]]" + a} << QStringList{"1"};
        QTest::newRow("a balanced object that is not JSON is dropped")
            << QList<QByteArray>{"{not json}\r\n" + a} << QStringList{"1"};
    }
    void streamedEvents()
    {
        QFETCH(QList<QByteArray>, writes);
        QFETCH(QStringList, ids);
        QVERIFY(connected());
        qint64 written = 0;
        for (const QByteArray &w : writes) {
            server->pushWrite(w);
            written += w.size();
            QVERIFY(readAll(written));
        }
        QTRY_COMPARE(bannerIds(), ids);
        QCOMPARE(link->state(), Singleton::Connected);
    }

    // An object that grows past 1 MB (1,048,576 bytes) without its end cuts
    // the link, which then reconnects: exactly the bound still waits for the
    // rest, one byte more cuts.
    void overLongObjectCutsAndReconnects()
    {
        QVERIFY(connected());
        LogCapture log;
        const QByteArray head = "{\"id\":\"1\",\"item\":{\"text\":\"";
        const QByteArray bound = head + QByteArray(1048576 - head.size(), 'a');
        server->pushWrite(bound);
        QVERIFY(readAll(bound.size()));
        QCOMPARE(link->stream().pendingBytes(), 1048576);
        QCOMPARE(link->state(), Singleton::Connected);
        QVERIFY(!log.contains("sorry the connect is failure 0"));
        server->pushWrite("a");
        QVERIFY(server->waitForPushLinkClosed(0));
        QTRY_COMPARE(link->state(), Singleton::WaitingToReconnect);
        QVERIFY(log.contains("sorry the connect is failure 0"));
        QVERIFY(banners.isEmpty());
        env->clock->advance(30000);
        QVERIFY(server->waitForGreeting(1));
        QCOMPARE(link->stream().pendingBytes(), 0);
        server->pushWrite(pushEvent("2") + "\r\n", 1);
        QTRY_COMPARE(bannerIds(), QStringList{"2"});
    }

    // A read hands the stream at most 256 KB (the connection's read buffer), so
    // an over-long object is cut soon after the bound, however much the server
    // has sent: 8 MB of one unfinished object written at once, and at the cut
    // the link has taken in no more than the bound and one read.
    void aReadTakesInABoundedPiece()
    {
        constexpr qint64 kOneRead = 256 * 1024;
        QVERIFY(connected());
        qint64 takenAtCut = -1;
        QObject watching;
        connect(link.get(), &Singleton::stateChanged, &watching, [&] {
            if (link->state() == Singleton::WaitingToReconnect && takenAtCut < 0)
                takenAtCut = link->stream().receivedBytes();
        });
        const QByteArray head = "{\"id\":\"1\",\"item\":{\"text\":\"";
        server->pushWrite(head + QByteArray(8 * 1024 * 1024, 'a'));
        QVERIFY(server->waitForPushLinkClosed(0));
        QTRY_VERIFY(takenAtCut >= 0);
        QVERIFY2(takenAtCut > PushStreamBuffer::kMaxObjectBytes, QByteArray::number(takenAtCut));
        QVERIFY2(takenAtCut <= PushStreamBuffer::kMaxObjectBytes + kOneRead, QByteArray::number(takenAtCut));
        QVERIFY(banners.isEmpty());
    }

    // ---- the state table ---------------------------------------------------------------
    void serverCloseReconnectsAfterThirtySeconds()
    {
        QVERIFY(connected());
        server->closePushLinks();
        QTRY_COMPARE(link->state(), Singleton::WaitingToReconnect);
        const int probes = env->reachability->probes;
        env->clock->advance(29999);
        QCOMPARE(link->state(), Singleton::WaitingToReconnect);
        QCOMPARE(env->reachability->probes, probes);
        env->clock->advance(1);
        QCOMPARE(env->reachability->probes, probes + 1);
        QVERIFY(server->waitForGreeting(1));
        QCOMPARE(link->state(), Singleton::Connected);
        QCOMPARE(server->pushLinkCount(), 2);
    }

    // The probe without a network leaves the link down, also when the network
    // comes back, until new settings arrive.
    void probeWithoutNetworkLeavesTheLinkDown()
    {
        QVERIFY(connected());
        server->closePushLinks();
        QTRY_COMPARE(link->state(), Singleton::WaitingToReconnect);
        env->reachability->reachable = false;
        env->clock->advance(30000);
        QCOMPARE(link->state(), Singleton::Down);
        env->reachability->reachable = true;
        env->clock->advance(300000);
        QCOMPARE(link->state(), Singleton::Down);
        QCOMPARE(env->clock->pendingCount(), 0);
        settings();
        QVERIFY(server->waitForGreeting(1));
        QCOMPARE(server->pushLinkCount(), 2);
    }

    // A cut the application asked for (cutOffSocket, or signing out) is not followed by a reconnect.
    void requestedCutStaysCut_data()
    {
        QTest::addColumn<bool>("signOut");
        QTest::newRow("cutOffSocket") << false;
        QTest::newRow("signing out") << true;
    }
    void requestedCutStaysCut()
    {
        QFETCH(bool, signOut);
        QVERIFY(connected());
        LogCapture log;
        if (signOut)
            LKUtileClass::clearLogin();
        else
            link->cutOffSocket();
        QCOMPARE(link->state(), Singleton::Down);
        QVERIFY(log.contains("sorry the connect is failure 1"));
        QVERIFY(server->waitForPushLinkClosed(0));
        env->clock->advance(90000);
        QCOMPARE(link->state(), Singleton::Down);
        QCOMPARE(server->pushLinkCount(), 1);
    }

    // Signing out cancels what the link still waits for: nothing of one pupil's
    // link runs for the next. The link dropped and waits 30 s to reconnect;
    // signed out 10 s into that wait, or 1 s into a connect that new settings
    // started 10 s into it (the connect waits for its 3-second time-out, the
    // reconnect still waits too: the cut of the connect alone leaves the link
    // down until that reconnect runs). Then another pupil signs in with an
    // answer without push-link settings: past the 30 s and the time-out the
    // link is still down, connecting nowhere, so no greeting goes out with the
    // old key. The next settings greet the new pupil with the new key.
    void signingOutCancelsWhatTheLinkWaitsFor_data()
    {
        QTest::addColumn<bool>("connecting");  // signed out while connecting, else while waiting to reconnect
        QTest::newRow("the reconnect, 10 s into its wait") << false;
        QTest::newRow("a connect under way, the reconnect still waiting") << true;
    }
    void signingOutCancelsWhatTheLinkWaitsFor()
    {
        QFETCH(bool, connecting);
        QVERIFY(connected());
        server->closePushLinks();
        QTRY_COMPARE(link->state(), Singleton::WaitingToReconnect);
        env->clock->advance(10000);
        QCOMPARE(link->state(), Singleton::WaitingToReconnect);
        if (connecting) {
            settings();
            QCOMPARE(link->state(), Singleton::Connecting);  // nothing has run the event loop yet
            env->clock->advance(1000);
            QCOMPARE(link->state(), Singleton::Connecting);
        }
        LKUtileClass::clearLogin();
        QCOMPARE(link->state(), Singleton::Down);
        LKUtileClass::saveUserInformationWithUserDic({{"id", 1002}, {"username", "小红"}, {"password", "C4CA4238A0B923820DCC509A6F75849B"}});

        // Past the 30 s of the reconnect (31 s into its wait) and the connect's
        // time-out, the event loop not yet run.
        env->clock->advance(21000);
        QCOMPARE(link->state(), Singleton::Down);
        QVERIFY(!link->socket() || link->socket()->isDisconnected());
        QCOMPARE(env->clock->pendingCount(), 0);

        // What the server saw: the first pupil's greeting, then, with the next
        // settings, the new pupil's with the new key (the connect cut at the
        // sign-out greeted nobody).
        const QString next = QStringLiteral("k-push-next-77c0");
        LKUtileClass::saveSocketWithDic({{"host", "127.0.0.1"}, {"port", server->pushPort()}, {"key", next}});
        const auto greetings = [this] {
            QList<QJsonObject> out;
            for (int i = 0; i < server->pushLinkCount(); ++i)
                if (const QByteArray bytes = server->pushReceived(i); bytes.endsWith("\r\n"))
                    out << QJsonDocument::fromJson(bytes.chopped(2)).object();
            return out;
        };
        QVERIFY(QTest::qWaitFor([&] { return !greetings().isEmpty() && greetings().last().value("key") == next; }, 5000));
        QCOMPARE(link->state(), Singleton::Connected);
        const QList<QJsonObject> expected{
            {{"id", 1001}, {"username", "小明"}, {"password", kPassword}, {"key", kKey}},
            {{"id", 1002}, {"username", "小红"}, {"password", "C4CA4238A0B923820DCC509A6F75849B"}, {"key", next}}};
        QCOMPARE(greetings(), expected);
    }

    // A connect that has not succeeded within 3 seconds counts as failed: a reconnect follows.
    void connectTimesOutAfterThreeSeconds()
    {
        signIn(1001, kPupil);
        LogCapture log;
        settings();
        QCOMPARE(link->state(), Singleton::Connecting);  // nothing has run the event loop yet
        QVERIFY(log.contains("socket connect error:(null)"));
        env->clock->advance(2999);
        QCOMPARE(link->state(), Singleton::Connecting);
        env->clock->advance(1);
        QCOMPARE(link->state(), Singleton::WaitingToReconnect);
        QVERIFY(log.contains("sorry the connect is failure 0"));
        QCOMPARE(link->socket()->errorString(), QString("connect timed out"));
    }

    // A refused connect (nothing listens any more) is a failure like any other: retried every 30 seconds.
    void refusedConnectRetries()
    {
        QVERIFY(connected());
        server.reset();
        QTRY_COMPARE(link->state(), Singleton::WaitingToReconnect);
        for (int attempt = 0; attempt < 2; ++attempt) {
            env->clock->advance(30000);
            QTRY_COMPARE(link->state(), Singleton::WaitingToReconnect);
            QCOMPARE(env->clock->pendingCount(), 1);  // the next attempt, 30 seconds on
        }
    }

    // New settings while a reconnect waits: the link connects at once, and the
    // waiting reconnect still runs when its time comes (cut, connect again).
    void newSettingsLeaveAWaitingReconnect()
    {
        QVERIFY(connected());
        server->closePushLinks();
        QTRY_COMPARE(link->state(), Singleton::WaitingToReconnect);
        settings();
        QVERIFY(server->waitForGreeting(1));
        env->clock->advance(30000);
        QVERIFY(server->waitForPushLinkClosed(1));
        QVERIFY(server->waitForGreeting(2));
        QCOMPARE(link->state(), Singleton::Connected);
    }

    // At exit the application's link (a child of the application object) goes
    // after the platform's clock: the clock takes its pending timers with it.
    void aLinkWaitingToReconnectOutlivesTheSystemClock()
    {
        auto clock = std::make_shared<SystemClock>();
        Platform::setClock(clock);
        QVERIFY(connected());
        server->closePushLinks();
        QTRY_COMPARE(link->state(), Singleton::WaitingToReconnect);
        Platform::setClock(env->clock);
        clock.reset();
        link.reset();
    }

    // No link while nobody is signed in, also with a record whose password is gone.
    void noLinkWhileSignedOut_data()
    {
        QTest::addColumn<bool>("recordWithoutPassword");
        QTest::newRow("no record") << false;
        QTest::newRow("a record whose password is gone") << true;
    }
    void noLinkWhileSignedOut()
    {
        QFETCH(bool, recordWithoutPassword);
        if (recordWithoutPassword) {
            signIn(1001, kPupil);
            Platform::setCredentials(std::make_shared<MemoryCredentialStore>());  // a restart without a secret service
        }
        LogCapture log;
        settings();
        QCOMPARE(link->state(), Singleton::Down);
        QVERIFY(!link->socket());
        QVERIFY(log.contains("socket: nobody signed in, no connection"));
        // Settings without a host or port (no "socket" at all) open nothing either.
        signIn(1001, kPupil);
        LKUtileClass::saveSocketWithDic({});
        QCOMPARE(link->state(), Singleton::Down);
        QVERIFY(!link->socket());
        QCOMPARE(env->clock->pendingCount(), 0);
    }

    // ---- the stream buffer on its own -----------------------------------------------------
    void streamBuffer_data()
    {
        QTest::addColumn<QList<QByteArray>>("reads");
        QTest::addColumn<int>("objects");
        QTest::addColumn<qint64>("dropped");
        QTest::addColumn<bool>("overflows");
        QTest::addColumn<qint64>("pending");
        using L = QList<QByteArray>;
        // {"id":1,"item":{"text":"a } b { \" c \\","list":[{"x":"}"}]}}
        const QByteArray nested = "{\"id\":1,\"item\":{\"text\":\"a } b { \\\" c \\\\\",\"list\":[{\"x\":\"}\"}]}}";
        QTest::newRow("blanks only") << L{" \r\n\t", "\r\n"} << 0 << qint64(0) << false << qint64(0);
        QTest::newRow("braces and quotes inside strings") << L{nested} << 1 << qint64(0) << false << qint64(0);
        QTest::newRow("split after a backslash") << L{nested.left(nested.indexOf("\\\\") + 1), nested.mid(nested.indexOf("\\\\") + 1)}
                                                 << 1 << qint64(0) << false << qint64(0);
        QTest::newRow("split inside a UTF-8 character")
            << L{QByteArray("{\"t\":\"通"), QByteArray("知\"}")} << 1 << qint64(0) << false << qint64(0);
        QTest::newRow("one byte a read") << [&] { L l; for (char c : nested) l << QByteArray(1, c); return l; }()
                                         << 1 << qint64(0) << false << qint64(0);
        QTest::newRow("a top-level array is garbage") << L{"[1,2]{\"id\":1}"} << 1 << qint64(5) << false << qint64(0);
        QTest::newRow("a stray closing brace") << L{"}{\"id\":1}"} << 1 << qint64(1) << false << qint64(0);
        QTest::newRow("a partial object waits") << L{"{\"id\":1}{\"id\":"} << 1 << qint64(0) << false << qint64(6);
        // The bound: 1 MB (1,048,576 bytes) of an object not yet ended.
        QTest::newRow("an object of exactly the bound completes")
            << L{"{\"t\":\"" + QByteArray(1048576 - 8, 'a'), "\"}"} << 1 << qint64(0) << false << qint64(0);
        QTest::newRow("an unfinished object of exactly the bound waits")
            << L{"{\"t\":\"" + QByteArray(1048576 - 6, 'a')} << 0 << qint64(0) << false << qint64(1048576);
        QTest::newRow("an unfinished object of the bound waits, read a byte at a time at its end")
            << L{"{\"t\":\"" + QByteArray(1048576 - 7, 'a'), "a"} << 0 << qint64(0) << false << qint64(1048576);
        QTest::newRow("one byte over the bound overflows")
            << L{"{\"t\":\"" + QByteArray(1048576 - 5, 'a')} << 0 << qint64(1048577) << true << qint64(0);
        QTest::newRow("the bound, then one byte more, overflows")
            << L{"{\"t\":\"" + QByteArray(1048576 - 6, 'a'), "a"} << 0 << qint64(1048577) << true << qint64(0);
        QTest::newRow("objects before an overflow are kept")
            << L{"{\"id\":1}{" + QByteArray(1048576 + 1, '{')} << 1 << qint64(1048578) << true << qint64(0);
    }
    void streamBuffer()
    {
        QFETCH(QList<QByteArray>, reads);
        QFETCH(int, objects);
        QFETCH(qint64, dropped);
        QFETCH(bool, overflows);
        QFETCH(qint64, pending);
        PushStreamBuffer buffer;
        int seen = 0;
        bool overflowed = false;
        for (const QByteArray &r : reads)
            if (!buffer.append(r, [&](const QJsonObject &) { ++seen; }))
                overflowed = true;
        QCOMPARE(seen, objects);
        QCOMPARE(buffer.droppedBytes(), dropped);
        QCOMPARE(overflowed, overflows);
        QCOMPARE(buffer.pendingBytes(), pending);
    }

    // ---- where an event goes ----------------------------------------------------------------
    void routing_data()
    {
        QTest::addColumn<QString>("screen");     // in front: "chat", "subclass", "other", "none"
        QTest::addColumn<QVariant>("friendid");  // the screen's key property
        QTest::addColumn<QJsonObject>("event");
        QTest::addColumn<QString>("goesTo");     // "chat", "banner", "nowhere"
        const auto ev = [](const QJsonValue &action, const QJsonValue &parent) {
            return QJsonObject{{"id", "9"}, {"action", action}, {"parent", parent}, {"item", QJsonObject{{"text", "你好"}}}};
        };
        QTest::newRow("message from the friend in front") << "chat" << QVariant("1002") << ev(5, "1002") << "chat";
        QTest::newRow("action as text") << "chat" << QVariant("1002") << ev("5", "1002") << "chat";
        QTest::newRow("ids compared as text (number in front)") << "chat" << QVariant(1002) << ev(5, "1002") << "chat";
        QTest::newRow("ids compared as text (number sent)") << "chat" << QVariant("1002") << ev(5, 1002) << "chat";
        QTest::newRow("another friend's chat") << "chat" << QVariant("1003") << ev(5, "1002") << "banner";
        QTest::newRow("a subclass of the chat") << "subclass" << QVariant("1002") << ev(5, "1002") << "banner";
        QTest::newRow("another screen with the same id") << "other" << QVariant("1002") << ev(5, "1002") << "banner";
        QTest::newRow("no screen") << "none" << QVariant() << ev(5, "1002") << "banner";
        QTest::newRow("another kind in the chat") << "chat" << QVariant("1002") << ev(8, "1002") << "banner";
        QTest::newRow("kind 1") << "other" << QVariant() << ev(1, "101") << "banner";
        QTest::newRow("kind 9") << "other" << QVariant() << ev(9, "1004") << "banner";
        QTest::newRow("kind 0") << "chat" << QVariant("1002") << ev(0, "1002") << "nowhere";
        QTest::newRow("kind 10") << "chat" << QVariant("1002") << ev(10, "1002") << "nowhere";
        QJsonObject noId = ev(5, "1002");
        noId.remove("id");
        QTest::newRow("no id") << "chat" << QVariant("1002") << noId << "nowhere";
    }
    void routing()
    {
        QFETCH(QString, screen);
        QFETCH(QVariant, friendid);
        QFETCH(QJsonObject, event);
        QFETCH(QString, goesTo);
        LKFriendDiscussTableViewController chat;
        ChatScreenSubclass subclass;
        OtherScreen other;
        chat.friendid = subclass.friendid = other.friendid = friendid;
        env->screens->visible = screen == "chat" ? static_cast<QObject *>(&chat)
            : screen == "subclass"               ? static_cast<QObject *>(&subclass)
            : screen == "other"                  ? static_cast<QObject *>(&other)
                                                 : nullptr;
        QList<QJsonObject> reloads;
        QObject observer;
        NotificationCenter::defaultCenter().addObserver(&observer, "reloadAction", [&](const QVariant &object) {
            reloads << object.value<QJsonObject>();
        });
        LogCapture log;
        link->handleEvent(event);
        QCOMPARE(reloads.size(), int(goesTo == "chat"));
        QCOMPARE(banners.size(), int(goesTo == "banner"));
        if (goesTo == "chat")
            QCOMPARE(reloads.first(), event);
        if (goesTo == "banner")
            QCOMPARE(banners.first(), event);
        QVERIFY(log.contains("接收到数据："));
    }
};

QTEST_GUILESS_MAIN(TestPushLink)
#include "tst_pushlink.moc"
