// The friend list (LKMyFriendTableViewController) against the sample answers
// over loopback HTTP, in the real offscreen window (ScreenHarness): the
// friends in the server's order with their rows, a row opening the chat with
// that friend, the delete button of a swiped row removing the row only once
// the server agrees (deletions answered out of order each removing their own
// row, a refused one none), nothing asked while signed out, and the me tab's
// entry reaching the list.
#include "ScreenHarness.h"
#include "SignedIn.h"
#include "StandInScreen.h"

#include "AllScreens.h"
#include "JsonValue.h"
#include "LKMyFriendTableViewController.h"
#include "LKUtileClass.h"
#include "NavigationController.h"
#include "TabBarController.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {
const QString kList = QStringLiteral("LKMyFriendTableViewController");
const QStringList kSampleIds{"1002", "1003", "1004", "2001"};

QQuickItem *rowItem(LKMyFriendTableViewController *screen, int row)
{
    auto *list = screen->viewIfLoaded()->findChild<QQuickItem *>(QStringLiteral("friendList"));
    if (!list)
        return nullptr;
    QQuickItem *item = nullptr;
    QMetaObject::invokeMethod(list, "forceLayout");
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, row));
    return item;
}

QPoint at(QQuickItem *item, qreal x, qreal y)
{
    return item->mapToScene(QPointF(x, y)).toPoint();
}

QString deletedId(const FixtureServer::Request &r)
{
    return JsonValue::textForm(r.json.value("id"));
}
}

class TestFriendList : public QObject
{
    Q_OBJECT

    static LKMyFriendTableViewController *open(ScreenHarness &h)
    {
        auto *screen = h.push<LKMyFriendTableViewController>(kList, {}, false);
        if (!screen || !h.waitForView(screen))
            return nullptr;
        return screen;
    }

private slots:
    void initTestCase()
    {
        registerAllScreens();
        ScreenHarness::standIn(QStringLiteral("LKFriendDiscussTableViewController"));
    }

    // The sample friends in the server's order, each row its avatar, name and
    // last sign-in; asked once, as the signed-in pupil; a row opens the chat
    // with that friend, the tab bar kept.
    void listAndOpenAChat()
    {
        ScreenHarness h;
        signIn("1001");
        auto *screen = open(h);
        QVERIFY(screen);
        QCOMPARE(screen->title(), QStringLiteral("我的好友"));
        QVERIFY(!h.navigation()->isNavigationBarHidden());
        QTRY_COMPARE(screen->friends()->count(), kSampleIds.size());
        QCOMPARE(ScreenHarness::rowsOf(screen->friends(), "userid"), kSampleIds);
        QCOMPARE(ScreenHarness::rowsOf(screen->friends(), "username"),
                 (QStringList{"雨后彩虹", "快乐学习", "欣欣向荣", "王老师"}));
        QVERIFY(!ScreenHarness::role(screen->friends(), 0, "loginTime").toString().isEmpty());
        QVERIFY(ScreenHarness::role(screen->friends(), 0, "face").toString().endsWith("/static/face2.png"));
        const QList<FixtureServer::Request> asked = h.server.requestsFor("my_friend");
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().json.value("author"), QJsonValue("1001"));

        QQuickItem *row = rowItem(screen, 1);
        QVERIFY(row);
        h.render("friend-list");
        QCOMPARE(row->findChild<QQuickItem *>("usernamelabel")->property("text").toString(), QStringLiteral("快乐学习"));
        QTest::mouseClick(h.quickWindow(), Qt::LeftButton, Qt::NoModifier, at(row, 100, row->height() / 2));
        QTRY_VERIFY(h.topStandIn());
        QCOMPARE(h.topStandIn()->identifier(), QStringLiteral("LKFriendDiscussTableViewController"));
        QCOMPARE(h.topStandIn()->friendid.toString(), QStringLiteral("1003"));
        QVERIFY(!h.topStandIn()->hidesBottomBarWhenPushed());
    }

    // The delete button of a swiped row asks "my_friend_delete" for that
    // friend; nothing goes before the server agrees. Answers that come in
    // another order each remove their own friend's row; a refused one leaves
    // it (each case ends on an agreed answer, which shows the ones before it
    // were taken).
    void deleteBySwipe_data()
    {
        QTest::addColumn<QList<int>>("deleted");   // rows first shown, in the order the pupil deletes them
        QTest::addColumn<QList<int>>("answered");  // the same, in the order the server answers
        QTest::addColumn<QList<int>>("refused");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("one") << QList<int>{1} << QList<int>{1} << QList<int>{} << QStringList{"1002", "1004", "2001"};
        QTest::newRow("answered out of order")
            << QList<int>{0, 2} << QList<int>{2, 0} << QList<int>{} << QStringList{"1003", "2001"};
        QTest::newRow("one refused, another agreed")
            << QList<int>{3, 1} << QList<int>{3, 1} << QList<int>{3} << QStringList{"1002", "1004", "2001"};
        QTest::newRow("out of order, one refused")
            << QList<int>{1, 2, 0} << QList<int>{2, 1, 0} << QList<int>{1} << QStringList{"1003", "2001"};
    }
    void deleteBySwipe()
    {
        QFETCH(QList<int>, deleted);
        QFETCH(QList<int>, answered);
        QFETCH(QList<int>, refused);
        QFETCH(QStringList, left);
        ScreenHarness h;
        signIn("1001");
        QStringList refusedIds;
        for (int r : refused)
            refusedIds << kSampleIds.at(r);
        h.server.onAction("my_friend_delete", [refusedIds](const FixtureServer::Request &r) {
            FixtureServer::Reply reply =
                FixtureServer::json({{"state", refusedIds.contains(deletedId(r)) ? 0 : 1}, {"result", ""}});
            reply.hold = true;
            return reply;
        });
        auto *screen = open(h);
        QVERIFY(screen);
        QTRY_COMPARE(screen->friends()->count(), kSampleIds.size());

        for (int first : deleted) {
            const int row = int(ScreenHarness::rowsOf(screen->friends(), "userid").indexOf(kSampleIds.at(first)));
            QQuickItem *item = rowItem(screen, row);
            QVERIFY(item);
            h.drag(at(item, item->width() - 20, item->height() / 2), at(item, 40, item->height() / 2));
            auto *swipe = item->property("swipe").value<QObject *>();
            QTRY_COMPARE(swipe->property("position").toDouble(), -1.0);
            auto *button = swipe->property("rightItem").value<QQuickItem *>();
            QVERIFY(button);
            QCOMPARE(button->findChild<QQuickItem *>()->property("text").toString(), QStringLiteral("删除"));
            const int asked = int(h.server.requestsFor("my_friend_delete").size());
            QTest::mouseClick(h.quickWindow(), Qt::LeftButton, Qt::NoModifier,
                              at(button, button->width() / 2, button->height() / 2));
            QTRY_COMPARE(int(h.server.requestsFor("my_friend_delete").size()), asked + 1);
            const FixtureServer::Request request = h.server.requestsFor("my_friend_delete").last();
            QCOMPARE(deletedId(request), kSampleIds.at(first));
            QCOMPARE(request.json.value("author"), QJsonValue("1001"));
            // The row waits for the answer with its button open; a tap on the list closes it.
            QTest::mouseClick(h.quickWindow(), Qt::LeftButton, Qt::NoModifier, at(item, 40, item->height() / 2));
            QTRY_COMPARE(swipe->property("position").toDouble(), 0.0);
        }
        QCOMPARE(screen->friends()->count(), kSampleIds.size());  // nothing before the answers

        for (int first : answered) {
            const int before = screen->friends()->count();
            h.server.release([&](const FixtureServer::Request &r) { return deletedId(r) == kSampleIds.at(first); });
            if (!refused.contains(first))
                QTRY_COMPARE(screen->friends()->count(), before - 1);
        }
        QCOMPARE(h.server.heldCount(), 0);
        QCOMPARE(ScreenHarness::rowsOf(screen->friends(), "userid"), left);
        auto *list = screen->viewIfLoaded()->findChild<QQuickItem *>(QStringLiteral("friendList"));
        QTRY_COMPARE(list->property("count").toInt(), int(left.size()));
    }

    // Signed out nothing is asked and the list stays empty; a refused list
    // leaves it empty too.
    void nothingListed_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("signed out") << false;
        QTest::newRow("refused") << true;
    }
    void nothingListed()
    {
        QFETCH(bool, signedIn);
        ScreenHarness h;
        if (signedIn)
            signIn("1001");
        h.server.onAction("my_friend", FixtureServer::json({{"state", 0}, {"result", "出错了"}}));
        auto *screen = open(h);
        QVERIFY(screen);
        // What the screen sent as it loaded, counted as it left.
        QCOMPARE(h.sent("my_friend"), signedIn ? 1 : 0);
        QVERIFY(h.waitHandled("my_friend"));
        QCOMPARE(screen->friends()->count(), 0);
        QCOMPARE(screen->presentedViewController(), nullptr);
        screen->deleteRow(0);  // no row: nothing asked
        QCOMPARE(h.sent("my_friend_delete"), 0);
    }

    // The me tab's fourth button reaches the friend list.
    void reachedFromTheMeTab()
    {
        ScreenHarness h;
        signIn("1001");
        h.tabs()->tabBarItemTapped(4);
        ViewController *me = h.navigation()->topViewController();
        QVERIFY(me);
        QVERIFY(h.waitForView(me));
        QVERIFY(h.click(QStringLiteral("myIcon3")));
        QTRY_VERIFY(qobject_cast<LKMyFriendTableViewController *>(h.navigation()->topViewController()));
    }
};

QTEST_MAIN(TestFriendList)
#include "tst_friendlist.moc"
