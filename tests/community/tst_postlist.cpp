// One category's picture posts in the real offscreen window (ScreenHarness)
// against the sample answers: its pages (0, 10, the empty 20), what it asks,
// failed pages, its rows and their heights, and where rows, the reply
// button ("replyPicNoti"), avatars and the compose button lead.
#include "ScreenHarness.h"

#include "AllScreens.h"
#include "JsonValue.h"
#include "LKJiaoliuTableViewCell2.h"
#include "LKTuShuoTableViewController.h"
#include "LKUtileClass.h"
#include "NavigationController.h"
#include "NotificationCenter.h"
#include "PhotoBrowser.h"
#include "ShellScreens.h"
#include "Storyboard.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {
const QString kList = QStringLiteral("LKTuShuoTableViewController");

// Screens the list opens, standing in with their key properties.
class KeyedScreen : public LKTabPlaceholderViewController
{
    Q_OBJECT
    Q_PROPERTY(QString picid MEMBER picid)
    Q_PROPERTY(QString userid MEMBER userid)
    Q_PROPERTY(uint parentid MEMBER parentid)
public:
    explicit KeyedScreen(const QString &name) : LKTabPlaceholderViewController(name), name(name) {}
    QString name, picid, userid;
    uint parentid = 0;
};

QStringList sampleIds(int start)
{
    QStringList out;
    const QJsonArray list =
        ScreenHarness::samples().answerFor({{"action", "pic_list"}, {"start", start}}).value("list").toArray();
    for (const QJsonValue &v : list)
        out << JsonValue::textForm(v.toObject().value("id"));
    return out;
}

QStringList rowIds(LKPagedList *list)
{
    QStringList out;
    for (int i = 0; i < list->model()->count(); ++i)
        out << ScreenHarness::role(list->model(), i, "picid").toString();
    return out;
}

bool settled(LKPagedList *list)
{
    return QTest::qWaitFor([list] { return !list->isHeaderRefreshing() && !list->isFooterRefreshing(); });
}

// The first visible item named name under item, through the item tree.
QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}

KeyedScreen *top(ScreenHarness &h)
{
    return qobject_cast<KeyedScreen *>(h.navigation()->topViewController());
}
}

class TestPostList : public QObject
{
    Q_OBJECT

    LKTuShuoTableViewController *open(ScreenHarness &h, uint parentid = 2)
    {
        auto *screen = h.push<LKTuShuoTableViewController>(kList, {{"parentid", parentid}, {"title", "学习"}}, true);
        if (!screen || !h.waitForView(screen) || !settled(screen->list()))
            return nullptr;
        return screen;
    }

private slots:
    void initTestCase()
    {
        registerAllScreens();
        for (const QString name : {"LKTushuoDetailTableViewController", "LKFourthTableViewController", "LKPicPostViewController"})
            Storyboard::main().registerFactory(name, [name] { return new KeyedScreen(name); });
        ScreenHarness::failOnQmlWarnings();
    }

    void pages_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("signed out") << false;
        QTest::newRow("signed in: with the author") << true;
    }
    void pages()
    {
        QFETCH(bool, signedIn);
        ScreenHarness h;
        if (signedIn)
            LKUtileClass::saveUserInformationWithUserDic({{"id", 7}, {"username", "小明"}, {"password", "x"}});
        auto *screen = open(h, 3);
        QVERIFY(screen);
        LKPagedList *list = screen->list();
        QCOMPARE(screen->title(), QStringLiteral("学习"));
        QCOMPARE(list->headerRefreshingText(), QStringLiteral("正在加载数据..."));
        QCOMPARE(rowIds(list), sampleIds(0));
        QCOMPARE(screen->pics().size(), 10);

        list->footerRereshing();
        QVERIFY(settled(list));
        QCOMPARE(rowIds(list), sampleIds(0) + sampleIds(10));
        QCOMPARE(screen->start(), 10);

        // The third page is empty: "no more" for a second, `start` stays at 20.
        list->footerRereshing();
        QTRY_COMPARE(list->footerRefreshingText(), QStringLiteral("抱歉！已经没有更多了..."));
        h.env->clock->advance(1000);
        QVERIFY(!list->isFooterRefreshing());
        QCOMPARE(screen->start(), 20);
        QCOMPARE(list->model()->count(), 20);

        const auto requests = h.server.requestsFor("pic_list");
        QCOMPARE(requests.size(), 3);
        QStringList starts;
        for (const FixtureServer::Request &r : requests) {
            starts << JsonValue::textForm(r.json.value("start"));
            QCOMPARE(r.json.value("length").toInt(), 10);
            QCOMPARE(r.json.value("parent").toInt(), 3);
            QCOMPARE(r.json.contains("author"), signedIn);
        }
        QCOMPARE(starts, (QStringList{"0", "10", "20"}));

        // Rows are as high as the post cell says: none for a post without pictures.
        for (int row = 0; row < list->model()->count(); ++row) {
            const auto pic = screen->pics().at(row);
            QCOMPARE(ScreenHarness::role(list->model(), row, "rowHeight").toDouble(),
                     LKJiaoliuTableViewCell2::heightForRowWithPic(*pic));
            QCOMPARE(ScreenHarness::role(list->model(), row, "rowHeight").toDouble() == 0,
                     LKJiaoliuTableViewCell2::imagesOf(*pic).isEmpty());
        }
    }

    // A failed or refused page ends its indicator and takes back the 10 a load-more added.
    void failedPages_data()
    {
        QTest::addColumn<bool>("footer");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("state");
        QTest::newRow("pull-down, 500") << false << 500 << 1;
        QTest::newRow("pull-down, refused") << false << 200 << 0;
        QTest::newRow("load-more, 500") << true << 500 << 1;
        QTest::newRow("load-more, refused") << true << 200 << 0;
    }
    void failedPages()
    {
        QFETCH(bool, footer);
        QFETCH(int, status);
        QFETCH(int, state);
        ScreenHarness h;
        auto *screen = open(h);
        QVERIFY(screen);
        LKPagedList *list = screen->list();
        h.server.onAction("pic_list", FixtureServer::json({{"state", state}, {"result", "出错了"}, {"list", QJsonArray()}}, status));
        if (footer)
            list->footerRereshing();
        else
            list->headerRereshing();
        QVERIFY(settled(list));
        QCOMPARE(screen->start(), 0);
        QCOMPARE(rowIds(list), sampleIds(0));
        QVERIFY(h.alertMessages().isEmpty());
        // The next load-more asks 10 again.
        h.server.onAction("pic_list", [&h](const FixtureServer::Request &r) { return h.defaultReply(r); });
        list->footerRereshing();
        QVERIFY(settled(list));
        QCOMPARE(JsonValue::textForm(h.server.requestsFor("pic_list").last().json.value("start")), QStringLiteral("10"));
        QCOMPARE(list->model()->count(), 20);
    }

    void rowsAndReplyButtonsOpenTheDetail()
    {
        ScreenHarness h;
        auto *screen = open(h);
        QVERIFY(screen);
        screen->didSelectRowAtIndex(2);
        KeyedScreen *detail = top(h);
        QVERIFY(detail);
        QCOMPARE(detail->name, QStringLiteral("LKTushuoDetailTableViewController"));
        QCOMPARE(detail->picid, sampleIds(0).at(2));
        QVERIFY(detail->hidesBottomBarWhenPushed());
        h.pop();
        QTRY_COMPARE(h.navigation()->topViewController(), screen);

        // The reply button of a row, while the list is in front.
        NotificationCenter::defaultCenter().post(LKJiaoliuTableViewCell2::kReplyPicNoti,
                                                 QVariant::fromValue(screen->pics().at(4)));
        QVERIFY(top(h));
        QCOMPARE(top(h)->picid, sampleIds(0).at(4));
        // Not in front: another screen reacts, not this one.
        const int depth = h.navigation()->viewControllers().size();
        NotificationCenter::defaultCenter().post(LKJiaoliuTableViewCell2::kReplyPicNoti,
                                                 QVariant::fromValue(screen->pics().at(5)));
        QCOMPARE(h.navigation()->viewControllers().size(), depth);
        // Out of range: nothing.
        h.pop();
        QTRY_COMPARE(h.navigation()->topViewController(), screen);
        screen->didSelectRowAtIndex(99);
        QCOMPARE(h.navigation()->topViewController(), screen);
    }

    void theRowsReplyButtonInTheWindow()
    {
        ScreenHarness h;
        auto *screen = open(h);
        QVERIFY(screen);
        h.render();
        auto *button = findItem(screen->viewIfLoaded(), QStringLiteral("replyButton"));
        QVERIFY(button);
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(h.quickWindow(), Qt::LeftButton, {}, centre.toPoint());
        QTRY_VERIFY(top(h));
        QCOMPARE(top(h)->name, QStringLiteral("LKTushuoDetailTableViewController"));
    }

    // A grid item opens the photo browser over that post's pictures, at the item tapped.
    void gridItemsOpenThePhotoBrowser()
    {
        ScreenHarness h;
        auto *screen = open(h);
        QVERIFY(screen);
        h.render();
        // The first row with three pictures; its third item.
        int row = 0;
        while (LKJiaoliuTableViewCell2::imagesOf(*screen->pics().at(row)).size() != 3)
            ++row;
        LKJiaoliuTableViewCell2 cell;
        cell.setDelegateObject(screen);
        cell.setPic(screen->pics().at(row));
        cell.collectionViewDidSelectItemAtIndex(2);
        auto *browser = qobject_cast<PhotoBrowser *>(screen->presentedViewController());
        QVERIFY(browser);
        QCOMPARE(browser->count(), 3);
        QCOMPARE(browser->currentIndex(), 2);
        const QJsonArray images = LKJiaoliuTableViewCell2::imagesOf(*screen->pics().at(row));
        const auto pictures = LKJiaoliuTableViewCell2::browserPictures(*screen->pics().at(row));
        QCOMPARE(pictures.at(2).full.toString(), images.at(2).toObject().value("max").toString());
        QCOMPARE(pictures.at(2).placeholder.toString(), images.at(2).toObject().value("min").toString());
        browser->tap();
        QTRY_VERIFY(!screen->presentedViewController());
        // An index past the pictures opens nothing.
        cell.collectionViewDidSelectItemAtIndex(3);
        QVERIFY(!screen->presentedViewController());
    }

    void avatarsOpenTheUsersPage()
    {
        ScreenHarness h;
        auto *screen = open(h);
        QVERIFY(screen);
        screen->touchedUserheaderImageWithUserid(QStringLiteral("1003"));
        QVERIFY(top(h));
        QCOMPARE(top(h)->name, QStringLiteral("LKFourthTableViewController"));
        QCOMPARE(top(h)->userid, QStringLiteral("1003"));
        QVERIFY(top(h)->hidesBottomBarWhenPushed());
    }

    void composeButtonSignedOutOpensTheLogin()
    {
        ScreenHarness h;
        auto *screen = open(h, 3);
        QVERIFY(screen);
        QCOMPARE(screen->navigationItem()->rightBarButtonItems().size(), 1);
        BarButtonItem *compose = screen->navigationItem()->rightBarButtonItems().first();
        QCOMPARE(compose->imageName(), QStringLiteral("icon_post_add"));
        compose->trigger();
        QCOMPARE(h.navigation()->topViewController(), screen);
        QTRY_VERIFY(screen->presentedViewController());  // the login screen
    }

    void composeButtonOpensTheComposerForTheCategory()
    {
        ScreenHarness h;
        LKUtileClass::saveUserInformationWithUserDic({{"id", 7}, {"username", "小明"}, {"password", "x"}});
        auto *screen = open(h, 3);
        QVERIFY(screen);
        screen->rightBarButtonItemClicked();
        KeyedScreen *composer = top(h);
        QVERIFY(composer);
        QCOMPARE(composer->name, QStringLiteral("LKPicPostViewController"));
        QCOMPARE(composer->parentid, 3u);
    }
};

QTEST_MAIN(TestPostList)
#include "tst_postlist.moc"
