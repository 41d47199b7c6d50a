// The news tab against the sample answers over loopback HTTP and the virtual
// clock, in the real offscreen window (ScreenHarness): its paged list
// ("news_list", through the paged-list convention check), rows laid out by
// their pictures, the category names (also on a row shown before for another
// article), the photo browser a row's picture opens, and the detail a row opens.
#include "PagedListCheck.h"
#include "ScreenHarness.h"
#include "StandInScreen.h"

#include "AllScreens.h"
#include "JsonValue.h"
#include "LKNewsTableViewCell.h"
#include "LKNewsTableViewController.h"
#include "LKUtileClass.h"
#include "NavigationController.h"
#include "PhotoBrowser.h"
#include "TabBarController.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QtTest>

namespace {
const QString kList = QStringLiteral("LKNewsTableViewController");
const QString kPicture = QStringLiteral("http://127.0.0.1:9/news%1.jpg");

// The start-up answer's lookup lists, as a launch stores them.
void storeLookupLists()
{
    LKUtileClass::saveAppInitWithInitDic(ScreenHarness::samples().answerFor({{"action", "app_init"}}));
}

// An article with `pictures` pictures (pic1, pic2 ... as the server sends
// them: the sample pictures of h's server).
QJsonObject article(const ScreenHarness &h, int id, int pictures, const QJsonValue &parent = "1")
{
    QJsonObject a{{"id", QString::number(id)}, {"name", QStringLiteral("第%1条新闻").arg(id)}, {"time", "1733899500"},
                  {"parent", parent}, {"count", "3"}};
    for (int i = 1; i <= pictures; ++i)
        a.insert(QStringLiteral("pic%1").arg(i), h.server.url(QStringLiteral("/static/news%1.jpg").arg(i)).toString());
    return a;
}

FixtureServer::Reply page(const QJsonArray &list)
{
    return FixtureServer::json({{"state", 1}, {"result", ""}, {"list", list}});
}

// The visible texts of the items named name in the list.
QStringList labelTexts(QQuickItem *root, const QString &name)
{
    QStringList out;
    QList<QQuickItem *> todo{root};
    while (!todo.isEmpty()) {
        QQuickItem *item = todo.takeFirst();
        if (item->objectName() == name && item->isVisible())
            out << item->property("text").toString();
        todo << item->childItems();
    }
    return out;
}
}

class TestNewsList : public QObject
{
    Q_OBJECT

    // The news tab in front, its first page in.
    LKNewsTableViewController *openTab(ScreenHarness &h)
    {
        return h.openTab<LKNewsTableViewController>(3);
    }

private slots:
    void initTestCase()
    {
        registerAllScreens();
        ScreenHarness::standIn(QStringLiteral("LKNewsDetailTableViewController"));
        ScreenHarness::failOnQmlWarnings();
    }

    // The list follows the paged-list convention with "news_list".
    void pagedList_data() { PagedListCheck::addCases(); }
    void pagedList()
    {
        PagedListCheck::run({.identifier = kList,
                             .action = "news_list",
                             .rowRole = "newsid",
                             .header = {"下拉加载更多", "松开开始加载", "正在加载数据..."},
                             .footer = {"上拉可以加载", "松开开始加载", "正在加载数据中。。。"}});
    }

    // The news tab's root is the list, titled "资讯", and it asks for its first page.
    void theNewsTab()
    {
        ScreenHarness h;
        auto *screen = openTab(h);
        QVERIFY(screen);
        QCOMPARE(screen->title(), QStringLiteral("资讯"));
        QCOMPARE(screen->effectiveTabBarItem()->title(), QStringLiteral("资讯"));
        QCOMPARE(ScreenHarness::rowsOf(screen->list()->model(), "newsid").size(), 10);
        QCOMPARE(h.server.requestsFor("news_list").size(), 1);
    }

    // A row's layout, height and photo browser by the article's pictures.
    void rowsByPictures_data()
    {
        QTest::addColumn<int>("pictures");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("shown");     // pictures the row shows
        QTest::addColumn<int>("browsed");   // pictures the browser goes over
        QTest::newRow("none") << 0 << "noImagesNewsCell" << 160.0 << 0 << 0;
        QTest::newRow("one") << 1 << "LKNewsTableViewCell1" << 90.0 << 1 << 1;
        QTest::newRow("two: the first alone") << 2 << "LKNewsTableViewCell1" << 160.0 << 2 << 1;
        QTest::newRow("three") << 3 << "LKNewsTableViewCell2" << 160.0 << 3 << 3;
    }
    void rowsByPictures()
    {
        QFETCH(int, pictures);
        QFETCH(QString, cell);
        QFETCH(double, height);
        QFETCH(int, shown);
        QFETCH(int, browsed);
        ScreenHarness h;
        h.server.onAction("news_list", [&h, pictures](const FixtureServer::Request &) {
            return page({article(h, 501, pictures), article(h, 502, 0)});
        });
        auto *screen = openTab(h);
        QVERIFY(screen);
        LKListModel *model = screen->list()->model();
        QCOMPARE(ScreenHarness::role(model, 0, "reuseIdentifier").toString(), cell);
        QCOMPARE(ScreenHarness::role(model, 0, "rowHeight").toDouble(), height);
        QCOMPARE(ScreenHarness::role(model, 0, "pictures").toStringList().size(), shown);
        QCOMPARE(ScreenHarness::role(model, 0, "title").toString(), QStringLiteral("第501条新闻"));
        QCOMPARE(ScreenHarness::role(model, 0, "count").toString(), QStringLiteral("3"));

        // Every picture the row shows, tapped in the window.
        h.render();
        const int views = cell == LKNewsTableViewCell::kCell2 ? 3 : cell == LKNewsTableViewCell::kCell1 ? 1 : 0;
        for (int i = 0; i < 3; ++i) {
            const bool opens = i < browsed;
            if (i < views)
                QVERIFY(h.click(QStringLiteral("newsImageView%1").arg(i), screen->viewIfLoaded()));
            else
                screen->touchImageAtIndex(0, i);  // a picture the row does not show
            auto *browser = qobject_cast<PhotoBrowser *>(screen->presentedViewController());
            QCOMPARE(bool(browser), opens);
            if (!browser)
                continue;
            QCOMPARE(browser->count(), browsed);
            QCOMPARE(browser->currentIndex(), i);
            browser->tap();
            QTRY_VERIFY(!screen->presentedViewController());
        }
        QCOMPARE(h.navigation()->topViewController(), screen);  // no picture tap opened the detail
    }

    // The browser's pictures: the article's own addresses, in order, each standing in for itself.
    void browserPictures()
    {
        LKNews news;
        news.pictures = {kPicture.arg(1), kPicture.arg(2), kPicture.arg(3)};
        auto pictures = LKNewsTableViewCell::browserPictures(news);
        QCOMPARE(pictures.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(pictures.at(i).full, QUrl(kPicture.arg(i + 1)));
            QCOMPARE(pictures.at(i).placeholder, QUrl(kPicture.arg(i + 1)));
        }
        // More than three (never from the server client): the first three.
        news.pictures.append(kPicture.arg(4));
        QCOMPARE(LKNewsTableViewCell::reuseIdentifierForNews(news), LKNewsTableViewCell::kCell2);
        QCOMPARE(LKNewsTableViewCell::browserPictures(news).size(), 3);
        news.pictures = {kPicture.arg(1), kPicture.arg(2)};
        QCOMPARE(LKNewsTableViewCell::browserPictures(news).size(), 1);
        QCOMPARE(LKNewsTableViewCell::browserPictures(news).first().full, QUrl(kPicture.arg(1)));
    }

    // The category name: the first stored category whose id is the article's parent (as text).
    void categoryNames_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QJsonValue>("parent");
        QTest::addColumn<QString>("name");
        QTest::newRow("found") << true << QJsonValue("2") << "教育";
        QTest::newRow("found, id as a number") << true << QJsonValue(3) << "活动";
        QTest::newRow("not among them") << true << QJsonValue("9") << "";
        QTest::newRow("no parent") << true << QJsonValue() << "";
        QTest::newRow("nothing stored yet") << false << QJsonValue("2") << "";
    }
    void categoryNames()
    {
        QFETCH(bool, stored);
        QFETCH(QJsonValue, parent);
        QFETCH(QString, name);
        ScreenHarness h;
        if (stored)
            storeLookupLists();
        else
            ScreenHarness::forgetLookupLists();
        h.server.onAction("news_list", [&h, parent](const FixtureServer::Request &) {
            return page({article(h, 501, 0, parent), article(h, 502, 1, parent), article(h, 503, 3, parent)});
        });
        auto *screen = openTab(h);
        QVERIFY(screen);
        QCOMPARE(ScreenHarness::rowsOf(screen->list()->model(), "parentName"), QStringList(3, name));
    }

    // A row shown for an article of a known category and then for one whose
    // category is not found shows no category name: nothing is left of the first.
    void aRowShownBeforeKeepsNoCategory()
    {
        ScreenHarness h;
        storeLookupLists();
        bool known = true;
        h.server.onAction("news_list", [&h, &known](const FixtureServer::Request &) {
            const QJsonValue parent = known ? QJsonValue("1") : QJsonValue("9");
            return page({article(h, 501, 0, parent), article(h, 502, 1, parent), article(h, 503, 3, parent)});
        });
        auto *screen = openTab(h);
        QVERIFY(screen);
        h.render();
        QQuickItem *view = screen->viewIfLoaded();
        QCOMPARE(labelTexts(view, "noImagesParentLabel"), QStringList{"校园"});
        QCOMPARE(labelTexts(view, "parentLabel"), QStringList{"校园"});
        QCOMPARE(labelTexts(view, "parentLabel2"), QStringList{"校园"});
        known = false;
        screen->list()->headerRereshing();
        QVERIFY(ScreenHarness::settled(screen->list()));
        h.render();
        QCOMPARE(ScreenHarness::rowsOf(screen->list()->model(), "parentName"), QStringList(3, QString()));
        QCOMPARE(labelTexts(view, "noImagesParentLabel"), QStringList{QString()});
        // The picture rows' rounded labels are not shown at all without a name.
        QCOMPARE(labelTexts(view, "parentLabel"), QStringList());
        QCOMPARE(labelTexts(view, "parentLabel2"), QStringList());
    }

    // A row opens its article's detail ("shownewsDetail") with its `newsid`.
    void rowsOpenTheDetail()
    {
        ScreenHarness h;
        auto *screen = openTab(h);
        QVERIFY(screen);
        const QString third = ScreenHarness::rowsOf(screen->list()->model(), "newsid").at(2);
        screen->didSelectRowAtIndexPath(2);
        QVERIFY(h.topStandIn());
        QCOMPARE(h.topStandIn()->identifier(), QStringLiteral("LKNewsDetailTableViewController"));
        QCOMPARE(h.topStandIn()->newsid.toString(), third);
        h.pop();
        QTRY_COMPARE(h.navigation()->topViewController(), screen);
        // Out of range: nothing.
        screen->didSelectRowAtIndexPath(99);
        QCOMPARE(h.navigation()->topViewController(), screen);
        // A tap on a row in the window.
        h.render();
        QVERIFY(h.click(QStringLiteral("titleLabel2"), screen->viewIfLoaded()));
        QTRY_VERIFY(h.topStandIn());
        QCOMPARE(h.topStandIn()->newsid.toString(), QStringLiteral("301"));
    }
};

QTEST_MAIN(TestNewsList)
#include "tst_newslist.moc"
