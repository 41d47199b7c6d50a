// My posts, my favourites and the settings in the real offscreen window
// (ScreenHarness) against the sample answers: the two lists' paging
// ("my_pic_post", "my_pic_like"), their empty-list picture, when each asks
// its first page again, a favourite given up leaving its list; the banner
// switches as the settings store them and the banner gate reads them, and
// signing out, which cuts the real push link until the next sign-in.
#include "PagedListCheck.h"
#include "ScreenHarness.h"
#include "SignedIn.h"
#include "StandInScreen.h"

#include "AllScreens.h"
#include "JsonValue.h"
#include "LKJiaoliuTableViewCell2.h"
#include "LKMyLikeListTableViewController.h"
#include "LKMyTiezTableViewController.h"
#include "LKSettingTableViewController.h"
#include "LKUtileClass.h"
#include "NavigationController.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Platform.h"
#include "Singleton.h"
#include "UserDefaults.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QtTest>

namespace {
const QString kMyPosts = QStringLiteral("LKMyTiezTableViewController");
const QString kMyFavourites = QStringLiteral("LKMyLikeListTableViewController");
const QString kSettings = QStringLiteral("LKSettingTableViewController");
const QStringList kSwitches{"replyswitch", "chatswitch", "sysswitch"};

QStringList picids(MyPicListViewController *screen)
{
    return ScreenHarness::rowsOf(screen->list()->model(), "picid");
}
}

class TestMyLists : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerAllScreens();
        for (const char *name : {"LKTushuoDetailTableViewController", "LKFourthTableViewController"})
            ScreenHarness::standIn(QString::fromLatin1(name));
        ScreenHarness::failOnQmlWarnings();
    }

    // Both lists follow the paged-list convention with their own action.
    void myPostsPaging_data() { PagedListCheck::addCases(); }
    void myPostsPaging()
    {
        PagedListCheck::run({.identifier = kMyPosts,
                             .action = "my_pic_post",
                             .rowRole = "picid",
                             .header = {"下拉加载更多", "松开开始加载", "正在加载数据..."},
                             .footer = {"上拉可以加载", "松开开始加载", "正在加载数据中。。。"},
                             .prepare = [](ScreenHarness &) { signIn(); }});
    }
    void myFavouritesPaging_data() { PagedListCheck::addCases(); }
    void myFavouritesPaging()
    {
        PagedListCheck::run({.identifier = kMyFavourites,
                             .action = "my_pic_like",
                             .rowRole = "picid",
                             .header = {"下拉加载更多", "松开开始加载", "正在加载数据..."},
                             .footer = {"上拉可以加载", "松开开始加载", "正在加载数据中。。。"},
                             .prepare = [](ScreenHarness &) { signIn(); }});
    }
    // Their own: the title, the empty-list picture while there are no posts
    // (gone once a pull-down finds some), and the signed-in pupil's requests.
    void emptyPicture_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("title");
        QTest::newRow("my posts") << kMyPosts << "my_pic_post" << "我的帖子";
        QTest::newRow("my favourites") << kMyFavourites << "my_pic_like" << "我的收藏";
    }
    void emptyPicture()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, action);
        QFETCH(QString, title);
        ScreenHarness h;
        signIn();
        bool empty = true;
        h.server.onAction(action, [&h, &empty](const FixtureServer::Request &r) {
            return empty ? FixtureServer::json({{"state", 1}, {"list", QJsonArray()}}) : h.defaultReply(r);
        });
        auto *screen = h.openScreen<MyPicListViewController>(identifier);
        QVERIFY(screen);
        QCOMPARE(screen->navigationItem()->title(), title);
        QVERIFY(screen->isEmpty());
        h.render();
        QVERIFY(h.findItem(QStringLiteral("img_enpty"), screen->viewIfLoaded()));
        empty = false;
        screen->list()->headerRereshing();
        QVERIFY(ScreenHarness::settled(screen->list()));
        QCOMPARE(picids(screen).size(), 10);
        QVERIFY(!screen->isEmpty());
        h.render();
        QVERIFY(!h.findItem(QStringLiteral("img_enpty"), screen->viewIfLoaded()));
        for (const FixtureServer::Request &r : h.server.requestsFor(action))
            QCOMPARE(r.json.value("author"), QJsonValue(1001));
    }

    // A row opens the post's detail; coming back asks my posts' first page
    // again, while my favourites keeps its rows. The reply button's
    // "replyPicNoti" opens the detail too, an avatar the user's page.
    void comingBackFromTheDetail_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("my posts") << kMyPosts << "my_pic_post" << true;
        QTest::newRow("my favourites") << kMyFavourites << "my_pic_like" << false;
    }
    void comingBackFromTheDetail()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, action);
        QFETCH(bool, reloads);
        ScreenHarness h;
        signIn();
        auto *screen = h.openScreen<MyPicListViewController>(identifier);
        QVERIFY(screen);
        screen->list()->footerRereshing();
        QVERIFY(ScreenHarness::settled(screen->list()));
        const QStringList rows = picids(screen);
        QVERIFY(rows.size() > 10);
        QCOMPARE(h.server.requestsFor(action).size(), 2);

        screen->didSelectRowAtIndex(11);
        QVERIFY(h.topStandIn());
        QCOMPARE(h.topStandIn()->identifier(), QStringLiteral("LKTushuoDetailTableViewController"));
        QCOMPARE(h.topStandIn()->picid.toString(), rows.at(11));
        QVERIFY(h.topStandIn()->hidesBottomBarWhenPushed());
        h.pop();
        QTRY_COMPARE(h.navigation()->topViewController(), screen);
        QVERIFY(ScreenHarness::settled(screen->list()));
        QCOMPARE(h.server.requestsFor(action).size(), reloads ? 3 : 2);
        QCOMPARE(picids(screen), reloads ? rows.mid(0, 10) : rows);
        if (reloads)
            QCOMPARE(h.server.requestsFor(action).last().json.value("start").toInt(), 0);

        NotificationCenter::defaultCenter().post(Notifications::replyPicNoti, QVariant::fromValue(screen->pics().at(2)));
        QVERIFY(h.topStandIn());
        QCOMPARE(h.topStandIn()->picid.toString(), rows.at(2));
        h.pop();
        QTRY_COMPARE(h.navigation()->topViewController(), screen);
        screen->touchedUserheaderImageWithUserid(QStringLiteral("1002"));
        QVERIFY(h.topStandIn());
        QCOMPARE(h.topStandIn()->identifier(), QStringLiteral("LKFourthTableViewController"));
        QCOMPARE(h.topStandIn()->userid.toString(), QStringLiteral("1002"));
    }

    // My favourites: a post whose favourite button is tapped leaves the list
    // once the server has answered, whatever its new state; a refused answer
    // leaves it. My posts keeps its rows.
    void favouriteGivenUp_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("like");
        QTest::addColumn<bool>("removed");
        QTest::newRow("favourites: no longer a favourite") << kMyFavourites << 1 << "0" << true;
        QTest::newRow("favourites: still a favourite") << kMyFavourites << 1 << "1" << true;
        QTest::newRow("favourites: refused") << kMyFavourites << 0 << "0" << false;
        QTest::newRow("my posts keep it") << kMyPosts << 1 << "1" << false;
    }
    void favouriteGivenUp()
    {
        QFETCH(QString, identifier);
        QFETCH(int, state);
        QFETCH(QString, like);
        QFETCH(bool, removed);
        ScreenHarness h;
        signIn();
        h.server.onAction("pic_like_post", FixtureServer::json({{"state", state}, {"like", like}, {"result", ""}}));
        auto *screen = h.openScreen<MyPicListViewController>(identifier);
        QVERIFY(screen);
        QStringList rows = picids(screen);
        const auto pic = screen->pics().at(3);
        LKJiaoliuTableViewCell2 cell;
        cell.setPic(pic);
        cell.bottomClickedAction(LKJiaoliuTableViewCell2::LikeTag);
        QCOMPARE(h.sent("pic_like_post"), 1);
        // The answer handled (the screen's part included) before the rows are read.
        QVERIFY(h.waitHandled("pic_like_post"));
        if (removed)
            rows.removeAt(3);
        QCOMPARE(picids(screen), rows);
    }

    // The switches show what is stored; each turn is stored at once under its
    // key, and the banner gate lets through exactly the kinds of the switches
    // that are on. Signed out the screen still shows and stores them, without
    // the sign-out button.
    void switches_data()
    {
        QTest::addColumn<QList<bool>>("on");  // reply, chat, sys
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("all off") << QList<bool>{false, false, false} << QList<int>{};
        QTest::newRow("replies") << QList<bool>{true, false, false} << QList<int>{1, 2, 3, 4, 6};
        QTest::newRow("chat") << QList<bool>{false, true, false} << QList<int>{5};
        QTest::newRow("system") << QList<bool>{false, false, true} << QList<int>{7, 8, 9};
        QTest::newRow("all on") << QList<bool>{true, true, true} << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9};
    }
    void switches()
    {
        QFETCH(QList<bool>, on);
        QFETCH(QList<int>, shown);
        ScreenHarness h;
        // Stored the other way first: the screen shows what is stored.
        for (int tag = 0; tag < 3; ++tag)
            Platform::userDefaults().setValue(kSwitches.at(tag), !on.at(tag));
        auto *screen = h.push<LKSettingTableViewController>(kSettings);
        QVERIFY(screen && h.waitForView(screen));
        QCOMPARE(screen->navigationItem()->title(), QStringLiteral("设置"));
        QVERIFY(screen->quitButtonHidden());
        h.render();
        QVERIFY(!h.findItem(QStringLiteral("quitButton"), screen->viewIfLoaded()));
        QCOMPARE((QList<bool>{screen->replyswitch(), screen->chatswitch(), screen->sysswitch()}),
                 (QList<bool>{!on[0], !on[1], !on[2]}));
        // The pupil turns each switch in the window.
        for (int tag = 0; tag < 3; ++tag)
            QVERIFY(h.click(kSwitches.at(tag), screen->viewIfLoaded()));
        for (int tag = 0; tag < 3; ++tag)
            QCOMPARE(Platform::userDefaults().value(kSwitches.at(tag)), QJsonValue(on.at(tag)));
        QCOMPARE((QList<bool>{screen->replyswitch(), screen->chatswitch(), screen->sysswitch()}), on);
        QList<int> passing;
        for (int kind = 0; kind <= 10; ++kind)
            if (LKUtileClass::topNotiGateAllows(kind) && kind >= 1 && kind <= 9)
                passing << kind;
        QCOMPARE(passing, shown);
        // Another tag stores nothing.
        screen->switchValueChanged(3, true);
        screen->switchValueChanged(-1, true);
        QVERIFY(!Platform::userDefaults().contains("3"));
        QCOMPARE((QList<bool>{screen->replyswitch(), screen->chatswitch(), screen->sysswitch()}), on);
    }

    // Signing out from the settings: the user record goes, the three switches
    // are off, the screen pops, and the push link is cut with no reconnect
    // (no banner of the pupil's reaches the next one holding the device)
    // until the next sign-in opens it again.
    void signOutCutsThePushLink()
    {
        ScreenHarness h;
        QVERIFY(h.server.startPush());
        Singleton link;
        Platform::setPushLink(std::shared_ptr<PushLinkControl>(&link, [](PushLinkControl *) {}));
        const auto restore = qScopeGuard([] { Platform::setPushLink(nullptr); });
        auto settings = [&h] {
            LKUtileClass::saveSocketWithDic({{"host", "127.0.0.1"}, {"port", h.server.pushPort()}, {"key", "k1"}});
        };
        signIn();
        settings();
        QVERIFY(h.server.waitForGreeting(0));
        QCOMPARE(link.state(), Singleton::Connected);
        for (const QString &key : kSwitches)
            Platform::userDefaults().setValue(key, true);

        ViewController *below = h.navigation()->topViewController();
        auto *screen = h.push<LKSettingTableViewController>(kSettings);
        QVERIFY(screen && h.waitForView(screen));
        QVERIFY(!screen->quitButtonHidden());
        QVERIFY(screen->replyswitch() && screen->chatswitch() && screen->sysswitch());
        h.render(QStringLiteral("settings-signed-in"));
        QVERIFY(h.click(QStringLiteral("quitButton"), screen->viewIfLoaded()));

        QVERIFY(!LKUtileClass::userInformationExits());
        QVERIFY(!LKUtileClass::UserInformation().has_value());
        for (const QString &key : kSwitches)
            QCOMPARE(Platform::userDefaults().value(key), QJsonValue(false));
        QTRY_COMPARE(h.navigation()->topViewController(), below);
        QCOMPARE(link.state(), Singleton::Down);
        QVERIFY(h.server.waitForPushLinkClosed(0));
        h.env->clock->advance(3 * Singleton::kReconnectMs);
        QCoreApplication::processEvents();
        QCOMPARE(link.state(), Singleton::Down);
        QCOMPARE(h.server.pushLinkCount(), 1);
        for (int kind = 1; kind <= 9; ++kind)
            QVERIFY(!LKUtileClass::topNotiGateAllows(kind));

        // The next sign-in hands the link its settings again: it connects.
        signIn();
        settings();
        QVERIFY(h.server.waitForGreeting(1));
        QCOMPARE(link.state(), Singleton::Connected);
    }
};

QTEST_MAIN(TestMyLists)
#include "tst_mylists.moc"
