// The Courses tab and the home tab in the real offscreen window against the
// fixture server and the virtual clock: the start-up requests and the push
// alias, the sections and the "more" toggle, the category labels once the
// lookup lists arrive, where each tap leads, banner routing by `parent`, and
// the banner carousel's order, wrap and taps on the platform clock.
#include "LearningTestSupport.h"
#include "Settings.h"

#include "GLTImageCollectionView.h"
#include "JsonValue.h"
#include "LKBookpartTableViewController.h"
#include "LKDianduTableViewController.h"
#include "LKFirstViewController.h"
#include "LKSecondViewController.h"
#include "LKVideoPartTableViewController.h"
#include "LKZuoWenTableViewController.h"
#include "LKwktTableViewController.h"
#include "LocalKits.h"
#include "Platform.h"
#include "TabBarController.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <algorithm>

using namespace LearningTest;

namespace {
const QString kCourses = QStringLiteral("LKSecondViewController");

// The sample content answer with its pictures on the harness's server.
QJsonObject learnAnswer(const ScreenHarness &h, int classes, const QJsonArray &banners)
{
    // The sample answer is turned into bytes so that the sample server's address can be swapped by
    // a plain text replace for this harness's server, which then serves the pictures the answer
    // names.
    const QByteArray sample = QJsonDocument(ScreenHarness::samples().answerFor({{"action", "app_init_learn"}})).toJson();
    QJsonObject answer = QJsonDocument::fromJson(QByteArray(sample).replace(
        "http://127.0.0.1:8321", h.server.url("").toString().toUtf8())).object();
    // The classes replace the sample's `book_class`: ids "1" to "n", names 类1 to 类n, and no image.
    QJsonArray list;
    for (int i = 1; i <= classes; ++i)
        list.append(QJsonObject{{"id", QString::number(i)}, {"name", "类" + QString::number(i)}, {"image", ""}});
    answer.insert("book_class", list);
    // `push_list` becomes the given banners, so an empty array makes a tab without a carousel.
    answer.insert("push_list", banners);
    return answer;
}

// n banners with the sample pictures the harness serves.
QJsonArray banners(const ScreenHarness &h, int n)
{
    QJsonArray out;
    // The pictures cycle through the five sample banners: banner 6 uses (5 % 5) + 1 = 1. The url
    // is 100 + i, and every banner gets parent "1", which bannerRouting shows is routed to a news
    // article.
    for (int i = 1; i <= n; ++i)
        out.append(QJsonObject{{"image", h.server.url("/static/banner" + QString::number((i - 1) % 5 + 1) + ".jpg").toString()},
                               {"url", QString::number(100 + i)}, {"parent", "1"}});
    return out;
}

// The scroll requests of a carousel: a slot, "~" when animated.
QStringList requests(QSignalSpy &spy)
{
    QStringList out;
    // Each scrollRequested emission carries (slot, animated), so (2, true) becomes "2~" and (1,
    // false) becomes "1".
    for (const QList<QVariant> &args : spy)
        out << QString::number(args.at(0).toInt()) + (args.at(1).toBool() ? "~" : "");
    return out;
}
}

class TestCourses : public QObject
{
    Q_OBJECT

    // The Courses tab's item that a tap aims at: a section's "更多 >" (by the
    // section's title) or a cell of a grid (by its index).
    static QQuickItem *coursesItem(ScreenHarness &h, const QString &tap, int index, const QString &section = {})
    {
        // Rendering first brings the delegates and their geometry up to date before the tree is
        // searched.
        h.render();
        QQuickItem *content = findItem(h.quickWindow()->contentItem(), QStringLiteral("coursesContent"));
        if (!content)
            return nullptr;
        QQuickItem *found = nullptr;
        // Only "class" and "zuowen" pick a grid, so for "more" and "album" the grid branch below
        // can never match.
        const QString grid = tap == "class" ? QStringLiteral("classGrid") : tap == "zuowen" ? QStringLiteral("zuowenGrid") : QString();
        const std::function<void(QQuickItem *)> search = [&](QQuickItem *item) {
            for (QQuickItem *child : item->childItems()) {
                // A return here leaves only the current level; each outer level stops at its next
                // child because `found` is already set.
                if (found)
                    return;
                // A "more" tap matches only a visible moreButton whose parent's `title` equals the
                // section, so hidden buttons are passed over.
                if (tap == "more" && child->objectName() == QLatin1String("moreButton") && child->isVisible()
                    && child->parentItem()->property("title").toString() == section)
                    found = child;
                else if (tap == "album" && child->objectName() == QStringLiteral("albumRow%1").arg(index))
                    found = child;
                else if (!grid.isEmpty() && item->objectName() == grid && child->property("index").toInt() == index
                         && child->property("index").isValid())
                    found = child;
                else
                    search(child);
            }
        };
        search(content);
        return found;
    }
    // A tap in the window on that item, the content scrolled so that the item is in sight.
    static bool tapInCourses(ScreenHarness &h, QQuickItem *item)
    {
        QQuickItem *content = findItem(h.quickWindow()->contentItem(), QStringLiteral("coursesContent"));
        // The content item is used as a flickable only through its `contentItem`, `contentHeight`
        // and `contentY` properties.
        auto *flickable = content ? qobject_cast<QQuickItem *>(content) : nullptr;
        if (!item || !flickable)
            return false;
        // The item's top-left in the flickable's content coordinates, which is the scroll offset
        // at which the item would sit at the top.
        const QPointF inContent = item->mapToItem(flickable->property("contentItem").value<QQuickItem *>(), QPointF(0, 0));
        // The largest scroll offset. With contentHeight 1500 and height 600 it is 900; when the
        // content is shorter than the view it is 0.
        const double most = std::max(0.0, flickable->property("contentHeight").toDouble() - flickable->height());
        // The item is scrolled to a third of the way down the view. An item at y 800 in a view 600
        // high gives 800 − 200 = 600, which falls inside [0, 900].
        flickable->setProperty("contentY", std::clamp(inContent.y() - flickable->height() / 3, 0.0, most));
        h.render();
        // The centre is mapped after the second render, because the scroll has moved the item.
        const QPointF middle = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        // A centre that is still outside the visible flickable would send the click somewhere
        // else, so false is returned and the caller's QVERIFY fails.
        if (!flickable->contains(flickable->mapFromScene(middle)))
            return false;
        QTest::mouseClick(h.quickWindow(), Qt::LeftButton, {}, middle.toPoint());
        return true;
    }

    // The Courses tab pushed onto the tab in front (its own tab shows a
    // stand-in in these tests, so each case makes the tab's requests once, under its control).
    LKSecondViewController *openCourses(ScreenHarness &h)
    {
        auto *screen = new LKSecondViewController;
        screen->awakeFromNib();
        h.navigation()->pushViewController(screen, false);
        // Null means the view never appeared; every caller checks it with QVERIFY.
        if (!h.waitForView(screen))
            return nullptr;
        return screen;
    }

private slots:
    void initTestCase()
    {
        registerAllScreens();
        for (const char *identifier :
             {"LKNewsDetailTableViewController", "LKTushuoDetailTableViewController", "LKWendaDetailTableViewController"})
            ScreenHarness::standIn(identifier);
        ScreenHarness::standIn(kCourses, QStringLiteral("课程"));
        ScreenHarness::failOnQmlWarnings();
    }
    void cleanupTestCase()
    {
        // The real Courses factory is restored once all cases have run.
        Storyboard::main().registerFactory(kCourses, [] { return new LKSecondViewController; });
    }
    // Each case starts with the shared lookup lists forgotten; loadingMakesTheStartUpRequests
    // checks that picDic is unset at its start.
    void init() { forgetSharedMenus(); }

    void loadingMakesTheStartUpRequests_data()
    {
        QTest::addColumn<bool>("kitStarted");
        QTest::addColumn<QString>("aliasLine");
        // A started push kit logs a plain response line; a kit that was never started logs the
        // error text instead.
        QTest::newRow("push kit started") << true << "response====";
        QTest::newRow("push kit not started") << false << "error====push kit not started";
    }
    void loadingMakesTheStartUpRequests()
    {
        QFETCH(bool, kitStarted);
        QFETCH(QString, aliasLine);
        auto kit = std::make_shared<LocalPushKit>();
        if (kitStarted)
            kit->start("key", {});
        Platform::setPushKit(kit);
        // The alias the screen is expected to register with the push kit.
        ScreenHarness h({{"pushAlias", "pupil-7"}});
        LogCapture log;
        QVERIFY(!LKUtileClass::picDic());
        auto *screen = openCourses(h);
        QVERIFY(screen);
        QCOMPARE(screen->title(), QStringLiteral("课程"));
        // Each start-up action must reach the server exactly once; QTRY waits for the requests to
        // arrive.
        for (const char *action : {"app_init_learn", "app_init", "article_search_init"})
            QTRY_COMPARE(h.server.requestsFor(action).size(), 1);
        QTRY_VERIFY(log.contains(aliasLine));
        if (kitStarted)
            QVERIFY(log.contains("\"alias\":\"pupil-7\"") && log.contains("\"type\":\"kwendalor\""));
        // The lookup lists are stored: the post composer's chips and the question picker have them.
        QTRY_VERIFY(LKUtileClass::picDic().has_value());
        QVERIFY(LKUtileClass::gradeDic().has_value());
        QTRY_VERIFY(LKUtileClass::articleTopics().has_value());
    }

    void sectionsAndTheMoreToggle_data()
    {
        QTest::addColumn<int>("classes");
        QTest::addColumn<int>("bannerCount");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("shownWithMore");
        // Seven classes show six until "more" is tapped. Six or fewer show every class, so the
        // toggle leaves the count alone. Two or more banners open the carousel timer; a single
        // banner leaves it shut.
        QTest::newRow("seven classes, five banners") << 7 << 5 << 6 << 7;
        QTest::newRow("six classes, one banner") << 6 << 1 << 6 << 6;
        QTest::newRow("three classes, no banner") << 3 << 0 << 3 << 3;
    }
    void sectionsAndTheMoreToggle()
    {
        QFETCH(int, classes);
        QFETCH(int, bannerCount);
        QFETCH(int, shown);
        QFETCH(int, shownWithMore);
        ScreenHarness h;
        h.server.onAction("app_init_learn", FixtureServer::json(learnAnswer(h, classes, banners(h, bannerCount))));
        LogCapture log;
        auto *screen = openCourses(h);
        QVERIFY(screen);
        // Four lesson albums come from the sample answer; waiting for them means the content
        // answer has been applied.
        QTRY_COMPARE(screen->videolist().size(), 4);
        QCOMPARE(screen->bookclassModel()->count(), shown);
        // The first section has an empty title.
        QCOMPARE(screen->sectionTitles(), (QStringList{"", "课本点读", "名师课堂", "同步作文"}));
        QCOMPARE(screen->zuowenList(), (QStringList{"小学作文", "中学作文", "搜作文"}));
        GLTImageCollectionView *banner = screen->imageScrollViewIfMade();
        // The banner view and its strip in the window exist only when there is at least one
        // banner.
        QCOMPARE(bool(banner), bannerCount > 0);
        QCOMPARE(bool(findInWindow(h, "carouselStrip")), bannerCount > 0);
        if (banner) {
            QCOMPARE(banner->imageUrls().size(), bannerCount);
            QCOMPARE(banner->isTimerOpen(), bannerCount >= 2);
            // This is the message a carousel logs when its timer is closed without having been
            // opened (see carouselDragsAndTimer), and it appears only for a single banner.
            QCOMPARE(log.contains("计时器之前没有打开"), bannerCount == 1);
        }
        // "更多 >" of 课本点读 tapped in the window, twice.
        QVERIFY(tapInCourses(h, coursesItem(h, "more", 0, QStringLiteral("课本点读"))));
        QCOMPARE(screen->bookclassModel()->count(), shownWithMore);
        QVERIFY(tapInCourses(h, coursesItem(h, "more", 0, QStringLiteral("课本点读"))));
        QCOMPARE(screen->bookclassModel()->count(), shown);
        // Called directly rather than tapped, because 同步作文 draws no "more" button; the screen must
        // stay on top.
        screen->moreButtonClickedWithTitle("同步作文");  // no "more" there: nothing
        QCOMPARE(top(h), screen);
    }

    void aFailedContentAnswerLeavesTheTabEmpty()
    {
        ScreenHarness h;
        // A state of 0 marks a failed answer; its result text must not reach the user as an alert.
        h.server.onAction("app_init_learn", FixtureServer::json({{"state", 0}, {"result", "维护中"}}));
        auto *screen = openCourses(h);
        QVERIFY(screen);
        // The other start-up requests still go out, and their lookup lists are still stored.
        QTRY_COMPARE(h.server.requestsFor("app_init").size(), 1);
        QTRY_VERIFY(LKUtileClass::picDic().has_value());
        QCOMPARE(screen->bookclassModel()->count(), 0);
        QCOMPARE(screen->videolistModel()->count(), 0);
        QVERIFY(!screen->imageScrollViewIfMade());
        QVERIFY(h.alertMessages().isEmpty());
    }

    // The lesson albums can be drawn before the start-up answer has stored the
    // video categories: their labels are read again once it has.
    void categoryLabelsFollowTheLookupLists()
    {
        ScreenHarness h;
        // `hold` keeps the app_init reply back until release(), so the albums are drawn while the
        // video categories are still unknown.
        h.server.onAction("app_init", [](const FixtureServer::Request &r) {
            FixtureServer::Reply reply = ScreenHarness::sampleReply(r);
            reply.hold = true;
            return reply;
        });
        auto *screen = openCourses(h);
        QVERIFY(screen);
        QTRY_COMPARE(screen->videolist().size(), 4);
        // Before the lookup lists arrive, each of the four albums has an empty category.
        QCOMPARE(roleColumn(screen->videolistModel(), "category"), QStringList(4, ""));
        QSignalSpy changes(screen->videolistModel(), &QAbstractItemModel::dataChanged);
        h.server.release();
        // Once the held reply is released, the labels are read again and filled in.
        QTRY_COMPARE(roleColumn(screen->videolistModel(), "category"), (QStringList{"数学", "语文", "英语", "语文"}));
        // dataChanged fires once for each of the four rows.
        QTRY_COMPARE(changes.size(), 4);
        QCOMPARE(roleColumn(screen->videolistModel(), "learn").value(3), QStringLiteral("402"));
    }

    void tapsOpenTheirScreens_data()
    {
        QTest::addColumn<QString>("tap");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("opened");  // class name of the top screen
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        // The class cell at index 1 opens the reading screen with `aubumid` "2"; the 作文 cells 0
        // and 1 set `primary` to true and false; 搜作文 and "more" only need the right screen on top.
        QTest::newRow("a class") << "class" << 1 << "LKDianduTableViewController" << "aubumid" << QVariant("2");
        QTest::newRow("a lesson album") << "album" << 0 << "LKVideoPartTableViewController" << "" << QVariant();
        QTest::newRow("小学作文") << "zuowen" << 0 << "LKZuoWenTableViewController" << "primary" << QVariant(true);
        QTest::newRow("中学作文") << "zuowen" << 1 << "LKZuoWenTableViewController" << "primary" << QVariant(false);
        QTest::newRow("搜作文") << "zuowen" << 2 << "LKSearchZWCollectionViewController" << "" << QVariant();
        QTest::newRow("more of 名师课堂") << "more" << 0 << "LKwktTableViewController" << "" << QVariant();
    }
    void tapsOpenTheirScreens()
    {
        QFETCH(QString, tap);
        QFETCH(int, index);
        QFETCH(QString, opened);
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        ScreenHarness h;
        LogCapture log;
        auto *screen = openCourses(h);
        QVERIFY(screen);
        QTRY_COMPARE(screen->videolist().size(), 4);
        // Tapped in the window.
        QVERIFY(tapInCourses(h, coursesItem(h, tap, index, QStringLiteral("名师课堂"))));
        ViewController *shown = top(h);
        QVERIFY(shown != screen);
        if (tap == "zuowen" && index == 2)
            QVERIFY(log.contains("搜作文"));
        QCOMPARE(shown->className(), opened);
        if (!property.isEmpty())
            QCOMPARE(shown->property(qPrintable(property)), value);
        if (auto *lessons = qobject_cast<LKVideoPartTableViewController *>(shown))
            QCOMPARE(JsonValue::textForm(lessons->album()->albumId), QStringLiteral("11"));
        // The screen that opened must also finish appearing.
        QVERIFY(h.waitForView(shown));
    }

    void bannerRouting_data()
    {
        QTest::addColumn<QJsonValue>("parent");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("property");
        // `parent` picks the screen and `property` names the field that receives the banner's url.
        // A numeric 4 routes like "4"; 6, 0 and a missing parent open nothing.
        QTest::newRow("1: a news article") << QJsonValue("1") << "LKNewsDetailTableViewController" << "newsid";
        QTest::newRow("2: a picture post") << QJsonValue("2") << "LKTushuoDetailTableViewController" << "picid";
        QTest::newRow("3: a question") << QJsonValue("3") << "LKWendaDetailTableViewController" << "askid";
        QTest::newRow("4: a textbook album's parts") << QJsonValue("4") << "LKBookpartTableViewController" << "albumid";
        QTest::newRow("4 as a number") << QJsonValue(4) << "LKBookpartTableViewController" << "albumid";
        QTest::newRow("5: the lesson albums") << QJsonValue("5") << "LKwktTableViewController" << "";
        QTest::newRow("6: nothing") << QJsonValue("6") << "" << "";
        QTest::newRow("0: nothing") << QJsonValue("0") << "" << "";
        QTest::newRow("no parent: nothing") << QJsonValue() << "" << "";
    }
    void bannerRouting()
    {
        QFETCH(QJsonValue, parent);
        QFETCH(QString, opened);
        QFETCH(QString, property);
        ScreenHarness h;
        // Only the middle banner of three is changed, so the test also checks that slot 2 reaches
        // the second entry.
        QJsonArray items = banners(h, 3);
        QJsonObject item = items.at(1).toObject();
        item.insert("parent", parent);
        // A distinct url, so that the opened screen's property can be checked against "21".
        item.insert("url", "21");
        items.replace(1, item);
        h.server.onAction("app_init_learn", FixtureServer::json(learnAnswer(h, 3, items)));
        auto *screen = openCourses(h);
        QVERIFY(screen);
        QTRY_VERIFY(screen->imageScrollViewIfMade());
        LogCapture log;
        // Slot 2 is the second picture because slot 0 holds a copy of the last one; the log
        // reports it as picture 1, counting from 0.
        screen->imageScrollViewIfMade()->didSelectItemAtIndex(2);  // the second picture
        QVERIFY(log.contains("点击了第1张图片"));
        QVERIFY(log.contains("\"url\":\"21\""));
        ViewController *shown = top(h);
        if (opened.isEmpty()) {
            QCOMPARE(shown, screen);
            return;
        }
        auto *standIn = qobject_cast<StandInScreen *>(shown);
        QCOMPARE(standIn ? standIn->identifier() : shown->className(), opened);
        if (!property.isEmpty())
            QCOMPARE(shown->property(qPrintable(property)).toString(), QStringLiteral("21"));
    }

    // ---- the carousel on the virtual clock ----

    void carouselTurnsAndWraps_data()
    {
        QTest::addColumn<int>("pictures");
        QTest::addColumn<int>("duration");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("moves");
        // Three pictures take five slots: [p2, p0, p1, p2, p0], starting at slot 1. With 3 s, the
        // animated turns come at 3, 6 and 9 s, reaching slots 2, 3 and 4. At 10 s slot 4 jumps
        // without animation to slot 1, and the next turn comes at 12 s, three seconds after the
        // turn at 9.
        QTest::newRow("before the first turn") << 3 << 3 << 2 << 1 << 0 << QStringList{};
        QTest::newRow("the first turn") << 3 << 3 << 3 << 2 << 1 << QStringList{"2~"};
        QTest::newRow("the third picture") << 3 << 3 << 7 << 3 << 2 << QStringList{"2~", "3~"};
        QTest::newRow("onto the copy of the first") << 3 << 3 << 9 << 4 << 2 << QStringList{"2~", "3~", "4~"};
        QTest::newRow("then at once to the first") << 3 << 3 << 10 << 1 << 0 << QStringList{"2~", "3~", "4~", "1"};
        QTest::newRow("round again") << 3 << 3 << 12 << 2 << 1 << QStringList{"2~", "3~", "4~", "1", "2~"};
        // Two pictures at 1 s: slot 2 at 1 s, slot 3 (the copy of the first) at 2 s, and at 3 s
        // both the jump "1" and the turn "2~".
        QTest::newRow("two pictures every second") << 2 << 1 << 3 << 2 << 1 << QStringList{"2~", "3~", "1", "2~"};
    }
    void carouselTurnsAndWraps()
    {
        QFETCH(int, pictures);
        QFETCH(int, duration);
        QFETCH(int, seconds);
        QFETCH(int, slot);
        QFETCH(int, page);
        QFETCH(QStringList, moves);
        TestEnvironment env;
        QStringList urls;
        for (int i = 0; i < pictures; ++i)
            urls << "p" + QString::number(i);
        GLTImageCollectionView carousel(urls, GLTImageCollectionView::Horizontal);
        // The copies at both ends are what make the wrap possible: p0, p1, p2 become p2, p0, p1,
        // p2, p0.
        QCOMPARE(carousel.extendedUrls(), QStringList{urls.last()} + urls + QStringList{urls.first()});
        QCOMPARE(carousel.currentSlot(), 1);
        QSignalSpy spy(&carousel, &GLTImageCollectionView::scrollRequested);
        carousel.openTheTimerAndSetTheDuration(duration);
        for (int s = 0; s < seconds; ++s)
            env.clock->advance(1000);
        QCOMPARE(requests(spy), moves);
        QCOMPARE(carousel.currentSlot(), slot);
        QCOMPARE(carousel.currentPage(), page);
    }

    void carouselDragsAndTimer()
    {
        TestEnvironment env;
        LogCapture log;
        GLTImageCollectionView carousel({"a", "b", "c"}, GLTImageCollectionView::Horizontal);
        QSignalSpy spy(&carousel, &GLTImageCollectionView::scrollRequested);
        carousel.openTheTimerAndSetTheDuration(3);
        // A second open while the timer runs only logs; the duration stays at 3.
        carousel.openTheTimerAndSetTheDuration(1);  // logged, the first duration kept
        QVERIFY(log.contains("计时器之前已经打开"));
        QCOMPARE(carousel.duration(), 3);

        // While the pupil drags the timer does not turn the strip.
        env.clock->advance(2000);
        // From here on the drag holds the strip still, even though the 3 s are long past.
        carousel.scrollViewWillBeginDragging();
        env.clock->advance(5000);
        QVERIFY(spy.isEmpty());
        // Dragged to the copy of the last picture: it gives way to the last, the countdown starts anew.
        carousel.scrollViewDidEndDecelerating(0);
        QCOMPARE(requests(spy), QStringList{"3"});
        QCOMPARE(carousel.currentPage(), 2);
        env.clock->advance(2000);
        QCOMPARE(requests(spy), QStringList{"3"});
        env.clock->advance(1000);
        // Three seconds after the drag: the turn onto slot 4, the copy of the first picture.
        QCOMPARE(requests(spy), (QStringList{"3", "4~"}));
        env.clock->advance(1000);
        // One second later comes the jump back to slot 1, as in carouselTurnsAndWraps.
        QCOMPARE(requests(spy), (QStringList{"3", "4~", "1"}));

        carousel.closeTheTimer();
        env.clock->advance(10000);
        // Once the timer is closed, ten more seconds add no requests.
        QCOMPARE(spy.size(), 3);
        carousel.closeTheTimer();
        QVERIFY(log.contains("计时器之前没有打开"));
    }

    void carouselTapsReportTheirPicture_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("index");
        // Slots map to pictures by wrapping (slot − 1) into 0..2: slot 0 → 2, slot 4 → 0.
        QTest::newRow("the copy of the last") << 0 << 2;
        QTest::newRow("the first") << 1 << 0;
        QTest::newRow("the third") << 3 << 2;
        QTest::newRow("the copy of the first") << 4 << 0;
    }
    void carouselTapsReportTheirPicture()
    {
        QFETCH(int, slot);
        QFETCH(int, index);
        TestEnvironment env;
        GLTImageCollectionView carousel({"a", "b", "c"}, GLTImageCollectionView::Horizontal);
        QSignalSpy spy(&carousel, &GLTImageCollectionView::didSelectImageWithNumber);
        carousel.didSelectItemAtIndex(slot);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.first().first().toInt(), index);
    }

    // ---- the home tab ----

    void theHomeTabShowsItsFixedBanner()
    {
        ScreenHarness h;
        QJsonArray pictures;
        for (const char *name : {"/static/banner1.jpg", "/static/banner2.jpg", "/static/banner3.jpg"})
            pictures.append(h.server.url(name).toString());
        // The home tab's carousel takes its pictures from this setting, not from the server.
        Settings::instance().set("csScrollImages", pictures);
        LogCapture log;
        // Tab 0 is the home tab; its top screen is the home screen.
        h.tabs()->setSelectedIndex(0);
        auto *home = qobject_cast<LKFirstViewController *>(
            qobject_cast<NavigationController *>(h.tabs()->selectedViewController())->topViewController());
        QVERIFY(home);
        QVERIFY(h.waitForView(home));
        QCOMPARE(home->title(), QStringLiteral("首页"));
        QVERIFY(log.contains("section:1"));
        GLTImageCollectionView *banner = home->headerContentViewIfMade();
        QVERIFY(banner);
        QCOMPARE(banner->imageUrls().size(), 3);
        QVERIFY(banner->isTimerOpen());
        // The home carousel turns every 3 s.
        QCOMPARE(banner->duration(), 3);
        QVERIFY(findInWindow(h, "carouselStrip"));
        // Slot 3 of three pictures is picture 2. The tap is only logged; the home screen stays on
        // top.
        banner->didSelectItemAtIndex(3);
        QVERIFY(log.contains("didSelectImageWithNumber2"));
        QCOMPARE(home->navigationController()->topViewController(), home);
    }
};

QTEST_MAIN(TestCourses)
#include "tst_courses.moc"
