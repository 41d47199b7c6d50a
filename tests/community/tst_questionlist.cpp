// The question list against the sample answers over loopback HTTP and the
// virtual clock, in the real offscreen window (ScreenHarness): its paged list
// ("ask_list" with the picker's grade and subject, through the paged-list
// convention check), the grade and subject picker's highlight and choice
// through a table of tap sequences, a choice confirmed while a pull-down is
// under way, the screens it opens, the picker, the question cards and the
// exchange tab's entry as the pupil taps them (what a card shows and its
// height: tst_cells).
#include "PagedListCheck.h"
#include "ScreenHarness.h"
#include "StandInScreen.h"

#include "AllScreens.h"
#include "JsonValue.h"
#include "LKButton.h"
#include "LKJiaoliuTableViewCell1.h"
#include "LKSqlParser.h"
#include "LKUtileClass.h"
#include "LKWendaTableViewController.h"
#include "LKgradesubjectView.h"
#include "NavigationController.h"
#include "NotificationCenter.h"
#include "PhotoBrowser.h"
#include "Platform.h"
#include "Storyboard.h"
#include "TabBarController.h"
#include "UserDefaults.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

namespace {
const QString kList = QStringLiteral("LKWendaTableViewController");

// The start-up answer's lookup lists, as a launch stores them.
void storeLookupLists()
{
    LKUtileClass::saveAppInitWithInitDic(ScreenHarness::samples().answerFor({{"action", "app_init"}}));
}

LKgradesubjectView *thePicker()
{
    return LKgradesubjectView::sharegradesubjectView();
}

QStringList sampleIds(int start)
{
    QStringList out;
    const QJsonArray list =
        ScreenHarness::samples().answerFor({{"action", "ask_list"}, {"start", start}}).value("list").toArray();
    for (const QJsonValue &v : list)
        out << v.toObject().value("id").toString();
    return out;
}

// The ids of the rows shown, in order.
QStringList rowIds(LKWendaTableViewController *screen)
{
    QStringList out;
    for (const auto &ask : screen->asklist()->rows())
        out << JsonValue::textForm(ask->askid);
    return out;
}

// "start" or "grade/subject" of every question page asked, in order.
QStringList asked(const FixtureServer &server, const QString &what = QStringLiteral("start"))
{
    QStringList out;
    for (const FixtureServer::Request &r : server.requestsFor("ask_list")) {
        if (what == "start")
            out << JsonValue::textForm(r.json.value("start"));
        else
            out << JsonValue::textForm(r.json.value("grade")) + "/" + JsonValue::textForm(r.json.value("subject"));
    }
    return out;
}

bool settled(LKWendaTableViewController *screen)
{
    return ScreenHarness::settled(screen->list());
}

// The question list pushed onto the tab in front (its tab bar kept), its first page in.
LKWendaTableViewController *openList(ScreenHarness &h)
{
    return h.openScreen<LKWendaTableViewController>(kList, {}, false);
}

// A click in the middle of the visible item of that name; false when there is none.
bool click(ScreenHarness &h, const QString &name)
{
    return h.click(name);
}

// Counts the notifications of one name while it lives.
class NotificationCount : public QObject
{
public:
    explicit NotificationCount(const QString &name)
    {
        NotificationCenter::defaultCenter().addObserver(this, name, [this](const QVariant &o) {
            ++count;
            last = o;
        });
    }
    int count = 0;
    QVariant last;
};
}

class TestQuestionList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerAllScreens();
        // The screens it opens, standing in for those not built here; the
        // user page is also the "我的" tab's root.
        ScreenHarness::standIn("LKWendaDetailTableViewController");
        ScreenHarness::standIn("LKPostAskViewController");
        ScreenHarness::standIn("LKFourthTableViewController", "我的");
        ScreenHarness::failOnQmlWarnings();
    }
    void init() { LKgradesubjectView::forgetShared(); }
    void cleanupTestCase() { LKgradesubjectView::forgetShared(); }

    // The list follows the paged-list convention with "ask_list", asking for
    // the picker's grade and subject (a fresh picker: "0" and "0").
    void pagedList_data() { PagedListCheck::addCases(); }
    void pagedList()
    {
        PagedListCheck::run({.identifier = kList,
                             .action = "ask_list",
                             .members = {{"grade", "0"}, {"subject", "0"}},
                             .rowRole = "message",
                             .rowMember = "text",
                             .header = {"下拉可以刷新", "松开开始刷新", "正在刷新数据中..."},
                             .footer = {"上拉可以加载", "松开开始加载", "正在加载数据中。。。"},
                             .prepare = [](ScreenHarness &) { storeLookupLists(); }});
    }

    // The picker: taps, then what the list asked for, its title, the
    // highlighted chips, whether the picker is up and what it posted.
    //   title: tap on the title button; grade N / subject N: tap on that chip;
    //   confirm: the confirm button; dim: a tap on the dimmed area;
    //   pull: a pull-down; reenter: the list left and opened again.
    void picker_data()
    {
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<QStringList>("asked");     // grade/subject of every page asked
        QTest::addColumn<QString>("title");
        QTest::addColumn<QPoint>("highlighted");    // grade row, subject row
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("dismissals");        // "lkbuttonselected" posted

        QTest::newRow("fresh picker") << QStringList{} << QStringList{"0/0"} << "全年级-全科目" << QPoint(0, 0) << false << 0;
        QTest::newRow("title opens it") << QStringList{"title"} << QStringList{"0/0"} << "全年级-全科目" << QPoint(0, 0) << true << 0;
        QTest::newRow("a chip tap only highlights and chooses")
            << QStringList{"title", "grade 3", "subject 2"} << QStringList{"0/0"} << "全年级-全科目" << QPoint(3, 2) << true << 0;
        QTest::newRow("the highlighted chip does nothing")
            << QStringList{"title", "grade 0", "subject 0"} << QStringList{"0/0"} << "全年级-全科目" << QPoint(0, 0) << true << 0;
        QTest::newRow("confirm a new grade with the old subject")
            << QStringList{"title", "subject 2", "confirm", "title", "grade 3", "confirm"}
            << QStringList{"0/0", "0/2", "3/2"} << "三年级-数学" << QPoint(3, 2) << false << 0;
        QTest::newRow("confirm the unchanged choice")
            << QStringList{"title", "confirm"} << QStringList{"0/0", "0/0"} << "全年级-全科目" << QPoint(0, 0) << false << 0;
        QTest::newRow("two grades, then the dimmed area")
            << QStringList{"title", "grade 2", "grade 4", "subject 1", "dim"} << QStringList{"0/0"} << "全年级-全科目"
            << QPoint(0, 0) << false << 1;
        QTest::newRow("the next pull-down after the dimmed area keeps the old choice")
            << QStringList{"title", "grade 2", "grade 4", "dim", "pull"} << QStringList{"0/0", "0/0"} << "全年级-全科目"
            << QPoint(0, 0) << false << 1;
        QTest::newRow("the dimmed area returns to the choice at showing")
            << QStringList{"title", "grade 3", "confirm", "title", "grade 6", "subject 1", "dim"}
            << QStringList{"0/0", "3/0"} << "三年级-全科目" << QPoint(3, 0) << false << 1;
        QTest::newRow("title twice keeps the tapped grade")
            << QStringList{"title", "grade 5", "title"} << QStringList{"0/0"} << "全年级-全科目" << QPoint(5, 0) << false << 0;
        QTest::newRow("the next pull-down filters by it")
            << QStringList{"title", "grade 5", "title", "pull"} << QStringList{"0/0", "5/0"} << "五年级-全科目"
            << QPoint(5, 0) << false << 0;
        QTest::newRow("a pull-down puts the picker away")
            << QStringList{"title", "pull"} << QStringList{"0/0", "0/0"} << "全年级-全科目" << QPoint(0, 0) << false << 0;
        QTest::newRow("the choice outlives the list")
            << QStringList{"title", "grade 7", "subject 3", "confirm", "reenter"} << QStringList{"0/0", "7/3", "7/3"}
            << "初一-英语" << QPoint(7, 3) << false << 0;
        QTest::newRow("leaving the list hides the picker, the choice stays")
            << QStringList{"title", "grade 8", "reenter"} << QStringList{"0/0", "8/0"} << "初二-全科目" << QPoint(8, 0)
            << false << 0;
        QTest::newRow("a chip out of range does nothing")
            << QStringList{"title", "grade 10", "subject -1"} << QStringList{"0/0"} << "全年级-全科目" << QPoint(0, 0)
            << true << 0;
    }
    void picker()
    {
        QFETCH(QStringList, taps);
        QFETCH(QStringList, asked);
        QFETCH(QString, title);
        QFETCH(QPoint, highlighted);
        QFETCH(bool, shown);
        QFETCH(int, dismissals);
        ScreenHarness h;
        storeLookupLists();
        NotificationCount dismissed("lkbuttonselected");
        NotificationCount sent("sendgradesubjectto");
        auto *screen = openList(h);
        QVERIFY(screen);
        int confirms = 0;
        for (const QString &tap : taps) {
            const QStringList words = tap.split(' ');
            if (tap == "title") {
                const bool wasShown = thePicker()->isShown();
                screen->titlebuttonClicked();
                QCOMPARE(thePicker()->isShown(), !wasShown);
                QCOMPARE(screen->titleButton()->isSelected(), !wasShown);
                QCOMPARE(screen->titleButton()->imageName(), QString(wasShown ? "dd1.png" : "dd2.png"));
                if (!wasShown)
                    QCOMPARE(thePicker()->coveredView(), static_cast<ViewController *>(screen->tabBarController()));
            } else if (words.first() == "grade" || words.first() == "subject") {
                thePicker()->didSelectItemAtIndexPath(words.first() == "grade" ? 0 : 1, words.at(1).toInt());
            } else if (tap == "confirm") {
                thePicker()->suresendTo();
                ++confirms;
                QCOMPARE(sent.count, confirms);
                const QJsonObject object = sent.last.toJsonObject();
                QCOMPARE(object.value("grade").toObject(), thePicker()->grade());
                QCOMPARE(object.value("subject").toObject(), thePicker()->subject());
                QVERIFY(settled(screen));
            } else if (tap == "dim") {
                thePicker()->tapedFullView();
            } else if (tap == "pull") {
                screen->headerRereshing();
                QVERIFY(settled(screen));
            } else if (tap == "reenter") {
                h.pop();
                QTRY_VERIFY(!thePicker()->isShown());
                screen = openList(h);
                QVERIFY(screen);
            }
        }
        QVERIFY(settled(screen));
        QCOMPARE(::asked(h.server, "ids"), asked);
        QCOMPARE(screen->titleButton()->title(), title);
        QCOMPARE(thePicker()->selectedIndexpaths(),
                 (QList<LKgradesubjectView::IndexPath>{{0, highlighted.x()}, {1, highlighted.y()}}));
        QCOMPARE(thePicker()->grade(), thePicker()->grades().at(highlighted.x()).toObject());
        QCOMPARE(thePicker()->subject(), thePicker()->subjects().at(highlighted.y()).toObject());
        QCOMPARE(thePicker()->isShown(), shown);
        QCOMPARE(screen->titleButton()->isSelected(), shown);
        QCOMPARE(dismissed.count, dismissals);
        QCOMPARE(sent.count, confirms);
    }

    // Confirming a new choice while a pull-down is under way: the newest
    // choice's page is asked for and shown under its title, whatever the
    // page of the older choice brings, and later.
    void confirmingDuringAPullDown_data()
    {
        QTest::addColumn<int>("olderStatus");
        QTest::newRow("the older page comes later") << 200;
        QTest::newRow("the older request fails later") << 500;
    }
    void confirmingDuringAPullDown()
    {
        QFETCH(int, olderStatus);
        ScreenHarness h;
        storeLookupLists();
        auto *screen = openList(h);
        QVERIFY(screen);
        // The older choice's page waits; the third grade's is another page.
        h.server.onAction("ask_list", [olderStatus](const FixtureServer::Request &r) {
            FixtureServer::Reply reply = ScreenHarness::sampleReply(r);
            if (r.json.value("grade") == QJsonValue("3")) {
                reply.body = ScreenHarness::samples().bytesFor({{"action", "ask_list"}, {"start", 10}});
            } else {
                reply.status = olderStatus;
                reply.hold = true;
            }
            return reply;
        });
        screen->headerRereshing();
        QTRY_COMPARE(h.server.heldCount(), 1);
        screen->titlebuttonClicked();
        thePicker()->didSelectItemAtIndexPath(0, 3);
        thePicker()->suresendTo();
        QCOMPARE(screen->titleButton()->title(), QString("三年级-全科目"));
        QVERIFY(!thePicker()->isShown());
        QVERIFY(settled(screen));
        QCOMPARE(::asked(h.server, "ids"), (QStringList{"0/0", "0/0", "3/0"}));
        QCOMPARE(rowIds(screen), sampleIds(10));

        LogCapture log;
        h.server.release();
        QTRY_VERIFY(log.contains(olderStatus == 200 ? "askListWithStart==>success:" : "askListWithStart==>error:"));
        QVERIFY(settled(screen));
        QCOMPARE(rowIds(screen), sampleIds(10));
        QCOMPARE(screen->titleButton()->title(), QString("三年级-全科目"));
        QCOMPARE(screen->start(), 0);
        QCOMPARE(h.server.requestsFor("ask_list").size(), 3);
    }

    // The lists are read when the picker is first used: without a start-up
    // answer then, only "全年级" and "全科目" for the rest of the run.
    void pickerListsAreReadOnce()
    {
        ScreenHarness h;
        // No start-up answer: the lists the Courses tab's start-up stored are forgotten.
        ScreenHarness::forgetLookupLists();
        auto *screen = openList(h);
        QVERIFY(screen);
        QCOMPARE(thePicker()->grades(), (QJsonArray{QJsonObject{{"id", "0"}, {"name", "全年级"}}}));
        QCOMPARE(thePicker()->subjects(), (QJsonArray{QJsonObject{{"id", "0"}, {"name", "全科目"}}}));
        storeLookupLists();
        h.pop();
        screen = openList(h);
        QVERIFY(screen);
        QCOMPARE(thePicker()->grades().size(), 1);
        QCOMPARE(thePicker()->subjects().size(), 1);
        h.pop();
        QTRY_COMPARE(h.navigation()->depth(), 1);
        LKgradesubjectView::forgetShared();
        const QJsonArray grades = ScreenHarness::samples().answerFor({{"action", "app_init"}}).value("grade_class").toArray();
        QCOMPARE(thePicker()->grades().size(), grades.size() + 1);
        QCOMPARE(thePicker()->grades().at(1), grades.at(0));

        // Anything in a list that is not an entry is left out.
        LKgradesubjectView::forgetShared();
        LKUtileClass::saveAppInitWithInitDic(
            {{"grade_class", QJsonArray{QJsonObject{{"id", "1"}, {"name", "一年级"}}, "二年级", 3, QJsonValue::Null,
                                        QJsonArray{}, QJsonObject{{"id", "2"}, {"name", "二年级"}}}}});
        QCOMPARE(thePicker()->grades(), (QJsonArray{QJsonObject{{"id", "0"}, {"name", "全年级"}},
                                                    QJsonObject{{"id", "1"}, {"name", "一年级"}},
                                                    QJsonObject{{"id", "2"}, {"name", "二年级"}}}));
        thePicker()->didSelectItemAtIndexPath(0, 2);
        QCOMPARE(thePicker()->grade(), (QJsonObject{{"id", "2"}, {"name", "二年级"}}));
    }

    // A row opens the question's detail with its id, the post button the
    // composer, an avatar the asker's page with the tab bar hidden, a
    // thumbnail the photo browser over its one picture.
    void screensOpened()
    {
        ScreenHarness h;
        storeLookupLists();
        auto *screen = openList(h);
        QVERIFY(screen);
        NavigationController *nav = h.navigation();

        screen->didSelectRowAtIndexPath(2);
        auto *detail = h.topStandIn();
        QVERIFY(detail);
        QCOMPARE(detail->objectName(), QString("LKWendaDetailTableViewController"));
        QCOMPARE(detail->askid.toString(), sampleIds(0).at(2));
        nav->popViewControllerAnimated(false);
        QTRY_COMPARE(nav->topViewController(), static_cast<ViewController *>(screen));

        screen->navigationItem()->rightBarButtonItems().first()->trigger();
        auto *composer = h.topStandIn();
        QVERIFY(composer);
        QCOMPARE(composer->objectName(), QString("LKPostAskViewController"));
        nav->popViewControllerAnimated(false);
        QTRY_COMPARE(nav->topViewController(), static_cast<ViewController *>(screen));

        screen->touchedUserheaderImageWithUserid("1002");
        auto *page = h.topStandIn();
        QVERIFY(page);
        QCOMPARE(page->userid.toString(), QString("1002"));
        QVERIFY(page->hidesBottomBarWhenPushed());
        nav->popViewControllerAnimated(false);
        QTRY_COMPARE(nav->topViewController(), static_cast<ViewController *>(screen));

        screen->touchImageVIew(1);  // no picture
        QVERIFY(!screen->presentedViewController());
        screen->touchImageVIew(0);
        auto *browser = qobject_cast<PhotoBrowser *>(screen->presentedViewController());
        QVERIFY(browser);
        QCOMPARE(browser->count(), 1);
        QCOMPARE(browser->currentIndex(), 0);
    }

    // The pupil's taps in the window: the exchange tab's "问作业" button opens
    // the list, the title button the picker, chips highlight, the confirm
    // button reloads, a tap on the dimmed area cancels, a row opens its question.
    void inTheWindow()
    {
        ScreenHarness h;
        storeLookupLists();
        h.tabs()->tabBarItemTapped(2);
        ViewController *feed = h.navigation()->topViewController();
        QVERIFY(feed);
        QCOMPARE(feed->className(), QString("LKJiaoLiuTableViewController"));
        QVERIFY(h.waitForView(feed));
        QCOMPARE(feed->title(), QString("交流"));
        h.render();
        QVERIFY(click(h, "headerButton0"));
        auto *screen = qobject_cast<LKWendaTableViewController *>(h.navigation()->topViewController());
        QVERIFY(screen);
        QVERIFY(h.waitForView(screen));
        QVERIFY(settled(screen));
        QVERIFY(!screen->hidesBottomBarWhenPushed());
        h.render();
        // The cards as drawn: 10 points of grey above the first, as between the cards.
        {
            QQuickItem *list = h.findItem("askList");
            QVERIFY(list);
            QQuickItem *cards[2] = {};
            for (int i = 0; i < 2; ++i)
                QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, cards[i]), Q_ARG(int, i));
            QVERIFY(cards[0] && cards[1]);
            const auto inWindow = [](QQuickItem *item) { return item->mapRectToScene({0, 0, item->width(), item->height()}); };
            QCOMPARE(inWindow(cards[0]).top() - inWindow(list).top(), 10.0);
            QCOMPARE(inWindow(cards[1]).top() - inWindow(cards[0]).bottom(), 10.0);
        }

        QVERIFY(click(h, "titleButton"));
        QVERIFY(thePicker()->isShown());
        h.render("question-picker");
        QVERIFY(click(h, "chip0_3"));
        QVERIFY(thePicker()->isShown());
        QCOMPARE(thePicker()->highlightedGradeRow(), 3);
        QVERIFY(click(h, "chip1_2"));
        QCOMPARE(thePicker()->selectedIndexpaths(), (QList<LKgradesubjectView::IndexPath>{{0, 3}, {1, 2}}));
        QVERIFY(thePicker()->isShown());
        QVERIFY(click(h, "confirmButton"));
        QVERIFY(!thePicker()->isShown());
        QVERIFY(settled(screen));
        QCOMPARE(asked(h.server, "ids"), (QStringList{"0/0", "3/2"}));
        QCOMPARE(screen->titleButton()->title(), QString("三年级-数学"));

        // The dimmed area below the panel cancels; the title tap closes without posting.
        QVERIFY(click(h, "titleButton"));
        QVERIFY(click(h, "chip0_5"));
        // (the panel covers the window from 64 to 64 + 365)
        QTest::mouseClick(h.quickWindow(), Qt::LeftButton, {}, QPoint(187, 64 + 365 + 100));
        QVERIFY(!thePicker()->isShown());
        QCOMPARE(thePicker()->selectedIndexpaths(), (QList<LKgradesubjectView::IndexPath>{{0, 3}, {1, 2}}));
        QVERIFY(!screen->titleButton()->isSelected());
        QVERIFY(click(h, "titleButton"));
        QVERIFY(click(h, "chip0_5"));
        QVERIFY(click(h, "titleButton"));
        QVERIFY(!thePicker()->isShown());
        QCOMPARE(thePicker()->selectedIndexpaths(), (QList<LKgradesubjectView::IndexPath>{{0, 5}, {1, 2}}));
        QCOMPARE(asked(h.server, "ids"), (QStringList{"0/0", "3/2"}));

        // A card: its avatar opens the asker's page, its text the question.
        NavigationController *nav = h.navigation();
        const auto first = screen->asklist()->at(0);
        QVERIFY(click(h, "userImageView"));
        auto *page = h.topStandIn();
        QVERIFY(page);
        QCOMPARE(page->userid.toString(), first->author->authorid);
        nav->popViewControllerAnimated(false);
        QTRY_COMPARE(nav->topViewController(), static_cast<ViewController *>(screen));
        QVERIFY(click(h, "messageLabel"));
        auto *detail = h.topStandIn();
        QVERIFY(detail);
        QCOMPARE(detail->askid.toString(), JsonValue::textForm(first->askid));
    }

    // A card follows its question when the question changes in place: a tap
    // on its avatar then opens the page of the asker it shows now.
    void cardFollowsItsQuestion()
    {
        ScreenHarness h;
        storeLookupLists();
        auto *screen = openList(h);
        QVERIFY(screen);
        h.render();
        const auto first = screen->asklist()->at(0);
        QVERIFY(first && first->author);
        first->author->authorid = QStringLiteral("4242");
        screen->asklist()->rowChanged(first);
        QVERIFY(click(h, "userImageView"));
        auto *page = h.topStandIn();
        QVERIFY(page);
        QCOMPARE(page->userid.toString(), QString("4242"));
    }

    // A tap on the first question's thumbnail shows its picture in the photo
    // browser; a tap beside it, on the card, opens the question.
    void thumbnailTapped()
    {
        ScreenHarness h;
        storeLookupLists();
        auto *screen = openList(h);
        QVERIFY(screen);
        h.render();
        QVERIFY(LKJiaoliuTableViewCell1::hasThumbnail(*screen->asklist()->at(0)));
        QQuickItem *avatar = h.findItem("userImageView");
        QVERIFY(avatar);
        QQuickItem *card = avatar->parentItem();
        const QRectF thumbnail = card->property("thumbnailRect").toRectF();
        QVERIFY(!thumbnail.isEmpty());
        QTest::mouseClick(h.quickWindow(), Qt::LeftButton, {}, card->mapToScene(thumbnail.center()).toPoint());
        auto *browser = qobject_cast<PhotoBrowser *>(screen->presentedViewController());
        QVERIFY(browser);
        QCOMPARE(browser->count(), 1);
        QVERIFY(!h.topStandIn());
    }
};

QTEST_MAIN(TestQuestionList)
#include "tst_questionlist.moc"
