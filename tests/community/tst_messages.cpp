// The message centre (LKMyMessageTableViewController) in the real offscreen
// window against the sample answers: its paged list ("my_message"), the rows'
// kind labels and where each kind leads, read marking through "messageids",
// deleting one message by its swipe and all of them at once, with answers
// that come back out of order or fail.
#include "PagedListCheck.h"
#include "ScreenHarness.h"
#include "SignedIn.h"
#include "StandInScreen.h"

#include "AllScreens.h"
#include "JsonValue.h"
#include "LKMessageTableViewCell.h"
#include "LKMyMessageTableViewController.h"
#include "LKUtileClass.h"
#include "NavigationController.h"
#include "Platform.h"
#include "Storyboard.h"
#include "UserDefaults.h"
#include "Ui.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QtTest>

namespace {
const QString kScreen = QStringLiteral("LKMyMessageTableViewController");

QJsonObject message(const QJsonValue &id, const QJsonValue &action, const QJsonValue &parent = "321")
{
    const QJsonObject author{{"id", 1002}, {"name", "雨后彩虹"}, {"face", ""}};
    return {{"id", id},           {"action", action}, {"author", author},
            {"parent", parent},   {"to_user", "1001"}, {"time", "1733899960"},
            {"over", "0"},        {"item", QJsonObject{{"id", parent}, {"text", "回答了你的问题"}, {"author", author}}}};
}

FixtureServer::Reply page(const QJsonArray &list)
{
    return FixtureServer::json({{"state", 1}, {"result", ""}, {"list", list}});
}

// Ten messages "801" ... "810", kinds 1 to 9 and 1 again.
QJsonArray tenMessages()
{
    QJsonArray out;
    for (int i = 1; i <= 10; ++i)
        out.append(message(QString::number(800 + i), QString::number((i - 1) % 9 + 1)));
    return out;
}

QStringList ids(LKPagedList *list)
{
    return ScreenHarness::rowsOf(list->model(), "messageid");
}
}

class TestMessages : public QObject
{
    Q_OBJECT

    // Until a load-more that found nothing has ended (its answer in, then its
    // 1-second end on the virtual clock).
    static bool footerEnded(ScreenHarness &h, LKPagedList *list)
    {
        return QTest::qWaitFor([&] {
            h.env->clock->advance(LKPagedList::kEndDelayMs);
            return !list->isFooterRefreshing();
        }, TestWaits::kWaitMs);
    }

    LKMyMessageTableViewController *open(ScreenHarness &h)
    {
        return h.openScreen<LKMyMessageTableViewController>(kScreen);
    }

private slots:
    void initTestCase()
    {
        registerAllScreens();
        for (const char *name : {"LKWendaDetailTableViewController", "LKAskDiscussListTableViewController",
                                 "LKTushuoDetailTableViewController", "LKNewsDetailTableViewController",
                                 "LKFriendDiscussTableViewController", "LKFourthTableViewController"})
            ScreenHarness::standIn(QString::fromLatin1(name));
        ScreenHarness::failOnQmlWarnings();
    }

    // The list follows the paged-list convention with "my_message".
    void pagedList_data() { PagedListCheck::addCases(); }
    void pagedList()
    {
        PagedListCheck::run({.identifier = kScreen,
                             .action = "my_message",
                             .rowRole = "messageid",
                             .header = {"下拉加载更多", "松开开始加载", "正在加载数据..."},
                             .footer = {"上拉可以加载", "松开开始加载", "正在加载数据中。。。"},
                             .prepare = [](ScreenHarness &) { signIn(); }});
    }

    // An empty message box shows no row (and so no load-more); exactly ten
    // messages: the first load-more finds nothing ("抱歉！已经没有更多了..."),
    // the next asks the page after it.
    void emptyBoxAndExactlyTen_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("empty box") << 0;
        QTest::newRow("exactly ten") << 10;
    }
    void emptyBoxAndExactlyTen()
    {
        QFETCH(int, count);
        ScreenHarness h;
        signIn();
        h.server.onAction("my_message", [count](const FixtureServer::Request &r) {
            return page(r.json.value("start").toInt() == 0 && count ? tenMessages() : QJsonArray());
        });
        auto *screen = open(h);
        QVERIFY(screen);
        LKPagedList *list = screen->list();
        QCOMPARE(list->model()->rowCount(), count);
        QCOMPARE(screen->navigationItem()->title(), QStringLiteral("我的消息"));
        if (count == 0) {
            QVERIFY(!list->isFooterShown());
            list->footerRereshing();
            QVERIFY(!list->isFooterRefreshing());
            QCOMPARE(h.server.requestsFor("my_message").size(), 1);
            return;
        }
        list->footerRereshing();
        QTRY_COMPARE(list->footerRefreshingText(), LKPagedList::kNoMoreText);
        QVERIFY(footerEnded(h, list));
        QCOMPARE(screen->start(), 10);
        QCOMPARE(list->model()->rowCount(), 10);
        list->footerRereshing();
        QVERIFY(footerEnded(h, list));
        QCOMPARE(h.server.requestsFor("my_message").last().json.value("start").toInt(), 20);
        QCOMPARE(h.server.requestsFor("my_message").last().json.value("author"), QJsonValue(1001));
    }

    // Each kind's label, and the screen a tap opens with its key property; the
    // message is marked read whatever its kind.
    void kinds_data()
    {
        QTest::addColumn<QJsonValue>("action");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QVariantMap>("given");
        QTest::addColumn<bool>("hidesTabBar");
        const QVariantMap none;
        QTest::newRow("1 question replied") << QJsonValue("1") << "【问答有回复】" << "LKWendaDetailTableViewController"
                                            << QVariantMap{{"askid", "321"}} << false;
        QTest::newRow("2 answer followed up")
            << QJsonValue("2") << "【问答有追问】" << "LKAskDiscussListTableViewController"
            << QVariantMap{{"replyid", "321"}, {"showtext", true}} << false;
        QTest::newRow("3 picture replied") << QJsonValue("3") << "【图说有回复】" << "LKTushuoDetailTableViewController"
                                           << QVariantMap{{"picid", "321"}} << false;
        QTest::newRow("4 news replied") << QJsonValue("4") << "【今日有回复】" << "LKNewsDetailTableViewController"
                                        << QVariantMap{{"newsid", "321"}} << false;
        QTest::newRow("5 friend message") << QJsonValue("5") << "【好友消息】" << "LKFriendDiscussTableViewController"
                                          << QVariantMap{{"friendid", "321"}} << true;
        QTest::newRow("6 answer adopted") << QJsonValue("6") << "【问答被采纳】" << "LKWendaDetailTableViewController"
                                          << QVariantMap{{"askid", "321"}} << false;
        QTest::newRow("7 picture featured") << QJsonValue("7") << "【图说被评精华】" << "LKTushuoDetailTableViewController"
                                            << QVariantMap{{"picid", "321"}} << false;
        QTest::newRow("8 friend requested") << QJsonValue("8") << "【添加好友】" << "LKFourthTableViewController"
                                            << QVariantMap{{"userid", "321"}} << true;
        QTest::newRow("9 friend accepted: opens nothing") << QJsonValue("9") << "【接受好友】" << "" << none << false;
        QTest::newRow("unknown kind 10") << QJsonValue("10") << "" << "" << none << false;
        QTest::newRow("kind 0") << QJsonValue(0) << "" << "" << none << false;
        QTest::newRow("kind not a number") << QJsonValue("abc") << "" << "" << none << false;
        QTest::newRow("kind sent as a number") << QJsonValue(1) << "【问答有回复】" << "LKWendaDetailTableViewController"
                                               << QVariantMap{{"askid", "321"}} << false;
    }
    void kinds()
    {
        QFETCH(QJsonValue, action);
        QFETCH(QString, label);
        QFETCH(QString, identifier);
        QFETCH(QVariantMap, given);
        QFETCH(bool, hidesTabBar);
        ScreenHarness h;
        signIn();
        h.server.onAction("my_message", [action](const FixtureServer::Request &r) {
            return page(r.json.value("start").toInt() == 0 ? QJsonArray{message("900", action)} : QJsonArray());
        });
        auto *screen = open(h);
        QVERIFY(screen);
        LKListModel *model = screen->list()->model();
        QCOMPARE(ScreenHarness::role(model, 0, "category").toString(), label);
        QCOMPARE(ScreenHarness::role(model, 0, "read").toBool(), false);
        h.render();
        QVERIFY(h.click(QStringLiteral("messageLabel"), screen->viewIfLoaded()));
        QCOMPARE(LKUtileClass::messageids().value_or(QJsonArray()), QJsonArray{"900"});
        if (identifier.isEmpty()) {
            QCOMPARE(h.navigation()->topViewController(), screen);
            QCOMPARE(ScreenHarness::role(model, 0, "read").toBool(), true);
            return;
        }
        QTRY_VERIFY(h.topStandIn());
        QCOMPARE(h.topStandIn()->identifier(), identifier);
        QCOMPARE(h.topStandIn()->given(), given);
        QCOMPARE(h.topStandIn()->hidesBottomBarWhenPushed(), hidesTabBar);
        // Back: the first page is asked again and the dot is gone.
        const int asked = h.server.requestsFor("my_message").size();
        h.pop();
        QTRY_COMPARE(h.navigation()->topViewController(), screen);
        QTRY_COMPARE(h.server.requestsFor("my_message").size(), asked + 1);
        QVERIFY(ScreenHarness::settled(screen->list()));
        QCOMPARE(ScreenHarness::role(model, 0, "read").toBool(), true);
    }

    // A message is read when its id is among the stored ones, by the id's
    // text form: stored as a number or as text, sent as either.
    void readMarking_data()
    {
        QTest::addColumn<QJsonArray>("stored");
        QTest::addColumn<QJsonValue>("id");
        QTest::addColumn<bool>("read");
        QTest::newRow("nothing stored") << QJsonArray() << QJsonValue("701") << false;
        QTest::newRow("text stored, text sent") << QJsonArray{"5", "701"} << QJsonValue("701") << true;
        QTest::newRow("number stored, text sent") << QJsonArray{701} << QJsonValue("701") << true;
        QTest::newRow("text stored, number sent") << QJsonArray{"701"} << QJsonValue(701) << true;
        QTest::newRow("number stored, number sent") << QJsonArray{701} << QJsonValue(701) << true;
        QTest::newRow("another id") << QJsonArray{"7010", "70", 7011} << QJsonValue("701") << false;
        QTest::newRow("a message without id") << QJsonArray{""} << QJsonValue() << false;
    }
    void readMarking()
    {
        QFETCH(QJsonArray, stored);
        QFETCH(QJsonValue, id);
        QFETCH(bool, read);
        ScreenHarness h;
        signIn();
        if (!stored.isEmpty())
            Platform::userDefaults().setValue("messageids", stored);
        h.server.onAction("my_message", [id](const FixtureServer::Request &r) {
            return page(r.json.value("start").toInt() == 0 ? QJsonArray{message(id, "9")} : QJsonArray());
        });
        auto *screen = open(h);
        QVERIFY(screen);
        QCOMPARE(ScreenHarness::role(screen->list()->model(), 0, "read").toBool(), read);
        h.render();
        QQuickItem *dot = h.findItem(QStringLiteral("readPointLabel"), screen->viewIfLoaded());
        QCOMPARE(dot != nullptr, !read);
    }

    // One message by its swipe: "my_message_delete" with its id, its row
    // removed once the server agrees; a refused or failed deletion leaves it,
    // and the id stays among the read ones.
    void deleteOne_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("removed");
        QTest::newRow("agreed") << 200 << 1 << true;
        QTest::newRow("refused") << 200 << 0 << false;
        QTest::newRow("server error") << 500 << 1 << false;
    }
    void deleteOne()
    {
        QFETCH(int, status);
        QFETCH(int, state);
        QFETCH(bool, removed);
        ScreenHarness h;
        signIn();
        h.server.onAction("my_message_delete", [status, state](const FixtureServer::Request &) {
            FixtureServer::Reply reply = FixtureServer::json({{"state", state}, {"result", "删除成功"}}, status);
            reply.hold = true;
            return reply;
        });
        auto *screen = open(h);
        QVERIFY(screen);
        QStringList before = ids(screen->list());
        QCOMPARE(before.size(), 10);
        screen->didSelectRowAtIndex(9);  // read (kind 3: the post opens)
        h.pop();
        QTRY_COMPARE(h.navigation()->topViewController(), screen);
        QVERIFY(ScreenHarness::settled(screen->list()));

        // The swipe in the window on the first row, then its button.
        h.render();
        QQuickItem *first = h.findItem(QStringLiteral("usernameLabel"), screen->viewIfLoaded());
        QVERIFY(first);
        const int y = int(first->mapToScene(QPointF(0, first->height() / 2)).y());
        h.drag(QPoint(340, y), QPoint(60, y));
        h.render();
        QTRY_VERIFY(h.findItem(QStringLiteral("swipeDeleteButton"), screen->viewIfLoaded()));
        QVERIFY(h.click(QStringLiteral("swipeDeleteButton"), screen->viewIfLoaded()));
        QTRY_COMPARE(h.server.heldCount(), 1);
        QCOMPARE(h.server.requestsFor("my_message_delete").first().json.value("id"), QJsonValue(before.first()));
        QCOMPARE(ids(screen->list()), before);  // nothing before the server agrees
        // The last row by the controller, while the first one's answer is out.
        screen->deleteRow(9);
        QTRY_COMPARE(h.server.heldCount(), 2);
        QCOMPARE(h.server.requestsFor("my_message_delete").last().json.value("id"), QJsonValue(before.last()));
        // Both answers handled, the screen's part included, before the rows are read.
        QVERIFY(h.releaseAndWait("my_message_delete"));
        if (removed) {
            before.removeFirst();
            before.removeLast();
        }
        QCOMPARE(ids(screen->list()), before);
        QCOMPARE(LKUtileClass::messageids().value_or(QJsonArray()), QJsonArray{"710"});
    }

    // "Delete all": confirmed, one "my_message_delete" per loaded message, all
    // at once; each agreed deletion removes its own message's row, whatever
    // the order of the answers, and a failed one leaves its row.
    void deleteAll_data()
    {
        QTest::addColumn<QStringList>("order");   // the answers' order
        QTest::addColumn<QStringList>("failing"); // ids whose deletion fails
        QTest::addColumn<QStringList>("left");
        const QStringList forward{"801", "802", "803", "804", "805", "806", "807", "808", "809", "810"};
        QStringList backward = forward;
        std::reverse(backward.begin(), backward.end());
        QTest::newRow("in order, all agreed") << forward << QStringList() << QStringList();
        QTest::newRow("backwards, all agreed") << backward << QStringList() << QStringList();
        QTest::newRow("backwards, one refused") << backward << QStringList{"805"} << QStringList{"805"};
        QTest::newRow("mixed, two failing")
            << QStringList{"806", "801", "810", "803", "802", "809", "804", "807", "805", "808"}
            << QStringList{"802", "810"} << QStringList{"802", "810"};
    }
    void deleteAll()
    {
        QFETCH(QStringList, order);
        QFETCH(QStringList, failing);
        QFETCH(QStringList, left);
        ScreenHarness h;
        signIn();
        h.server.onAction("my_message", [](const FixtureServer::Request &r) {
            return page(r.json.value("start").toInt() == 0 ? tenMessages() : QJsonArray());
        });
        QStringList arrived;  // deletions asked, in the order they reached the server
        h.server.onAction("my_message_delete", [failing, &arrived](const FixtureServer::Request &r) {
            const QString id = r.json.value("id").toString();
            arrived << id;
            const bool fails = failing.contains(id);
            FixtureServer::Reply reply = FixtureServer::json({{"state", fails ? 0 : 1}, {"result", fails ? "删除失败" : "删除成功"}});
            reply.hold = true;
            return reply;
        });
        auto *screen = open(h);
        QVERIFY(screen);
        QCOMPARE(ids(screen->list()).size(), 10);

        // The bar button asks first; "取消" sends nothing.
        BarButtonItem *button = screen->navigationItem()->rightBarButtonItems().value(0);
        QVERIFY(button);
        QCOMPARE(button->imageName(), QStringLiteral("icon_part_delete"));
        button->trigger();
        AlertView *alert = screen->deleteAllAlert();
        QVERIFY(alert);
        QCOMPARE(alert->title(), QStringLiteral("温馨提示"));
        QCOMPARE(alert->message(), QStringLiteral("点击“确定”将删除所有消息"));
        QCOMPARE(alert->buttonTitles(), (QStringList{"取消", "确定"}));
        QVERIFY(h.alertMessages().contains(alert->message()));
        alert->clickButton(0);
        QVERIFY(!screen->deleteAllAlert());
        QCOMPARE(h.sent("my_message_delete"), 0);

        button->trigger();
        screen->deleteAllAlert()->clickButton(1);
        // The answers come back in the order of the case: of the deletions the
        // server holds (at most six connections are open at once), the one
        // first in that order answers next.
        QStringList expected = ids(screen->list());
        QStringList released;
        while (released.size() < 10) {
            QTRY_VERIFY(arrived.size() > released.size());
            QString next;
            for (const QString &id : order)
                if (arrived.contains(id) && !released.contains(id)) {
                    next = id;
                    break;
                }
            QVERIFY(!next.isEmpty());
            released << next;
            h.server.release([next](const FixtureServer::Request &r) { return r.json.value("id").toString() == next; });
            if (!failing.contains(next))
                expected.removeOne(next);
            QTRY_COMPARE(ids(screen->list()), expected);
        }
        QStringList sent = arrived;
        sent.sort();
        QCOMPARE(sent, (QStringList{"801", "802", "803", "804", "805", "806", "807", "808", "809", "810"}));
        QCOMPARE(ids(screen->list()), left);
    }

    // Before its first page the button does nothing; with an empty list it
    // asks, and "确定" sends nothing.
    void deleteAllBeforeThePageAndOnAnEmptyList()
    {
        ScreenHarness h;
        signIn();
        bool empty = false;
        h.server.onAction("my_message", [&empty](const FixtureServer::Request &) {
            FixtureServer::Reply reply = page(QJsonArray{});
            reply.hold = !empty;
            return reply;
        });
        auto *screen = h.push<LKMyMessageTableViewController>(kScreen);
        QVERIFY(screen && h.waitForView(screen));
        QTRY_COMPARE(h.server.heldCount(), 1);
        screen->deleteAllMessages();
        QVERIFY(!screen->deleteAllAlert());
        QVERIFY(h.alertMessages().isEmpty());
        empty = true;
        h.server.release();
        QVERIFY(ScreenHarness::settled(screen->list()));
        screen->deleteAllMessages();
        QVERIFY(screen->deleteAllAlert());
        screen->deleteAllAlert()->clickButton(1);
        QCOMPARE(h.sent("my_message_delete"), 0);
    }
};

QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
