// The push banner (LKTopNotiView) on the virtual clock: its texts for the
// kinds 0 to 10 (the kind word by the integer value of "action", no author,
// the fixed texts of kinds 7, 8 and 9), the timing of two events one second
// apart, and where a tap goes (the target screen with its key properties
// pushed onto the stack of the screen the user sees; nothing without one).
#include "TestEnvironment.h"

#include "LKTopNotiView.h"
#include "LKUtileClass.h"
#include "Log.h"
#include "NavigationController.h"
#include "Storyboard.h"
#include "UserDefaults.h"

#include <QtTest>

// A target screen with every key property a banner sets.
class BannerTarget : public ViewController
{
    Q_OBJECT
    Q_PROPERTY(QString askid MEMBER askid)
    Q_PROPERTY(QString replyid MEMBER replyid)
    Q_PROPERTY(bool showtext MEMBER showtext)
    Q_PROPERTY(QString picid MEMBER picid)
    Q_PROPERTY(QString newsid MEMBER newsid)
    Q_PROPERTY(QString friendid MEMBER friendid)
    Q_PROPERTY(QString userid MEMBER userid)
public:
    BannerTarget() { ++made; }
    QString askid, replyid, picid, newsid, friendid, userid;
    bool showtext = false;
    static inline int made = 0;  // targets the storyboard has made since the test began
};

namespace {
QJsonObject pushEvent(const QJsonValue &action, bool withAuthor = true)
{
    QJsonObject e{{"id", "901"}, {"action", action}, {"parent", "77"},
                  {"item", QJsonObject{{"text", "这道题先通分"}}}};
    if (withAuthor)
        e.insert("author", QJsonObject{{"id", 1002}, {"name", "雨后彩虹"}});
    return e;
}

const QStringList kTargets{"LKWendaDetailTableViewController", "LKAskDiscussListTableViewController",
                           "LKTushuoDetailTableViewController", "LKNewsDetailTableViewController",
                           "LKFriendDiscussTableViewController", "LKFourthTableViewController"};

// Every target screen made by the storyboard as a BannerTarget named by its identifier.
void registerTargets()
{
    for (const QString &id : kTargets)
        Storyboard::main().registerFactory(id, [id] {
            auto *t = new BannerTarget;
            t->setObjectName(id);
            return t;
        });
}
}

class TestTopNoti : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;

private slots:
    void initTestCase() { registerTargets(); }
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        BannerTarget::made = 0;
    }
    void cleanup()
    {
        LKUtileClass::setTopNotiPresenter({});
        env.reset();
        registerTargets();  // a test that replaced a factory, passed or not, leaves the next the targets
    }

    // ---- texts -------------------------------------------------------------------------
    void texts_data()
    {
        QTest::addColumn<QJsonObject>("event");
        QTest::addColumn<QString>("label1");
        QTest::addColumn<QString>("label2");
        QTest::addColumn<QString>("label3");
        const QString item = "这道题先通分";
        QTest::newRow("0") << pushEvent(0) << "" << "" << "";
        QTest::newRow("1") << pushEvent(1) << "【问答】" << "雨后彩虹回复了你的帖子：" << item;
        QTest::newRow("2") << pushEvent(2) << "【问答】" << "雨后彩虹回复了你：" << item;
        QTest::newRow("3") << pushEvent(3) << "【图说】" << "雨后彩虹回复了你的图片：" << item;
        QTest::newRow("4") << pushEvent(4) << "【今日】" << "雨后彩虹回复了你的资讯：" << item;
        QTest::newRow("5") << pushEvent(5) << "【好友】" << "雨后彩虹发来消息：" << item;
        QTest::newRow("6") << pushEvent(6) << "【问答】" << "雨后彩虹采纳了你的回复" << item;
        QTest::newRow("7: no name") << pushEvent(7) << "【图说】" << "图片被评精华" << item;
        QTest::newRow("8: whatever the item says") << pushEvent(8) << "【好友】" << "雨后彩虹请求添加你为好友" << "点击同意";
        QTest::newRow("9") << pushEvent(9) << "【好友】" << "雨后彩虹通过了你的申请" << "你和雨后彩虹已是好友，点击发送消息";
        QTest::newRow("10") << pushEvent(10) << "" << "" << "";
        QTest::newRow("action as text") << pushEvent("3") << "【图说】" << "雨后彩虹回复了你的图片：" << item;
        QTest::newRow("action as text with a leading zero") << pushEvent("05") << "【好友】" << "雨后彩虹发来消息：" << item;
        QTest::newRow("action as a fraction") << pushEvent(4.0) << "【今日】" << "雨后彩虹回复了你的资讯：" << item;
        QTest::newRow("no author: an empty name") << pushEvent(1, false) << "【问答】" << "回复了你的帖子：" << item;
        QTest::newRow("no author, kind 9") << pushEvent(9, false) << "【好友】" << "通过了你的申请" << "你和已是好友，点击发送消息";
    }
    void texts()
    {
        QFETCH(QJsonObject, event);
        QFETCH(QString, label1);
        QFETCH(QString, label2);
        QFETCH(QString, label3);
        LKTopNotiView banner;
        banner.setMessage(event);
        QCOMPARE(banner.label1(), label1);
        QCOMPARE(banner.label2(), label2);
        QCOMPARE(banner.label3(), label3);
    }

    // ---- timing --------------------------------------------------------------------------
    // Through the banner gate: two events one second apart. The banner slides
    // down 0.5 s after the first (for 0.5 s), away 3.5 s after that slide ended
    // (for 0.3 s); the second event's own hide, a second later, changes nothing.
    void twoEventsOneSecondApart()
    {
        for (const char *s : {"replyswitch", "chatswitch", "sysswitch"})
            env->defaults->setValue(QLatin1String(s), true);
        LKTopNotiView::install();
        LKTopNotiView *banner = LKTopNotiView::shareTopNoti();
        QVERIFY(banner);
        QCOMPARE(banner->frameY(), -64.0);

        struct Step {
            qint64 at;
            double y;
            int duration;
        };
        QList<Step> seen;
        connect(banner, &LKTopNotiView::frameChanged, this, [&] {
            seen << Step{env->clock->nowMs(), banner->frameY(), banner->animationDuration()};
        });
        const qint64 t0 = env->clock->nowMs();
        LKUtileClass::showTopNotiViewWithMessage(pushEvent(1));
        QCOMPARE(banner->label2(), QString("雨后彩虹回复了你的帖子："));
        env->clock->advance(1000);
        LKUtileClass::showTopNotiViewWithMessage(pushEvent(8));
        QCOMPARE(banner->label3(), QString("点击同意"));  // the newer event's texts at once
        env->clock->advance(10000);

        QCOMPARE(seen.size(), 4);
        QCOMPARE(seen.at(0).at - t0, 500);   // first slide down
        QCOMPARE(seen.at(0).y, 0.0);
        QCOMPARE(seen.at(0).duration, 500);
        QCOMPARE(seen.at(1).at - t0, 1500);  // the second event's slide down (already down)
        QCOMPARE(seen.at(1).y, 0.0);
        QCOMPARE(seen.at(2).at - t0, 4500);  // 3.5 s after the first slide ended
        QCOMPARE(seen.at(2).y, -64.0);
        QCOMPARE(seen.at(2).duration, 300);
        QCOMPARE(seen.at(3).at - t0, 5500);  // the second's own hide: it stays up
        QCOMPARE(seen.at(3).y, -64.0);
        QCOMPARE(banner->frameY(), -64.0);
        QCOMPARE(LKTopNotiView::shareTopNoti(), banner);  // one banner for the run
    }

    // ---- taps ----------------------------------------------------------------------------
    void tapTargets_data()
    {
        QTest::addColumn<QJsonValue>("action");
        QTest::addColumn<QString>("identifier");  // empty: nothing opens
        QTest::addColumn<QVariantMap>("properties");
        const auto p = [](const char *key) { return QVariantMap{{key, "77"}}; };
        QTest::newRow("0") << QJsonValue(0) << "" << QVariantMap();
        QTest::newRow("1") << QJsonValue(1) << "LKWendaDetailTableViewController" << p("askid");
        QTest::newRow("2") << QJsonValue(2) << "LKAskDiscussListTableViewController"
                           << QVariantMap{{"replyid", "77"}, {"showtext", true}};
        QTest::newRow("3") << QJsonValue(3) << "LKTushuoDetailTableViewController" << p("picid");
        QTest::newRow("4") << QJsonValue(4) << "LKNewsDetailTableViewController" << p("newsid");
        QTest::newRow("5") << QJsonValue("5") << "LKFriendDiscussTableViewController" << p("friendid");
        QTest::newRow("6") << QJsonValue(6) << "LKWendaDetailTableViewController" << p("askid");
        QTest::newRow("7") << QJsonValue(7) << "LKTushuoDetailTableViewController" << p("picid");
        QTest::newRow("8") << QJsonValue(8) << "LKFourthTableViewController" << p("userid");
        QTest::newRow("9") << QJsonValue(9) << "LKFourthTableViewController" << p("userid");
        QTest::newRow("10") << QJsonValue(10) << "" << QVariantMap();
    }
    void tapTargets()
    {
        QFETCH(QJsonValue, action);
        QFETCH(QString, identifier);
        QFETCH(QVariantMap, properties);
        auto *front = new ViewController;
        NavigationController nav(front);
        env->screens->visible = front;
        LKTopNotiView banner;
        banner.setMessage(pushEvent(action));
        LogCapture log;
        banner.selectedTheNoti();
        QVERIFY(log.contains("clickedTheNoti"));
        QCOMPARE(banner.frameY(), -64.0);  // a tap does not move the banner
        if (identifier.isEmpty()) {
            QCOMPARE(nav.depth(), 1);
            return;
        }
        QCOMPARE(nav.depth(), 2);
        auto *opened = qobject_cast<BannerTarget *>(nav.topViewController());
        QVERIFY(opened);
        QCOMPARE(opened->objectName(), identifier);
        QVERIFY(opened->hidesBottomBarWhenPushed());
        for (auto it = properties.cbegin(); it != properties.cend(); ++it)
            QCOMPARE(opened->property(it.key().toLatin1()), it.value());
    }

    // The screen the user sees without a navigation stack (a presented screen), or none: nothing opens,
    // no target screen is even made.
    void tapWithoutNavigationStackOpensNothing_data()
    {
        QTest::addColumn<bool>("screenShown");
        QTest::newRow("a screen without a navigation stack") << true;
        QTest::newRow("no screen") << false;
    }
    void tapWithoutNavigationStackOpensNothing()
    {
        QFETCH(bool, screenShown);
        ViewController presented;
        LKTopNotiView banner;
        banner.setMessage(pushEvent(1));
        env->screens->visible = screenShown ? &presented : nullptr;
        banner.selectedTheNoti();
        QCOMPARE(BannerTarget::made, 0);
        QVERIFY(!presented.presentedViewController());
    }

    // A target screen that cannot take its key property (a stand-in of a screen not built yet) is not made.
    void aTargetWithoutItsKeyOpensNothing()
    {
        auto *front = new ViewController;
        NavigationController nav(front);
        env->screens->visible = front;
        LKTopNotiView banner;
        QJsonObject e = pushEvent(1);
        e.insert("parent", "x");
        banner.setMessage(e);
        Storyboard::main().registerFactory("LKWendaDetailTableViewController", [] { return new ViewController; });
        banner.selectedTheNoti();
        QCOMPARE(nav.depth(), 1);
    }
};

QTEST_MAIN(TestTopNoti)
#include "tst_topnoti.moc"
