// The chat with a friend (LKFriendDiscussTableViewController) against the
// sample answers over loopback HTTP and the virtual clock, in the real
// offscreen window (ScreenHarness): its pages by the pull-down, the sign-in
// gate, sending a text or a picture (what goes out, the own bubble only once
// the server has taken it), an empty text dropped, a failed send keeping the
// text, messages routed to it by the push link (Singleton: this friend's
// messages as "reloadAction" while the chat is in front), and the bubbles that came in or
// were sent staying through a pull-down, in time order, without doubles.
#include "FailingReplies.h"
#include "ScreenHarness.h"
#include "SignedIn.h"
#include "StandInScreen.h"

#include "AllScreens.h"
#include "ChatMessage.h"
#include "InputFunctionView.h"
#include "JsonValue.h"
#include "LKFriendDiscussTableViewController.h"
#include "LKUtileClass.h"
#include "NavigationController.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Singleton.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

namespace {
const QString kChat = QStringLiteral("LKFriendDiscussTableViewController");

// The signed-in pupil's face.
const QJsonObject kMyFace{{"face", "http://127.0.0.1:9/face1.png"}};

InputFunctionView *bar()
{
    return InputFunctionView::shareinputView();
}

// Each bubble as "<side>:<text>" ("<side>:[图]" for a picture), top to bottom.
QStringList bubbles(LKFriendDiscussTableViewController *screen)
{
    QStringList out;
    const LKListModel *model = screen->chatmodel();
    for (int row = 0; row < model->count(); ++row) {
        const int side = ScreenHarness::role(model, row, "side").toInt();
        const bool picture = ScreenHarness::role(model, row, "kind").toInt() == ChatMessage::Picture;
        out << QStringLiteral("%1:%2").arg(side).arg(picture ? QStringLiteral("[图]")
                                                             : ScreenHarness::role(model, row, "text").toString());
    }
    return out;
}

const QStringList kNewest{"1:快写完了，数学最后一题有点难。", "0:是鸡兔同笼那道吗？", "1:[图]",
                          "0:会的，假设全是鸡，再算多出来的脚。", "1:明白了，谢谢你！"};
const QStringList kOlder{"1:你好呀！", "0:你好，作业写完了吗？"};

// A friend message as the push link hands it on: the whole push event.
QJsonObject pushEvent(const QString &id, const QString &text, const QString &time)
{
    const QJsonObject item{{"id", id},
                           {"to_user", "1001"},
                           {"text", text},
                           {"time", time},
                           {"image", ""},
                           {"author", QJsonObject{{"id", 1002}, {"name", "雨后彩虹"}, {"face", ""}}}};
    return {{"id", "9001"}, {"action", "5"}, {"parent", "1002"}, {"item", item},
            {"author", QJsonObject{{"name", "雨后彩虹"}}}};
}

QStringList askedFirsts(const ScreenHarness &h)
{
    QStringList out;
    for (const FixtureServer::Request &r : h.server.requestsFor("my_chat_list"))
        out << JsonValue::textForm(r.json.value("first"));
    return out;
}
}

class TestFriendChat : public QObject
{
    Q_OBJECT

    LKFriendDiscussTableViewController *open(ScreenHarness &h, const QString &friendid = QStringLiteral("1002"))
    {
        return h.openScreen<LKFriendDiscussTableViewController>(kChat, {{"friendid", friendid}});
    }

private slots:
    void initTestCase()
    {
        registerAllScreens();
        ScreenHarness::standIn(QStringLiteral("LKFourthTableViewController"));
        ScreenHarness::failOnQmlWarnings();
    }
    void cleanup() { bar()->TextViewInput()->setText(QString()); }

    // The newest page first, shown at its end; each pull-down the next older
    // page above, by the id of the oldest message shown; an empty page changes nothing.
    void pages()
    {
        ScreenHarness h;
        signIn("1001", kMyFace);
        auto *screen = h.push<LKFriendDiscussTableViewController>(kChat, {{"friendid", "1002"}});
        QVERIFY(screen);
        QSignalSpy toEnd(screen->list(), &LKPagedList::scrollToEnd);
        QVERIFY(h.waitForView(screen));
        QVERIFY(ScreenHarness::settled(screen->list()));
        QCOMPARE(bubbles(screen), kNewest);
        QCOMPARE(toEnd.size(), 1);
        QCOMPARE(screen->start(), QStringLiteral("803"));
        QCOMPARE(screen->title(), QString());
        QCOMPARE(h.env->analytics->events, QStringList{"event_liaotian"});
        QVERIFY(!h.navigation()->isNavigationBarHidden());

        screen->headerRereshing();
        QVERIFY(ScreenHarness::settled(screen->list()));
        QCOMPARE(bubbles(screen), kOlder + kNewest);
        QCOMPARE(screen->start(), QStringLiteral("801"));
        screen->headerRereshing();
        QVERIFY(ScreenHarness::settled(screen->list()));
        QCOMPARE(bubbles(screen), kOlder + kNewest);
        QCOMPARE(screen->start(), QStringLiteral("801"));
        QCOMPARE(askedFirsts(h), (QStringList{"0", "803", "801"}));
        QCOMPARE(toEnd.size(), 1);
        for (const FixtureServer::Request &r : h.server.requestsFor("my_chat_list")) {
            QCOMPARE(r.json.value("friend"), QJsonValue("1002"));
            QCOMPARE(r.json.value("author"), QJsonValue("1001"));
        }
        // A bubble's avatar opens that pupil's page.
        screen->chatmodel()->touchAvatar(0);
        QVERIFY(h.topStandIn());
        QCOMPARE(h.topStandIn()->userid.toString(), QStringLiteral("1002"));
    }

    // A friend without messages: no bubble, and every pull-down asks "0" again.
    void aFriendWithoutMessages()
    {
        ScreenHarness h;
        signIn("1001", kMyFace);
        h.server.onAction("my_chat_list", FixtureServer::json({{"state", 1}, {"list", QJsonArray()}}));
        auto *screen = open(h, QStringLiteral("2001"));
        QVERIFY(screen);
        screen->headerRereshing();
        QVERIFY(ScreenHarness::settled(screen->list()));
        QCOMPARE(bubbles(screen), QStringList());
        QCOMPARE(askedFirsts(h), (QStringList{"0", "0"}));
    }

    // Signed out: the pull-down ends without asking and the sign-in opens;
    // nothing is sent either.
    void signedOut()
    {
        ScreenHarness h;
        auto *screen = h.push<LKFriendDiscussTableViewController>(kChat, {{"friendid", "1002"}});
        QVERIFY(screen);
        QVERIFY(h.waitForView(screen));
        QVERIFY(ScreenHarness::settled(screen->list()));
        QTRY_VERIFY(screen->presentedViewController());  // the login screen
        QCOMPARE(h.sent("my_chat_list"), 0);
        QCOMPARE(bubbles(screen), QStringList());
        screen->sendMessage(bar(), QStringLiteral("你好"));
        QCOMPARE(h.sent("my_chat_post"), 0);
    }

    // A text goes with an empty picture dictionary, a picture by the
    // full-screen recipe with an empty text; the own bubble comes at the
    // bottom once the server has taken it, the text leaves the bar, the list
    // shows its end.
    void sending_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::newRow("text") << false;
        QTest::newRow("picture") << true;
    }
    void sending()
    {
        QFETCH(bool, picture);
        ScreenHarness h;
        signIn("1001", kMyFace);
        auto *screen = open(h);
        QVERIFY(screen);
        QSignalSpy scrolled(screen->chatmodel(), &ChatModel::scrollToBottomRequested);
        h.server.onAction("my_chat_post", [&h](const FixtureServer::Request &r) {
            FixtureServer::Reply reply = h.defaultReply(r);
            reply.hold = true;
            return reply;
        });
        if (picture) {
            QImage photo(400, 300, QImage::Format_RGB32);
            photo.fill(Qt::blue);
            screen->sendPicture(bar(), photo);
        } else {
            bar()->TextViewInput()->setText(QStringLiteral("好的，明天见"));
            bar()->sendMessage();
        }
        QTRY_COMPARE(h.server.heldCount(), 1);
        // Nothing before the server has taken it.
        QCOMPARE(bubbles(screen), kNewest);
        const QJsonObject sent = h.server.requestsFor("my_chat_post").first().json;
        QCOMPARE(sent.value("to_user"), QJsonValue("1002"));
        if (picture) {
            QCOMPARE(sent.value("text"), QJsonValue(""));
            const QJsonObject dic = sent.value("image").toObject();
            QCOMPARE(dic.value("width"), QJsonValue(1080.0));
            QCOMPARE(dic.value("height"), QJsonValue(1920.0));
            QVERIFY(!dic.value("max").toString().isEmpty() && !dic.value("min").toString().isEmpty());
        } else {
            QCOMPARE(sent.value("text"), QJsonValue("好的，明天见"));
            QCOMPARE(sent.value("image"), QJsonValue(QJsonObject()));
        }
        h.server.release();
        QTRY_COMPARE(bubbles(screen).size(), kNewest.size() + 1);
        QCOMPARE(bubbles(screen).last(), picture ? QStringLiteral("0:[图]") : QStringLiteral("0:好的，明天见"));
        const int last = screen->chatmodel()->count() - 1;
        QCOMPARE(ScreenHarness::role(screen->chatmodel(), last, "senderId").toString(), QStringLiteral("1001"));
        QCOMPARE(ScreenHarness::role(screen->chatmodel(), last, "senderName").toString(), QStringLiteral("小明同学"));
        QCOMPARE(bar()->TextViewInput()->text(), QString());
        QCOMPARE(scrolled.size(), 1);
    }

    // An empty text is dropped.
    void anEmptyTextIsDropped()
    {
        ScreenHarness h;
        signIn("1001", kMyFace);
        auto *screen = open(h);
        QVERIFY(screen);
        bar()->TextViewInput()->setText(QStringLiteral("   "));  // three blanks: the bar hands over ""
        bar()->sendMessage();
        screen->sendMessage(bar(), QString());
        QCOMPARE(h.sent("my_chat_post"), 0);
        QCOMPARE(bubbles(screen), kNewest);
    }

    // A send that fails adds no bubble and keeps the text in the bar.
    void aFailedSendKeepsTheText_data() { FailingReplies::addRows(); }
    void aFailedSendKeepsTheText()
    {
        QFETCH(QString, failure);
        ScreenHarness h;
        signIn("1001", kMyFace);
        h.server.onAction("my_chat_post", FailingReplies::reply(failure, {{"state", 1}, {"result", "失败"}}, {{"result", "失败"}}));
        auto *screen = open(h);
        QVERIFY(screen);
        bar()->TextViewInput()->setText(QStringLiteral("在吗？"));
        LogCapture log;
        bar()->sendMessage();
        // The client has its outcome once it has logged the answer or the error.
        QTRY_VERIFY(!log.lines.filter(QRegularExpression("^myChatPostWithText=+>")).isEmpty());
        QCOMPARE(bar()->TextViewInput()->text(), QStringLiteral("在吗？"));
        QCOMPARE(bubbles(screen), kNewest);
        QCOMPARE(h.alertMessages(), QStringList());
    }

    // The push link's friend message for the chat in front: its item added at
    // the bottom without scrolling; none from another friend, none while the
    // chat is covered, none without an item.
    void messagesFromThePushLink()
    {
        ScreenHarness h;
        signIn("1001", kMyFace);
        auto *screen = open(h);
        QVERIFY(screen);
        Singleton link;  // the push link's routing of each event it reads

        QSignalSpy scrolled(screen->chatmodel(), &ChatModel::scrollToBottomRequested);
        link.handleEvent(pushEvent("809", "在吗？", "1733899800"));
        QCOMPARE(bubbles(screen), kNewest + QStringList{"1:在吗？"});
        QCOMPARE(scrolled.size(), 0);
        // Another friend's message is not this chat's.
        QJsonObject other = pushEvent("812", "我是快乐学习", "1733899805");
        other.insert("parent", "1003");
        link.handleEvent(other);
        QCOMPARE(bubbles(screen).size(), kNewest.size() + 1);
        // "reloadAction" without a chat message adds nothing.
        QJsonObject noItem = pushEvent("810", "x", "1733899810");
        noItem.insert("item", "x");
        NotificationCenter::defaultCenter().post(Notifications::reloadAction, QVariant::fromValue(noItem));
        QCOMPARE(bubbles(screen).size(), kNewest.size() + 1);

        // Covered by another screen, the chat takes nothing, not even when posted to.
        screen->touchedUserheaderImageWithUserid(QStringLiteral("1002"));
        QVERIFY(h.topStandIn());
        link.handleEvent(pushEvent("811", "还在吗？", "1733899820"));
        NotificationCenter::defaultCenter().post(Notifications::reloadAction,
                                                 QVariant::fromValue(pushEvent("813", "喂？", "1733899830")));
        h.pop();
        QTRY_COMPARE(h.navigation()->topViewController(), screen);
        QCOMPARE(bubbles(screen), kNewest + QStringList{"1:在吗？"});
    }

    // What came in and what was sent while the chat is open stays below the
    // listed messages through the pull-downs, in the order it came, never
    // twice, also when a page brings one of them back.
    void bubblesStayThroughPullDowns()
    {
        ScreenHarness h;
        signIn("1001", kMyFace);
        auto *screen = open(h);
        QVERIFY(screen);
        const QJsonObject pushed = pushEvent("809", "在吗？", "1733899800");
        NotificationCenter::defaultCenter().post(Notifications::reloadAction, QVariant::fromValue(pushed));
        bar()->TextViewInput()->setText(QStringLiteral("在的"));
        bar()->sendMessage();
        QTRY_COMPARE(bubbles(screen).size(), kNewest.size() + 2);
        const QStringList opened = kNewest + QStringList{"1:在吗？", "0:在的"};
        QCOMPARE(bubbles(screen), opened);

        screen->headerRereshing();
        QVERIFY(ScreenHarness::settled(screen->list()));
        QCOMPARE(bubbles(screen), kOlder + opened);
        screen->headerRereshing();  // empty
        QVERIFY(ScreenHarness::settled(screen->list()));
        QCOMPARE(bubbles(screen), kOlder + opened);

        // The pushed message comes back in a page: in its place, once.
        h.server.onAction("my_chat_list", [&](const FixtureServer::Request &) {
            return FixtureServer::json({{"state", 1}, {"list", QJsonArray{pushed.value("item")}}});
        });
        screen->headerRereshing();
        QVERIFY(ScreenHarness::settled(screen->list()));
        QCOMPARE(bubbles(screen).count(QStringLiteral("1:在吗？")), 1);
        QCOMPARE(bubbles(screen).size(), kOlder.size() + opened.size());
        QCOMPARE(bubbles(screen).last(), QStringLiteral("0:在的"));
    }
};

QTEST_MAIN(TestFriendChat)
#include "tst_friendchat.moc"
