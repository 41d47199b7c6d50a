// The exchange tab in the real offscreen window (ScreenHarness) against the
// sample answers: the feed's rows with their labels, what each kind of row
// shows and where a tap on it leads, where the five header buttons lead, the
// pull-down ending after a failed answer;
// the circle menu's turning and snapping, its icons' taps, and the centre
// button's sprite and rings on the virtual clock.
#include "ScreenHarness.h"
#include "ShownText.h"
#include "StandInScreen.h"

#include "AllScreens.h"
#include "CircleView.h"
#include "JsonValue.h"
#include "LKColor.h"
#include "LKJiaoLiuTableViewController.h"
#include "LKThirdTableViewController.h"
#include "NavigationController.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "TabBarController.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QtTest>
#include <cmath>

namespace {
const QString kFeed = QStringLiteral("LKJiaoLiuTableViewController");
const QString kCircle = QStringLiteral("LKThirdTableViewController");
constexpr double kTwoPi = 2 * M_PI;

// The sample feed's rows as the server sends them: elements of class "ask" or "pic".
QList<QJsonObject> sampleFeed()
{
    QList<QJsonObject> out;
    const QJsonArray list = ScreenHarness::samples().answerFor({{"action", "app_init_post"}}).value("list").toArray();
    for (const QJsonValue &v : list) {
        const QString kind = v.toObject().value("class").toString();
        if (kind == "ask" || kind == "pic")
            out << v.toObject();
    }
    return out;
}

// The feed's row item of row, laid out in the window.
QQuickItem *rowItem(LKJiaoLiuTableViewController *feed, int row)
{
    auto *list = feed->viewIfLoaded() ? feed->viewIfLoaded()->findChild<QQuickItem *>(QStringLiteral("feedList")) : nullptr;
    if (!list)
        return nullptr;
    QQuickItem *item = nullptr;
    QMetaObject::invokeMethod(list, "forceLayout");
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, row));
    return item;
}

// A text item of a row, found whether shown or not.
QString textOf(QQuickItem *row, const char *name)
{
    auto *item = row ? row->findChild<QQuickItem *>(QString::fromLatin1(name)) : nullptr;
    return item ? item->property("text").toString() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// Feed elements as the server sends them; "@/" in an address stands for the
// fixture server's address.
QJsonObject question(const QString &id, const QString &text, const QString &money, const QString &pictureMin = {})
{
    QJsonObject item{{"id", id},
                     {"author", QJsonObject{{"id", 1002}, {"name", "雨后彩虹"}, {"face", "@/static/face2.png"}}},
                     {"text", text},
                     {"time", "1733899100"},
                     {"grade", "2"},
                     {"subject", "2"},
                     {"money", money},
                     {"count", "1"},
                     {"adopt", "0"}};
    if (!pictureMin.isNull())
        item.insert("image", QJsonObject{{"max", "@/static/ask1.jpg"}, {"min", pictureMin}, {"width", 320}, {"height", 240}});
    return {{"class", "ask"}, {"name", "热门问答"}, {"item", item}};
}

QJsonObject post(const QString &id, const QString &text, const QJsonArray &pictures)
{
    return {{"class", "pic"},
            {"name", "精选图说"},
            {"item", QJsonObject{{"id", id},
                                 {"author", QJsonObject{{"id", 1004}, {"name", "欣欣向荣"}, {"face", "@/static/face4.png"}}},
                                 {"text", text},
                                 {"time", "1733898080"},
                                 {"parent", "3"},
                                 {"image", pictures},
                                 {"good_count", "7"},
                                 {"reply_count", "2"},
                                 {"good", "0"},
                                 {"like", "0"}}}};
}

QJsonObject picture(int n, bool withMin = true)
{
    QJsonObject p{{"max", QStringLiteral("@/static/pic%1.jpg").arg(n)}, {"width", 320}, {"height", 240}};
    if (withMin)
        p.insert("min", QStringLiteral("@/static/pic%1_min.jpg").arg(n));
    return p;
}

// The element with "@/" in its texts made the server's address.
QJsonObject served(const QJsonObject &element, const FixtureServer &server)
{
    const QByteArray base = server.url(QStringLiteral("/")).toString().toUtf8();
    QByteArray json = QJsonDocument(element).toJson(QJsonDocument::Compact);
    json.replace("\"@/", "\"" + base);
    return QJsonDocument::fromJson(json).object();
}
}

class TestExchange : public QObject
{
    Q_OBJECT

    // The exchange tab's root, shown with its feed in.
    LKJiaoLiuTableViewController *openFeed(ScreenHarness &h)
    {
        return h.openTab<LKJiaoLiuTableViewController>(2);
    }

    LKThirdTableViewController *openCircle(ScreenHarness &h)
    {
        auto *circle = h.push<LKThirdTableViewController>(kCircle);
        if (!circle || !h.waitForView(circle))
            return nullptr;
        h.render();
        return circle;
    }

    // The touch point on the circle at circle angle a.
    static QPointF at(const CircleView *c, double a)
    {
        return {c->center().x() + c->radius() * std::sin(a), c->center().y() + c->radius() * std::cos(a)};
    }

private slots:
    void initTestCase()
    {
        registerAllScreens();
        for (const char *name : {"LKWendaTableViewController", "LKWendaDetailTableViewController",
                                 "LKTushuoDetailTableViewController", "LKTuShuoTableViewController",
                                 "LKFourthTableViewController"})
            ScreenHarness::standIn(QString::fromLatin1(name));
        ScreenHarness::failOnQmlWarnings();
    }

    // The feed is the exchange tab's root: "交流", its rows those of
    // "app_init_post" in the server's order (other classes dropped), each
    // with its label, its item's text and time, and 136 points high, also a
    // post without pictures and a question without a picture.
    void feedRows()
    {
        ScreenHarness h;
        LKJiaoLiuTableViewController *feed = openFeed(h);
        QVERIFY(feed);
        QCOMPARE(feed->title(), QString("交流"));
        QCOMPARE(h.server.requestsFor("app_init_post").size(), 1);
        h.render("exchange-feed");

        const QList<QJsonObject> sample = sampleFeed();
        QStringList kinds, names, titles;
        for (const QJsonObject &e : sample) {
            kinds << e.value("class").toString();
            names << e.value("name").toString();
            titles << e.value("item").toObject().value("text").toString();
        }
        QVERIFY(sample.size() >= 8);
        const LKListModel *model = feed->list()->model();
        QCOMPARE(ScreenHarness::rowsOf(model, "kind"), kinds);
        QCOMPARE(ScreenHarness::rowsOf(model, "name"), names);
        QCOMPARE(ScreenHarness::rowsOf(model, "title"), titles);
        QStringList withoutPicture;
        for (int row = 0; row < sample.size(); ++row) {
            QCOMPARE(ScreenHarness::role(model, row, "rowHeight").toDouble(), 136.0);
            QVERIFY(!ScreenHarness::role(model, row, "time").toString().isEmpty());
            if (ScreenHarness::role(model, row, "pictureWidth").toDouble() == 0)
                withoutPicture << kinds.at(row);
        }
        QVERIFY2(withoutPicture.contains("ask") && withoutPicture.contains("pic"), qPrintable(withoutPicture.join(',')));
        // Every row shown is 136 high, the first ones in the first screen.
        for (int row = 0; row < 3; ++row) {
            QQuickItem *item = rowItem(feed, row);
            QVERIFY(item);
            QCOMPARE(item->height(), 136.0);
            QVERIFY(item->isVisible());
        }
        // One list: no load-more footer.
        QVERIFY(!feed->list()->hasFooter());
    }

    // What a row shows, and where a tap on it leads: a question shows its
    // reward (also in a row that showed a post before), a post does not; the
    // picture is 71 wide with the question's `image_min` or the post's first
    // "min" (none there: the placeholder), 0 wide without a picture; the text
    // and time always. A question opens its detail, a post its detail without
    // the tab bar; a row of another kind opens nothing.
    void feedCell_data()
    {
        QTest::addColumn<QJsonObject>("before");   // what the row showed first (none: {})
        QTest::addColumn<QJsonObject>("element");  // an element of "app_init_post" ({} with class "": another kind)
        QTest::addColumn<bool>("reward");
        QTest::addColumn<QString>("money");
        QTest::addColumn<double>("pictureWidth");
        QTest::addColumn<QString>("picture");      // "@/" the server's address
        QTest::addColumn<QString>("identifier");   // opened by a tap ("": nothing)
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("hidesTabBar");

        const QJsonArray three{picture(3), picture(4), picture(5)};
        QTest::newRow("question with picture")
            << QJsonObject() << question("101", "这道分数加减法怎么算？", "15", "@/static/ask1_min.jpg") << true << "15"
            << 71.0 << "@/static/ask1_min.jpg" << "LKWendaDetailTableViewController" << "askid" << false;
        QTest::newRow("question without picture")
            << QJsonObject() << question("102", "“床前明月光”的下一句是什么？", "5") << true << "5" << 0.0 << ""
            << "LKWendaDetailTableViewController" << "askid" << false;
        QTest::newRow("question with an empty picture")
            << QJsonObject() << question("104", "长方形的周长公式是什么？", "0", "") << true << "0" << 0.0 << ""
            << "LKWendaDetailTableViewController" << "askid" << false;
        QTest::newRow("post with pictures")
            << QJsonObject() << post("503", "用纸盒做的小房子", three) << false << "" << 71.0 << "@/static/pic3_min.jpg"
            << "LKTushuoDetailTableViewController" << "picid" << true;
        QTest::newRow("post without pictures")
            << QJsonObject() << post("506", "第一次放风筝", QJsonArray()) << false << "" << 0.0 << ""
            << "LKTushuoDetailTableViewController" << "picid" << true;
        QTest::newRow("post whose first picture has no min")
            << QJsonObject() << post("507", "画了一只小猫", QJsonArray{picture(1, false), picture(2)}) << false << "" << 71.0
            << "" << "LKTushuoDetailTableViewController" << "picid" << true;
        QTest::newRow("question after a post in the same row")
            << post("503", "用纸盒做的小房子", three) << question("105", "怎样写好一篇观察日记？", "10") << true << "10" << 0.0
            << "" << "LKWendaDetailTableViewController" << "askid" << false;
        QTest::newRow("post after a question in the same row")
            << question("101", "这道分数加减法怎么算？", "15", "@/static/ask1_min.jpg")
            << post("506", "第一次放风筝", QJsonArray()) << false << "" << 0.0 << ""
            << "LKTushuoDetailTableViewController" << "picid" << true;
        QTest::newRow("server text with markup")
            << QJsonObject()
            << [] {
                   QJsonObject e = question("103", "<b>1 &lt; 2</b> 对吗？<br>", "<i>5</i>");
                   e.insert("name", "<font color=red>热门</font>&amp;");
                   return e;
               }()
            << true << "<i>5</i>" << 0.0 << "" << "LKWendaDetailTableViewController" << "askid" << false;
        QTest::newRow("another kind") << QJsonObject() << QJsonObject{{"class", ""}, {"name", "资讯"}} << false << ""
                                      << 0.0 << "" << "" << "" << false;
    }
    void feedCell()
    {
        QFETCH(QJsonObject, before);
        QFETCH(QJsonObject, element);
        QFETCH(bool, reward);
        QFETCH(QString, money);
        QFETCH(double, pictureWidth);
        QFETCH(QString, picture);
        QFETCH(QString, identifier);
        QFETCH(QString, key);
        QFETCH(bool, hidesTabBar);
        ScreenHarness h;
        element = served(element, h.server);
        picture.replace("@/", h.server.url("/").toString());
        const QString kind = element.value("class").toString();
        const QJsonObject item = element.value("item").toObject();
        // The row's first element, then (when it showed another one first) the element itself.
        QJsonArray list{before.isEmpty() ? element : served(before, h.server)};
        if (!before.isEmpty())
            list.append(element);
        h.server.onAction("app_init_post", FixtureServer::json({{"state", 1}, {"result", ""}, {"list", list}}));
        LKJiaoLiuTableViewController *feed = openFeed(h);
        QVERIFY(feed);
        auto *rows = feed->postArray();
        if (kind.isEmpty()) {
            // The server's other kinds never come this far; a row of no kind all the same.
            auto entry = std::make_shared<LKJiaoLiuTableViewController::Entry>();
            entry->name = element.value("name");
            rows->setRows({entry});
        }
        QCOMPARE(rows->rowCount(), kind.isEmpty() ? 1 : int(list.size()));
        h.render();
        QQuickItem *row = rowItem(feed, 0);
        QVERIFY(row);
        if (!before.isEmpty()) {
            // The row shows the first element, then the other one in its place.
            QCOMPARE(ScreenHarness::role(rows, 0, "kind").toString(), before.value("class").toString());
            QCOMPARE(h.findItem("goldLabel", row) != nullptr, before.value("class") == "ask");
            rows->replaceRow(0, rows->at(1));
            h.render();
            QCOMPARE(rowItem(feed, 0), row);
        }

        QCOMPARE(ScreenHarness::role(rows, 0, "kind").toString(), kind);
        QCOMPARE(ScreenHarness::role(rows, 0, "rowHeight").toDouble(), 136.0);
        QCOMPARE(row->height(), 136.0);
        QCOMPARE(textOf(row, "biaoqianLabel"), element.value("name").toString());
        QVERIFY(h.findItem("biaoqianView", row));
        QCOMPARE(h.findItem("biaoqianView", row)->property("color").value<QColor>(), LKColor::secondYellowColor());
        QCOMPARE(textOf(row, "TitleLabel"), item.value("text").toString());
        const QString time = ScreenHarness::role(rows, 0, "time").toString();
        QCOMPARE(time.isEmpty(), kind.isEmpty());
        QCOMPARE(textOf(row, "dateLabel"), time);
        QVERIFY(ShownText::allPlainText(row, {"biaoqianLabel", "TitleLabel", "dateLabel", "goldLabel"}));
        // The reward and its coin.
        QCOMPARE(ScreenHarness::role(rows, 0, "showsReward").toBool(), reward);
        QCOMPARE(h.findItem("goldLabel", row) != nullptr, reward);
        QCOMPARE(h.findItem("goldImageView", row) != nullptr, reward);
        if (reward) {
            QCOMPARE(textOf(row, "goldLabel"), money);
            QCOMPARE(h.findItem("goldLabel", row)->property("color").value<QColor>(), LKColor::systemDefaultColorFoil());
        }
        // The picture.
        QCOMPARE(ScreenHarness::role(rows, 0, "pictureWidth").toDouble(), pictureWidth);
        QCOMPARE(ScreenHarness::role(rows, 0, "picture").toString(), picture);
        auto *pictureView = row->findChild<QQuickItem *>("picImageView");
        QVERIFY(pictureView);
        QCOMPARE(pictureView->width(), pictureWidth);
        QCOMPARE(pictureView->property("source").toUrl(), QUrl(picture));
        QCOMPARE(h.findItem("picImageView", row) != nullptr, pictureWidth > 0);
        // The rounded background clips.
        QQuickItem *background = h.findItem("bgView", row);
        QVERIFY(background);
        QCOMPARE(background->property("radius").toDouble(), 3.0);
        QVERIFY(background->clip());
        // No avatar, no buttons.
        for (const char *name : {"userHeaderImageView", "userImageView", "goodButton", "likeButton", "replyButton"})
            QVERIFY2(!row->findChild<QQuickItem *>(QString::fromLatin1(name)), name);

        // A tap on the row.
        QVERIFY(h.click("bgView", row));
        if (identifier.isEmpty()) {
            QCOMPARE(h.navigation()->topViewController(), static_cast<ViewController *>(feed));
            return;
        }
        StandInScreen *opened = h.topStandIn();
        QVERIFY(opened);
        QCOMPARE(opened->identifier(), identifier);
        QCOMPARE(opened->given().value(key).toString(), JsonValue::textForm(item.value("id")));
        QCOMPARE(opened->hidesBottomBarWhenPushed(), hidesTabBar);
    }

    // A row opens its question's or post's detail; "replyPicNoti" while the
    // feed is in front opens the post it carries.
    void rowTargets_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("hidesTabBar");
        QTest::newRow("question") << "ask" << "LKWendaDetailTableViewController" << "askid" << false;
        QTest::newRow("picture post") << "pic" << "LKTushuoDetailTableViewController" << "picid" << true;
    }
    void rowTargets()
    {
        QFETCH(QString, kind);
        QFETCH(QString, identifier);
        QFETCH(QString, key);
        QFETCH(bool, hidesTabBar);
        ScreenHarness h;
        LKJiaoLiuTableViewController *feed = openFeed(h);
        QVERIFY(feed);
        const QStringList kinds = ScreenHarness::rowsOf(feed->list()->model(), "kind");
        const int row = int(kinds.lastIndexOf(kind));
        QVERIFY(row >= 0);
        const QJsonObject item = sampleFeed().at(row).value("item").toObject();

        feed->didSelectRowAtIndexPath(row);
        StandInScreen *opened = h.topStandIn();
        QVERIFY(opened);
        QCOMPARE(opened->identifier(), identifier);
        QCOMPARE(opened->given().value(key).toString(), JsonValue::textForm(item.value("id")));
        QCOMPARE(opened->hidesBottomBarWhenPushed(), hidesTabBar);
        h.navigation()->popViewControllerAnimated(false);
        QTRY_COMPARE(h.navigation()->topViewController(), static_cast<ViewController *>(feed));

        // Out of range: nothing.
        feed->didSelectRowAtIndexPath(int(kinds.size()));
        QCOMPARE(h.navigation()->topViewController(), static_cast<ViewController *>(feed));

        if (kind == "pic") {
            const auto pic = feed->postArray()->at(row)->pic;
            NotificationCenter::defaultCenter().post(Notifications::replyPicNoti, QVariant::fromValue(pic));
            QVERIFY(h.topStandIn());
            QCOMPARE(h.topStandIn()->given().value("picid").toString(), JsonValue::textForm(item.value("id")));
        }
    }

    // The five header buttons, tapped in the window: 0 the question list
    // (through "showWenda"), 1 to 4 that category's picture posts with its title.
    void headerButtons_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QVariant>("parentid");
        QTest::newRow("问作业") << 0 << "LKWendaTableViewController" << "LKWendaTableViewController" << QVariant();
        QTest::newRow("随手拍") << 1 << "LKTuShuoTableViewController" << "随手拍" << QVariant(1);
        QTest::newRow("晒考卷") << 2 << "LKTuShuoTableViewController" << "晒考卷" << QVariant(2);
        QTest::newRow("错题本") << 3 << "LKTuShuoTableViewController" << "错题本" << QVariant(3);
        QTest::newRow("才艺秀") << 4 << "LKTuShuoTableViewController" << "才艺秀" << QVariant(4);
    }
    void headerButtons()
    {
        QFETCH(int, tag);
        QFETCH(QString, identifier);
        QFETCH(QString, title);
        QFETCH(QVariant, parentid);
        ScreenHarness h;
        LKJiaoLiuTableViewController *feed = openFeed(h);
        QVERIFY(feed);
        QCOMPARE(LKJiaoLiuTableViewController::picArray().value(tag), QString(QTest::currentDataTag()));
        QVERIFY(h.click(QStringLiteral("headerButton%1").arg(tag)));
        StandInScreen *opened = h.topStandIn();
        QVERIFY(opened);
        QCOMPARE(opened->identifier(), identifier);
        QCOMPARE(opened->title(), title);
        QCOMPARE(opened->given().value("parentid").toInt(), parentid.toInt());
        QCOMPARE(opened->given().contains("parentid"), parentid.isValid());
        QCOMPARE(opened->hidesBottomBarWhenPushed(), parentid.isValid());
    }

    // A failed feed request (refused, server error, cut answer) ends the
    // pull-down too, silently, and leaves the rows as they were; the next
    // pull asks again.
    void refreshEndsAfterFailure_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("cutAfter");
        QTest::newRow("refused") << 200 << QByteArray(R"({"state":0,"result":"失败"})") << -1;
        QTest::newRow("HTTP 500") << 500 << QByteArray("{}") << -1;
        QTest::newRow("cut answer") << 200 << QByteArray(R"({"state":1,"result":"","list":[]})") << 5;
    }
    void refreshEndsAfterFailure()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, cutAfter);
        ScreenHarness h;
        LKJiaoLiuTableViewController *feed = openFeed(h);
        QVERIFY(feed);
        const QStringList before = ScreenHarness::rowsOf(feed->list()->model(), "name");
        QVERIFY(!before.isEmpty());

        FixtureServer::Reply failing;
        failing.status = status;
        failing.body = body;
        failing.cutAfterBytes = cutAfter;
        h.server.onAction("app_init_post", failing);
        feed->refreshStateChange();
        QVERIFY(feed->list()->isHeaderRefreshing());
        QTRY_VERIFY(!feed->list()->isHeaderRefreshing());
        QCOMPARE(h.server.requestsFor("app_init_post").size(), 2);
        QCOMPARE(ScreenHarness::rowsOf(feed->list()->model(), "name"), before);
        QVERIFY(h.alertMessages().isEmpty());

        // Back online: the pull asks again and an empty answer empties the feed.
        h.server.onAction("app_init_post", FixtureServer::json({{"state", 1}, {"result", ""}, {"list", QJsonArray()}}));
        feed->refreshStateChange();
        QVERIFY(ScreenHarness::settled(feed->list()));
        QCOMPARE(h.server.requestsFor("app_init_post").size(), 3);
        QCOMPARE(feed->list()->model()->rowCount(), 0);
    }

    // Drags that leave picture 0 some way past a slot: at most half a slot
    // snaps back (clockwise), more snaps forward, each picture i onto slot
    // (i + step) mod 5 in 0.25 × f ÷ A seconds; a drag across angle 0 turns
    // smoothly; slot 5 of 5 is slot 0.
    void circleSnapping_data()
    {
        QTest::addColumn<double>("fromSlots");  // where the finger starts, in slots
        QTest::addColumn<double>("toSlots");    // where it lets go
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("back");
        QTest::addColumn<double>("f");
        QTest::newRow("0.4 past slot 2: back") << 0.0 << 2.4 << 2 << true << 0.4;
        QTest::newRow("0.6 past slot 2: forward") << 0.0 << 2.6 << 3 << false << 0.6;
        QTest::newRow("0.3 clockwise: forward onto slot 0") << 0.0 << -0.3 << 5 << false << 0.7;
        QTest::newRow("4.7: slot 5 is slot 0") << 0.5 << 5.2 << 5 << false << 0.7;
        QTest::newRow("across angle 0") << 4.9 << 5.2 << 0 << true << 0.3;
        QTest::newRow("no turn") << 2.0 << 2.0 << 0 << true << 0.0;
    }
    void circleSnapping()
    {
        QFETCH(double, fromSlots);
        QFETCH(double, toSlots);
        QFETCH(int, step);
        QFETCH(bool, back);
        QFETCH(double, f);
        ScreenHarness h;
        LKThirdTableViewController *screen = openCircle(h);
        QVERIFY(screen);
        CircleView *circle = screen->singleCell()->circleView();
        const QList<DragImageView *> pictures = circle->arrImages();
        QCOMPARE(pictures.size(), 5);
        const double A = kTwoPi / 5;
        QVERIFY(circle->radius() > 0);
        // Placed: picture k on slot k.
        for (int k = 0; k < 5; ++k) {
            QCOMPARE(pictures.at(k)->tag(), k);
            QVERIFY(std::abs(pictures.at(k)->radian - k * A) < 1e-5);
            QVERIFY(QLineF(pictures.at(k)->center(), at(circle, k * A)).length() < 1e-3);
        }

        // The finger goes round in steps of at most a fifth of a slot.
        const int moves = std::max(1, int(std::ceil(std::abs(toSlots - fromSlots) * 5)));
        circle->handleSinglePan(CircleView::Began, at(circle, fromSlots * A).x(), at(circle, fromSlots * A).y());
        for (int m = 1; m < moves; ++m) {
            const QPointF p = at(circle, (fromSlots + (toSlots - fromSlots) * m / moves) * A);
            circle->handleSinglePan(CircleView::Changed, p.x(), p.y());
            // Every picture keeps its place on the circle and its distance to the others.
            for (int k = 0; k < 5; ++k)
                QVERIFY(std::abs(QLineF(circle->center(), pictures.at(k)->center()).length() - circle->radius()) < 1e-2);
        }
        const QPointF end = at(circle, toSlots * A);
        circle->handleSinglePan(CircleView::Ended, end.x(), end.y());

        // (A snap of no length is over at once: the view's motion of 0 s ends as it starts.)
        QCOMPARE(circle->isSnapping(), f > 0);
        QCOMPARE(circle->step(), step);
        QCOMPARE(circle->isSnapClockwise(), back);
        QVERIFY2(std::abs(circle->snapDuration() - 0.25 * f / A) < 1e-4, qPrintable(QString::number(circle->snapDuration())));
        for (int i = 0; i < 5; ++i) {
            // The motion: back by f slots, or forward by 1 − f.
            const double turn = pictures.at(i)->snapTo() - pictures.at(i)->snapFrom();
            QVERIFY2(std::abs(turn - (back ? -f * A : (1 - f) * A)) < 1e-3, qPrintable(QString::number(turn)));
        }
        circle->animationDidStop();
        QVERIFY(!circle->isSnapping());
        for (int i = 0; i < 5; ++i) {
            const int slot = (step + i) % 5;
            QVERIFY2(pictures.at(i)->center() == pictures.at(slot)->view_point, qPrintable(QString::number(i)));
            QVERIFY(std::abs(pictures.at(i)->current_radian - pictures.at(slot)->radian) < 1e-6);
        }
    }

    // In the window: a drag over the circle turns the icons and they come to
    // rest on slots; a cancelled drag leaves them where they were moved.
    void circleDragInTheWindow()
    {
        ScreenHarness h;
        LKThirdTableViewController *screen = openCircle(h);
        QVERIFY(screen);
        CircleView *circle = screen->singleCell()->circleView();
        QQuickItem *item = h.findItem("circleView");
        QVERIFY(item);
        const double A = kTwoPi / 5;
        const QPoint from = item->mapToScene(at(circle, 0.2 * A)).toPoint();
        const QPoint to = item->mapToScene(at(circle, 1.0 * A)).toPoint();  // about 0.8 of a slot
        h.drag(from, to, 12);
        QVERIFY(circle->isSnapping());
        QCOMPARE(circle->step(), 1);
        QTRY_VERIFY(!circle->isSnapping());
        const QList<DragImageView *> pictures = circle->arrImages();
        for (int i = 0; i < 5; ++i)
            QVERIFY(pictures.at(i)->center() == pictures.at((i + 1) % 5)->view_point);

        circle->handleSinglePan(CircleView::Began, from.x(), from.y());
        const QPointF moved = at(circle, 0.5 * A);
        circle->handleSinglePan(CircleView::Changed, moved.x(), moved.y());
        const QPointF where = pictures.at(0)->center();
        circle->handleSinglePan(CircleView::Cancelled, 0, 0);
        QVERIFY(!circle->isSnapping());
        QCOMPARE(pictures.at(0)->center(), where);
    }

    // Each icon opens "showWenda" titled by its title with its log line; the
    // art icon still reports 0 after the circle turned (also tapped in the window).
    void iconTaps_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("art") << 0 << "才艺秀" << "0:caiyixiu";
        QTest::newRow("ask") << 1 << "问作业" << "1:wenzuoye";
        QTest::newRow("err") << 2 << "错题本" << "2:cuotiben";
        QTest::newRow("pic") << 3 << "随手拍" << "3:suishoupai";
        QTest::newRow("rst") << 4 << "成绩单" << "4:chengjidan";
    }
    void iconTaps()
    {
        QFETCH(int, tag);
        QFETCH(QString, title);
        QFETCH(QString, logLine);
        ScreenHarness h;
        LKThirdTableViewController *screen = openCircle(h);
        QVERIFY(screen);
        QCOMPARE(screen->title(), QString("交流"));
        QCOMPARE(LKThirdSingleTableViewCell::imageNames().at(tag), screen->singleCell()->arrImage().at(tag)->imageName());
        // Turned two slots and a bit forward first.
        CircleView *circle = screen->singleCell()->circleView();
        const double A = kTwoPi / 5;
        for (const double turned : {0.0, 0.7, 1.4, 2.1}) {
            const QPointF p = at(circle, turned * A);
            circle->handleSinglePan(turned == 0.0 ? CircleView::Began : CircleView::Changed, p.x(), p.y());
        }
        circle->handleSinglePan(CircleView::Ended, at(circle, 2.1 * A).x(), at(circle, 2.1 * A).y());
        circle->animationDidStop();
        h.render();

        LogCapture log;
        QVERIFY(h.click(QStringLiteral("circleImage%1").arg(tag)));
        StandInScreen *opened = h.topStandIn();
        QVERIFY(opened);
        QCOMPARE(opened->identifier(), QString("LKWendaTableViewController"));
        QCOMPARE(opened->title(), title);
        QVERIFY(log.lines.contains(logLine));
    }

    // With "exchangeTabRoot" set to the circle menu, it is the exchange tab's
    // root and its icons lead to the question list from there.
    void circleAsTabRoot()
    {
        ScreenHarness h({{"exchangeTabRoot", kCircle}});
        h.tabs()->tabBarItemTapped(2);
        auto *circle = qobject_cast<LKThirdTableViewController *>(h.navigation()->topViewController());
        QVERIFY(circle);
        QVERIFY(h.waitForView(circle));
        QCOMPARE(circle->tabBarItem()->title(), QString("交流"));
        h.render();
        QVERIFY(h.click("circleImage3"));
        QVERIFY(h.topStandIn());
        QCOMPARE(h.topStandIn()->title(), QString("随手拍"));
    }

    // The sprite: frames 0 to 18, 0.05 s apart, from the tile (180 × (i mod 5),
    // 180 × (i div 5)); then the timer is dropped with frame 18 shown. A tap
    // starts it again from frame 0 and sends out a ring that grows 14 times by
    // 1.1 and is gone 0.7 s after the tap; a second tap's ring grows beside it.
    void spriteAndRings()
    {
        ScreenHarness h;
        LKThirdTableViewController *screen = openCircle(h);
        QVERIFY(screen);
        LKThirdSingleTableViewCell *cell = screen->singleCell();
        QVERIFY(cell->isTimerRunning());
        QCOMPARE(cell->index(), 0);
        for (int i = 0; i < 19; ++i) {
            h.env->clock->advance(50);
            QCOMPARE(cell->frame(), i);
            QCOMPARE(cell->spriteTile(), QRect(180 * (i % 5), 180 * (i / 5), 180, 180));
            QCOMPARE(cell->isTimerRunning(), i < 18);
        }
        QCOMPARE(cell->index(), 0);
        h.env->clock->advance(500);
        QCOMPARE(cell->frame(), 18);

        // A tap: the sprite again and one ring.
        cell->centralButtonClicked();
        QVERIFY(cell->isTimerRunning());
        QCOMPARE(cell->rings().size(), 1);
        QVERIFY(std::abs(cell->rings().at(0).toDouble() - 1.1) < 1e-9);
        h.env->clock->advance(50);
        QCOMPARE(cell->frame(), 0);
        h.env->clock->advance(150);  // frames 1 to 3; 0.2 s after the tap
        QCOMPARE(cell->frame(), 3);
        // A second tap while it runs: from frame 0 again, a second ring.
        h.render();
        QVERIFY(h.click("centralButton"));
        QCOMPARE(cell->rings().size(), 2);
        h.env->clock->advance(50);
        QCOMPARE(cell->frame(), 0);
        // 0.65 s after the first tap its ring has grown 14 times; at 0.7 s it is gone.
        h.env->clock->advance(400);
        QCOMPARE(cell->rings().size(), 2);
        QVERIFY(std::abs(cell->rings().at(0).toDouble() - std::pow(1.1, 14)) < 1e-9);
        h.env->clock->advance(50);
        QCOMPARE(cell->rings().size(), 1);
        h.env->clock->advance(200);
        QCOMPARE(cell->rings().size(), 0);
        h.env->clock->advance(1000);
        QVERIFY(!cell->isTimerRunning());
        QCOMPARE(cell->frame(), 18);
    }
};

QTEST_MAIN(TestExchange)
#include "tst_exchange.moc"
