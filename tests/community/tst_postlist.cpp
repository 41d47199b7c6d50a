// One category's picture posts in the real offscreen window (ScreenHarness)
// against the sample answers: its paged list ("pic_list" with the category,
// through the paged-list convention check), the signed-in pupil's requests,
// its rows and their heights, and where rows, the reply button
// ("replyPicNoti"), avatars and the compose button lead.
#include "PagedListCheck.h"
#include "ScreenHarness.h"
#include "SignedIn.h"
#include "StandInScreen.h"

#include "AllScreens.h"
#include "JsonValue.h"
#include "LKJiaoliuTableViewCell2.h"
#include "LKTuShuoTableViewController.h"
#include "LKUtileClass.h"
#include "NavigationController.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "PhotoBrowser.h"
#include "Storyboard.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {
// The screen's storyboard identifier, used both to open the list here and as the identifier handed
// to the paged-list convention check.
const QString kList = QStringLiteral("LKTuShuoTableViewController");

QStringList sampleIds(int start)
{
    QStringList out;
    const QJsonArray list =
        ScreenHarness::samples().answerFor({{"action", "pic_list"}, {"start", start}}).value("list").toArray();
    for (const QJsonValue &v : list)
        out << JsonValue::textForm(v.toObject().value("id"));
    return out;
}

// Shorthand for the harness's wait until the list has no header or footer refresh under way.
bool settled(LKPagedList *list)
{
    return ScreenHarness::settled(list);
}
}

// Each test builds its own ScreenHarness and opens the list through open(), so no window, server
// or navigation stack is shared between cases; sign-in state is set per test before the screen
// opens.
class TestPostList : public QObject
{
    Q_OBJECT

    LKTuShuoTableViewController *open(ScreenHarness &h, uint parentid = 2)
    {
        // Defaults to category 2 with the title "学习"; tests that check the category in requests or
        // in the composer pass 3 so it differs from the default.
        return h.openScreen<LKTuShuoTableViewController>(kList, {{"parentid", parentid}, {"title", "学习"}}, true);
    }

private slots:
    void initTestCase()
    {
        registerAllScreens();
        for (const char *name : {"LKTushuoDetailTableViewController", "LKFourthTableViewController", "LKPicPostViewController"})
            ScreenHarness::standIn(QString::fromLatin1(name));
        // Any QML warning while rendering the list's cells fails the test.
        ScreenHarness::failOnQmlWarnings();
    }

    // The list follows the paged-list convention with "pic_list", asking for its category.
    void pagedList_data() { PagedListCheck::addCases(); }
    void pagedList()
    {
        // parentid 3 must reach every request as the "parent" member; header and footer are the
        // texts the pull-down and pull-up labels must show in their three states.
        PagedListCheck::run({.identifier = kList,
                             .properties = {{"parentid", 3}, {"title", "学习"}},
                             .action = "pic_list",
                             .members = {{"parent", 3}},
                             .rowRole = "picid",
                             .header = {"下拉加载更多", "松开开始加载", "正在加载数据..."},
                             .footer = {"上拉可以加载", "松开开始加载", "正在加载数据中。。。"}});
    }

    // Its own: the title its opener set, the signed-in pupil's id in every
    // request, and rows as high as the post cell says (none for a post
    // without pictures).
    void rows_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("signed out") << false;
        QTest::newRow("signed in: with the author") << true;
    }
    void rows()
    {
        QFETCH(bool, signedIn);
        // Signed in as pupil 7 only in the second case; the first runs with nobody signed in.
        ScreenHarness h;
        if (signedIn)
            signIn(7);
        auto *screen = open(h, 3);
        QVERIFY(screen);
        LKPagedList *list = screen->list();
        QCOMPARE(screen->title(), QStringLiteral("学习"));
        // One pull-up after the first page: the next page is asked at start 10, and with the first
        // page the screen then holds 20 posts.
        list->footerRereshing();
        QVERIFY(settled(list));
        QCOMPARE(screen->start(), 10);
        QCOMPARE(screen->pics().size(), 20);
        // The "author" member is present in every request exactly when a pupil is signed in, for
        // both pages.
        for (const FixtureServer::Request &r : h.server.requestsFor("pic_list"))
            QCOMPARE(r.json.contains("author"), signedIn);
        for (int row = 0; row < list->model()->count(); ++row) {
            const auto pic = screen->pics().at(row);
            QCOMPARE(ScreenHarness::role(list->model(), row, "rowHeight").toDouble(),
                     LKJiaoliuTableViewCell2::heightForRowWithPic(*pic));
            // A row's height is zero exactly when its post has no pictures, so picture-less posts
            // take no space in the list.
            QCOMPARE(ScreenHarness::role(list->model(), row, "rowHeight").toDouble() == 0,
                     LKJiaoliuTableViewCell2::imagesOf(*pic).isEmpty());
        }
    }

    void rowsAndReplyButtonsOpenTheDetail()
    {
        ScreenHarness h;
        auto *screen = open(h);
        QVERIFY(screen);
        screen->didSelectRowAtIndex(2);
        StandInScreen *detail = h.topStandIn();
        QVERIFY(detail);
        QCOMPARE(detail->identifier(), QStringLiteral("LKTushuoDetailTableViewController"));
        QCOMPARE(detail->picid.toString(), sampleIds(0).at(2));
        QVERIFY(detail->hidesBottomBarWhenPushed());
        h.pop();
        QTRY_COMPARE(h.navigation()->topViewController(), screen);

        // The reply button of a row, while the list is in front.
        NotificationCenter::defaultCenter().post(Notifications::replyPicNoti,
                                                 QVariant::fromValue(screen->pics().at(4)));
        QVERIFY(h.topStandIn());
        QCOMPARE(h.topStandIn()->picid.toString(), sampleIds(0).at(4));
        // Not in front: another screen reacts, not this one.
        const int depth = h.navigation()->viewControllers().size();
        NotificationCenter::defaultCenter().post(Notifications::replyPicNoti,
                                                 QVariant::fromValue(screen->pics().at(5)));
        QCOMPARE(h.navigation()->viewControllers().size(), depth);
        // Out of range: nothing.
        h.pop();
        QTRY_COMPARE(h.navigation()->topViewController(), screen);
        // Row 99 lies past the loaded posts, so no detail is pushed and the list stays on top.
        screen->didSelectRowAtIndex(99);
        QCOMPARE(h.navigation()->topViewController(), screen);
    }

    void theRowsReplyButtonInTheWindow()
    {
        ScreenHarness h;
        auto *screen = open(h);
        QVERIFY(screen);
        h.render();
        // Clicks the first "replyButton" item inside the rendered list view, going through the
        // cell's real delegate path instead of the notification.
        QVERIFY(h.click(QStringLiteral("replyButton"), screen->viewIfLoaded()));
        QTRY_VERIFY(h.topStandIn());
        QCOMPARE(h.topStandIn()->identifier(), QStringLiteral("LKTushuoDetailTableViewController"));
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
        // Walks the loaded posts until one has exactly three pictures, so the third item (index 2)
        // exists.
        while (LKJiaoliuTableViewCell2::imagesOf(*screen->pics().at(row)).size() != 3)
            ++row;
        // A cell built outside the list whose delegate is the screen, so its grid selection
        // presents the browser over the list screen itself.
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
        // Each browser picture takes its full image from the post's "max" and its placeholder from
        // "min".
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
        QVERIFY(h.topStandIn());
        QCOMPARE(h.topStandIn()->identifier(), QStringLiteral("LKFourthTableViewController"));
        QCOMPARE(h.topStandIn()->userid.toString(), QStringLiteral("1003"));
        QVERIFY(h.topStandIn()->hidesBottomBarWhenPushed());
    }

    void composeButtonSignedOutOpensTheLogin()
    {
        ScreenHarness h;
        auto *screen = open(h, 3);
        QVERIFY(screen);
        QCOMPARE(screen->navigationItem()->rightBarButtonItems().size(), 1);
        BarButtonItem *compose = screen->navigationItem()->rightBarButtonItems().first();
        QCOMPARE(compose->imageName(), QStringLiteral("icon_post_add"));
        // Signed out, the compose button pushes nothing; the login screen is presented modally
        // over the list instead.
        compose->trigger();
        QCOMPARE(h.navigation()->topViewController(), screen);
        QTRY_VERIFY(screen->presentedViewController());  // the login screen
    }

    void composeButtonOpensTheComposerForTheCategory()
    {
        ScreenHarness h;
        signIn(7);
        auto *screen = open(h, 3);
        QVERIFY(screen);
        // Signed in as pupil 7, the compose action pushes the composer with the list's category,
        // 3.
        screen->rightBarButtonItemClicked();
        StandInScreen *composer = h.topStandIn();
        QVERIFY(composer);
        QCOMPARE(composer->identifier(), QStringLiteral("LKPicPostViewController"));
        QCOMPARE(composer->parentid.toUInt(), 3u);
    }
};

QTEST_MAIN(TestPostList)
#include "tst_postlist.moc"
