// A push banner's tap into the application's own screens (every library's,
// as the window has them): for each kind of event the screen it opens on the
// tab the pupil sees, with the event's "parent" in that screen's key property
// as the screen reads it, and the screen's first request asking for it.
#include "ScreenHarness.h"
#include "SignedIn.h"

#include "JsonValue.h"
#include "LKTopNotiView.h"
#include "LKUtileClass.h"
#include "Log.h"
#include "NavigationController.h"
#include "TabBarController.h"
#include "ViewController.h"

#include <QtTest>

class TestBannerTargets : public QObject
{
    Q_OBJECT

private slots:
    void tapOpensTheRealScreen_data()
    {
        QTest::addColumn<QJsonValue>("action");
        QTest::addColumn<QString>("screen");    // its class
        QTest::addColumn<QString>("key");       // its key property
        QTest::addColumn<QString>("request");   // the action of its first request
        QTest::addColumn<QString>("member");    // the member that names the parent there
        QTest::newRow("1: a question") << QJsonValue(1) << "LKWendaDetailTableViewController" << "askid"
                                      << "ask_reply_list" << "id";
        QTest::newRow("2: an answer's discussion") << QJsonValue(2) << "LKAskDiscussListTableViewController"
                                                  << "replyid" << "ask_discuss_list" << "id";
        QTest::newRow("3: a picture post") << QJsonValue(3) << "LKTushuoDetailTableViewController" << "picid"
                                          << "pic_reply_list" << "parent";
        QTest::newRow("4: a news article") << QJsonValue(4) << "LKNewsDetailTableViewController" << "newsid"
                                          << "news_detail" << "parent";
        QTest::newRow("5: a chat, kind as text") << QJsonValue("5") << "LKFriendDiscussTableViewController"
                                                << "friendid" << "my_chat_list" << "friend";
        QTest::newRow("6: an adopted answer") << QJsonValue(6) << "LKWendaDetailTableViewController" << "askid"
                                             << "ask_reply_list" << "id";
        QTest::newRow("7: a featured picture post") << QJsonValue(7) << "LKTushuoDetailTableViewController"
                                                   << "picid" << "pic_reply_list" << "parent";
        QTest::newRow("8: a friend request") << QJsonValue(8) << "LKFourthTableViewController" << "userid"
                                            << "app_user_info" << "id";
        QTest::newRow("9: a friend accepted") << QJsonValue(9) << "LKFourthTableViewController" << "userid"
                                             << "app_user_info" << "id";
    }
    void tapOpensTheRealScreen()
    {
        QFETCH(QJsonValue, action);
        QFETCH(QString, screen);
        QFETCH(QString, key);
        QFETCH(QString, request);
        QFETCH(QString, member);
        ScreenHarness h;
        signIn("1001");
        QCOMPARE(h.navigation()->depth(), 1);
        QVERIFY(!h.tabs()->isTabBarHidden());
        const int before = h.sent(request);

        LKTopNotiView banner;
        banner.setMessage({{"id", "901"}, {"action", action}, {"parent", "77"},
                           {"author", QJsonObject{{"id", 1002}, {"name", "雨后彩虹"}}},
                           {"item", QJsonObject{{"text", "你好"}}}});
        banner.selectedTheNoti();

        QCOMPARE(h.navigation()->depth(), 2);
        ViewController *opened = h.navigation()->topViewController();
        QVERIFY(opened);
        QCOMPARE(QString::fromLatin1(opened->metaObject()->className()), screen);
        QVERIFY(opened->hidesBottomBarWhenPushed());
        QCOMPARE(opened->property(key.toLatin1()).toString(), QStringLiteral("77"));
        if (action == QJsonValue(2))
            QCOMPARE(opened->property("showtext").toBool(), true);
        QVERIFY(h.waitForView(opened));
        QVERIFY(h.tabs()->isTabBarHidden());
        // The screen asks for what the event names.
        QTRY_VERIFY(h.sent(request) > before);
        QVERIFY(h.waitHandled(request));
        const QList<FixtureServer::Request> asked = h.server.requestsFor(request);
        QVERIFY(!asked.isEmpty());
        QCOMPARE(JsonValue::textForm(asked.first().json.value(member)), QStringLiteral("77"));
    }
};

QTEST_MAIN(TestBannerTargets)
#include "tst_bannertargets.moc"
