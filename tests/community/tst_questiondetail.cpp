// The question detail in the real offscreen window (ScreenHarness) against
// the fixture server on loopback and the virtual clock: the page of answers
// ("ask_reply_list", one page, no load-more), the header's and the answer
// rows' heights with and without pictures (fetched through the picture
// loader; one that fails counts as none), the adopted reading of `adopt`
// (one table for the question list and the detail), adoption (by the asker
// only, once, then a reload), the answer bar rule and the bar on coming back,
// answering with a text and with a picture (the request's members and sizes,
// then a reload), failed loads, what a tap opens, and a detail left while
// its requests are under way.
#include "FailingReplies.h"
#include "LeftWhileUnderWay.h"
#include "ScreenHarness.h"
#include "SignedIn.h"
#include "StandInScreen.h"

#include "AllScreens.h"
#include "AskTableHeader.h"
#include "CellText.h"
#include "InputFunctionView.h"
#include "JsonValue.h"
#include "LKAskDiscussListTableViewController.h"
#include "LKJiaoliuTableViewCell1.h"
#include "LKSqlParser.h"
#include "LKUtileClass.h"
#include "LKWendaDetailTableViewCell.h"
#include "LKWendaDetailTableViewController.h"
#include "NavigationController.h"
#include "NotificationCenter.h"
#include "PhotoBrowser.h"
#include "PictureLoader.h"
#include "PictureFiles.h"
#include "Storyboard.h"
#include "Window.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

namespace {
constexpr double W = Window::kWidth;
const QString kDetail = QStringLiteral("LKWendaDetailTableViewController");

QJsonObject person(const QJsonValue &id)
{
    return {{"id", id}, {"name", "用户" + JsonValue::textForm(id)}, {"face", ""}};
}

QJsonObject question(const QJsonValue &asker = 1001, const QJsonValue &adopt = "0", const QJsonValue &image = "",
                     const QString &text = QStringLiteral("这道题怎么做？"))
{
    QJsonObject q{{"id", "101"}, {"author", person(asker)}, {"time", "1733899700"}, {"grade", "1"}, {"subject", "2"},
                  {"money", "5"}, {"count", "2"}, {"adopt", adopt}, {"image", image}};
    if (!text.isNull())
        q.insert("text", text);
    if (adopt.isUndefined())
        q.remove("adopt");
    return q;
}

QJsonObject answer(const QString &id, const QJsonValue &author, const QJsonValue &image = "",
                   const QString &text = QStringLiteral("先通分。"))
{
    return {{"id", id}, {"author", person(author)}, {"text", text}, {"time", "1733899900"}, {"parent", "101"},
            {"count", "1"}, {"image", image}};
}

// Two answers, by 1002 and 1003.
QJsonArray twoAnswers()
{
    return {answer("1201", 1002), answer("1202", 1003)};
}

FixtureServer::Reply page(const QJsonObject &ask, const QJsonArray &answers)
{
    return FixtureServer::json({{"state", 1}, {"result", ""}, {"ask", ask}, {"list", answers}});
}

// A picture of that size served at path; its address.
QString servePicture(ScreenHarness &h, const QString &path, QSize size)
{
    const QByteArray bytes = PictureFiles::encoded(PictureFiles::halves(size.width(), size.height()), "png");
    h.server.onPath(path, [bytes](const FixtureServer::Request &r) { return FixtureServer::file(r, bytes, true, "image/png"); });
    return h.server.url(path).toString();
}

QJsonObject pictureAt(const QString &url)
{
    return {{"max", url}, {"min", url}, {"width", 320}, {"height", 240}};
}

// The detail pushed and its first page in.
LKWendaDetailTableViewController *open(ScreenHarness &h, const QString &askid = QStringLiteral("101"))
{
    return h.openScreen<LKWendaDetailTableViewController>(kDetail, {{"askid", askid}});
}

// The lookup lists stored and the sample pupil (1001, who asked question 101)
// signed in, as after a launch (a harness starts with empty user defaults).
void prepare()
{
    LKUtileClass::saveAppInitWithInitDic(ScreenHarness::samples().answerFor({{"action", "app_init"}}));
    signIn(1001);
}

InputFunctionView *bar()
{
    return InputFunctionView::shareinputView();
}

double rowHeight(LKWendaDetailTableViewController *d, int row)
{
    return ScreenHarness::role(d->list()->model(), row, "rowHeight").toDouble();
}

double textHeight(const QString &text, int pixelSize, double width)
{
    return CellText::wrappedHeight(text, pixelSize, width);
}
}

class TestQuestionDetail : public QObject
{
    Q_OBJECT
    QTemporaryDir m_cache;
    int m_case = 0;

private slots:
    void initTestCase()
    {
        registerAllScreens();
        ScreenHarness::standIn("LKFourthTableViewController", "我的");
        ScreenHarness::standIn("LKLoginTableViewController");
        ScreenHarness::failOnQmlWarnings();
    }
    // Each case fetches its pictures afresh (a loopback port may come again).
    void init() { PictureLoader::setShared(std::make_shared<PictureLoader>(m_cache.filePath(QString::number(++m_case)))); }
    void cleanup() { PictureLoader::setShared(nullptr); }

    // The one page of answers: "ask_reply_list" with the question's id, start
    // 0 and length 10, no load-more, the rows in the server's order, the title
    // and the analytics event.
    void opens()
    {
        ScreenHarness h;
        prepare();
        auto *detail = open(h);
        QVERIFY(detail);
        QCOMPARE(detail->title(), QStringLiteral("问题详情"));
        QVERIFY(h.env->analytics->events.contains(QStringLiteral("event_wenda")));
        const auto requests = h.server.requestsFor("ask_reply_list");
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().json.value("id"), QJsonValue("101"));
        QCOMPARE(requests.first().json.value("start"), QJsonValue(0));
        QCOMPARE(requests.first().json.value("length"), QJsonValue(10));
        QCOMPARE(ScreenHarness::rowsOf(detail->list()->model(), "replyid"),
                 (QStringList{"1201", "1202", "1203", "1204", "1205", "1206", "1207", "1208", "1209", "1210"}));
        QCOMPARE(detail->list()->headerPullText(), QStringLiteral("下拉可以刷新"));
        QCOMPARE(detail->list()->headerReleaseText(), QStringLiteral("松开开始刷新"));
        QCOMPARE(detail->list()->headerRefreshingText(), QStringLiteral("正在刷新数据中..."));
        QVERIFY(!detail->list()->hasFooter());
        QCOMPARE(detail->header()->name(), QStringLiteral("小明同学"));
        QCOMPARE(detail->header()->categoryText(), QStringLiteral("一年级-语文"));
        QCOMPARE(detail->header()->money(), QStringLiteral("0"));
        QCOMPARE(ScreenHarness::role(detail->list()->model(), 3, "count"), QVariant("0"));
        h.render(QStringLiteral("question-detail"));
        // A pull-down asks again, the same page.
        detail->headerRereshing();
        QVERIFY(ScreenHarness::settled(detail->list()));
        QCOMPARE(h.server.requestsFor("ask_reply_list").size(), 2);
        QCOMPARE(h.server.requestsFor("ask_reply_list").last().json.value("start"), QJsonValue(0));
    }

    // The header: 85 + the text wrapped at the title's width + the picture
    // at the screen's width (at most 9/16 of it), known once fetched; a
    // picture that cannot be fetched counts as none.
    void headerHeight_data()
    {
        QTest::addColumn<QString>("text");       // null: no text
        QTest::addColumn<QSize>("picture");      // invalid: none; empty: fails
        QTest::addColumn<double>("pictureHeight");
        const QString oneLine = QStringLiteral("为什么？");
        const QString longText = QStringLiteral("老师让我们写一篇关于秋天的作文，可是我不知道从哪里开始写，应该先写景色还是先写自己的感受？");
        QTest::newRow("one line, no picture") << oneLine << QSize() << 0.0;
        QTest::newRow("a text of several lines") << longText << QSize() << 0.0;
        // Six lines: in whole pixels a line, as every row's text is measured and drawn.
        QTest::newRow("six lines") << QStringLiteral("一\n二\n三\n四\n五\n六") << QSize() << 0.0;
        QTest::newRow("no text, a wide picture") << QString() << QSize(400, 150) << W * 150 / 400;
        QTest::newRow("a 4:3 picture is limited to 9/16") << QString() << QSize(320, 240) << W * 9 / 16;
        QTest::newRow("text and a picture exactly 16:9") << oneLine << QSize(640, 360) << W * 9 / 16;
        QTest::newRow("a tall picture is limited to 9/16") << longText << QSize(300, 900) << W * 9 / 16;
        QTest::newRow("a picture that cannot be fetched") << oneLine << QSize(0, 0) << 0.0;
    }
    void headerHeight()
    {
        QFETCH(QString, text);
        QFETCH(QSize, picture);
        QFETCH(double, pictureHeight);
        ScreenHarness h;
        prepare();
        QJsonValue image = "";
        if (picture.isValid()) {
            const QString url = picture.isEmpty() ? h.server.url("/missing.png").toString()
                                                  : servePicture(h, "/ask.png", picture);
            if (picture.isEmpty())
                h.server.onPath("/missing.png", FixtureServer::text("", "text/plain", 404));
            image = pictureAt(url);
        }
        h.server.onAction("ask_reply_list", page(question(1002, "0", image, text), twoAnswers()));
        auto *detail = open(h);
        QVERIFY(detail);
        const double t = text.isNull() ? 0 : textHeight(text, AskTableHeader::kTitlePixelSize, W - 20);
        if (text.size() > 20)
            QVERIFY2(t > 2 * textHeight(QStringLiteral("为"), AskTableHeader::kTitlePixelSize, W), "wrapped");
        QCOMPARE(detail->header()->textHeight(), t);
        QCOMPARE(detail->header()->titleHeight(), t + 16);
        QTRY_VERIFY(!detail->pictureSizes()->isFetching());
        QCOMPARE(detail->header()->pictureHeight(), pictureHeight);
        QCOMPARE(detail->header()->height(), 85 + t + pictureHeight);
        h.render(QStringLiteral("question-header"));
        QQuickItem *title = h.findItem("headerTitleLabel");
        QVERIFY(title);
        QCOMPARE(title->height(), t + 16);
        // The text is drawn in exactly the height it was measured with.
        if (!text.isEmpty())
            QCOMPARE(title->property("contentHeight").toDouble(), t);
    }

    // An answer row: its text (17 points within 320) + 70, + (W - 20) x the
    // picture's height / its width once the picture is known; a picture that
    // cannot be fetched, an empty "max" or no picture adds nothing.
    void answerHeights_data()
    {
        QTest::addColumn<QString>("picture");  // "" none; "WxH" served; "404"; "empty max"
        QTest::addColumn<double>("pictureHeight");
        QTest::newRow("no picture") << "" << 0.0;
        QTest::newRow("1080 x 1920") << "1080x1920" << (W - 20) * 1920 / 1080;
        QTest::newRow("320 x 240") << "320x240" << (W - 20) * 240 / 320;
        QTest::newRow("cannot be fetched") << "404" << 0.0;
        QTest::newRow("empty max") << "empty max" << 0.0;
    }
    void answerHeights()
    {
        QFETCH(QString, picture);
        QFETCH(double, pictureHeight);
        ScreenHarness h;
        prepare();
        QJsonValue image = "";
        if (picture == "404") {
            h.server.onPath("/a.png", FixtureServer::text("", "text/plain", 404));
            image = pictureAt(h.server.url("/a.png").toString());
        } else if (picture == "empty max") {
            image = QJsonObject{{"max", ""}, {"min", "x"}};
        } else if (!picture.isEmpty()) {
            const QStringList wh = picture.split('x');
            image = pictureAt(servePicture(h, "/a.png", QSize(wh.at(0).toInt(), wh.at(1).toInt())));
        }
        const QString longText = QStringLiteral("可以画图理解：把一个圆平均分成六份，一半是三份，三分之一是两份，合起来就是五份。");
        const QString sixLines = QStringLiteral("第一步\n第二步\n第三步\n第四步\n第五步\n第六步");
        h.server.onAction("ask_reply_list", page(question(1002), {answer("1201", 1003, image, longText), answer("1202", 1004),
                                                                  answer("1203", 1005, "", sixLines)}));
        auto *detail = open(h);
        QVERIFY(detail);
        const double t = textHeight(longText, 17, 320);
        QVERIFY(t > textHeight(QStringLiteral("先"), 17, 320));
        QTRY_VERIFY(!detail->pictureSizes()->isFetching());
        QCOMPARE(rowHeight(detail, 0), t + 70 + pictureHeight);
        QCOMPARE(ScreenHarness::role(detail->list()->model(), 0, "textHeight").toDouble(), t);
        QCOMPARE(ScreenHarness::role(detail->list()->model(), 0, "pictureHeight").toDouble(), pictureHeight);
        QCOMPARE(rowHeight(detail, 1), textHeight(QStringLiteral("先通分。"), 17, 320) + 70);
        QCOMPARE(rowHeight(detail, 2), 6 * CellText::lineSpacing(17) + 70);
        h.render(QStringLiteral("answer-heights"));
        // Each answer's text on screen is drawn in exactly the height its row was measured with.
        QList<QQuickItem *> labels;
        std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
            if (item->objectName() == QLatin1String("headerTextLabel") && item->isVisible())
                labels << item;
            for (QQuickItem *child : item->childItems())
                collect(child);
        };
        collect(h.quickWindow()->contentItem());
        QVERIFY(labels.size() >= 2);
        for (QQuickItem *label : labels)
            QCOMPARE(label->property("contentHeight").toDouble(), label->height());
    }

    // Until a picture arrives its row has no picture part; when it arrives
    // that row alone is laid out again.
    void aRowIsLaidOutAgainWhenItsPictureArrives()
    {
        ScreenHarness h;
        prepare();
        const QByteArray bytes = PictureFiles::encoded(PictureFiles::halves(200, 400), "png");
        FixtureServer::Reply held = FixtureServer::text(bytes, "image/png");
        held.hold = true;
        h.server.onPath("/slow.png", held);
        h.server.onAction("ask_reply_list", page(question(1002), {answer("1201", 1003),
                                                                   answer("1202", 1004, pictureAt(h.server.url("/slow.png").toString()))}));
        auto *detail = open(h);
        QVERIFY(detail);
        const double t = textHeight(QStringLiteral("先通分。"), 17, 320);
        QCOMPARE(rowHeight(detail, 1), t + 70);
        QSignalSpy changed(detail->list()->model(), &QAbstractItemModel::dataChanged);
        QTRY_COMPARE(h.server.heldCount(), 1);
        h.server.release();
        QTRY_COMPARE(rowHeight(detail, 1), t + 70 + (W - 20) * 2);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 1);
        QCOMPARE(rowHeight(detail, 0), t + 70);
    }

    // `adopt` as the server sends it: adopted only when its integer value is
    // at least 1, on the question list's cards and on the detail alike; the
    // asker's adopt buttons show exactly while no answer is adopted, and the
    // mark only on the adopted answer (compared as text).
    void adoptedReading_data()
    {
        QTest::addColumn<QJsonValue>("adopt");
        QTest::addColumn<bool>("adopted");
        QTest::addColumn<int>("markedRow");  // -1: none
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << false << -1;
        QTest::newRow("\"0\"") << QJsonValue("0") << false << -1;
        QTest::newRow("\"\"") << QJsonValue("") << false << -1;
        QTest::newRow("\"1\" (no such answer)") << QJsonValue("1") << true << -1;
        QTest::newRow("\"1202\"") << QJsonValue("1202") << true << 1;
        QTest::newRow("1202 as a number") << QJsonValue(1202) << true << 1;
    }
    void adoptedReading()
    {
        QFETCH(QJsonValue, adopt);
        QFETCH(bool, adopted);
        QFETCH(int, markedRow);
        const QJsonObject ask = question(1001, adopt);
        // The question list's card.
        const LKAsk card = *LKSqlParser::parserAskWithDic(ask);
        QVariant cardAdopted;
        for (const auto &role : LKJiaoliuTableViewCell1::roles())
            if (role.name == "adopted")
                cardAdopted = role.value(card);
        QCOMPARE(cardAdopted, QVariant(adopted));
        // The detail, seen by the asker.
        ScreenHarness h;
        prepare();
        h.server.onAction("ask_reply_list", page(ask, twoAnswers()));
        auto *detail = open(h);
        QVERIFY(detail);
        QCOMPARE(detail->isAdopted(), adopted);
        QVERIFY(detail->isAsker());
        QCOMPARE(detail->showsAdoptButton(), !adopted);
        for (int row = 0; row < 2; ++row)
            QCOMPARE(detail->showsAdoptMark(row), row == markedRow);
        h.render();
        QCOMPARE(bool(h.findItem("adoptButton")), !adopted);
        QCOMPARE(bool(h.findItem("adoptImageView")), markedRow >= 0);
    }

    // Adoption: only the asker, only while no answer is adopted, one request
    // however often tapped; then the question and its answers are asked again.
    void adoption_data()
    {
        QTest::addColumn<QJsonValue>("user");
        QTest::addColumn<QJsonValue>("adopt");
        QTest::addColumn<bool>("sent");
        QTest::newRow("the asker, open") << QJsonValue(1001) << QJsonValue("0") << true;
        QTest::newRow("the asker, adopted already") << QJsonValue(1001) << QJsonValue("1202") << false;
        QTest::newRow("another pupil") << QJsonValue(1002) << QJsonValue("0") << false;
        QTest::newRow("signed out") << QJsonValue(QJsonValue::Undefined) << QJsonValue("0") << false;
    }
    void adoption()
    {
        QFETCH(QJsonValue, user);
        QFETCH(QJsonValue, adopt);
        QFETCH(bool, sent);
        ScreenHarness h;
        prepare();
        signIn(user);
        h.server.onAction("ask_reply_list", page(question(1001, adopt), twoAnswers()));
        FixtureServer::Reply held = FixtureServer::json({{"state", 1}, {"result", "采纳成功"}});
        held.hold = true;
        h.server.onAction("ask_reply_adopt", held);
        auto *detail = open(h);
        QVERIFY(detail);
        h.render();
        if (sent) {
            QVERIFY(h.click("adoptButton"));
        } else {
            QVERIFY(!h.findItem("adoptButton"));
            NotificationCenter::defaultCenter().post("adoptreply", QStringLiteral("1202"));
        }
        // A second tap, also through the notification, while it is under way.
        detail->adopt(1);
        NotificationCenter::defaultCenter().post("adoptreply", QStringLiteral("1201"));
        QCOMPARE(h.sent("ask_reply_adopt"), sent ? 1 : 0);
        if (!sent)
            return;
        QTRY_COMPARE(h.server.requestsFor("ask_reply_adopt").size(), 1);
        QCOMPARE(h.server.requestsFor("ask_reply_adopt").first().json.value("id"), QJsonValue("1201"));
        // Accepted: the question counts as adopted at once, and the page is asked again.
        h.server.onAction("ask_reply_list", page(question(1001, "1201"), twoAnswers()));
        h.server.release();
        QTRY_COMPARE(h.server.requestsFor("ask_reply_list").size(), 2);
        QVERIFY(ScreenHarness::settled(detail->list()));
        QVERIFY(detail->isAdopted());
        QVERIFY(!detail->showsAdoptButton());
        QVERIFY(detail->showsAdoptMark(0));
        QVERIFY(!detail->showsAdoptMark(1));
        detail->adopt(1);
        QCOMPARE(h.sent("ask_reply_adopt"), 1);
    }

    // A refused or failed adoption changes nothing and lets the asker try again.
    void adoptionFails_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("state");
        QTest::newRow("refused") << 200 << 0;
        QTest::newRow("http 500") << 500 << 1;
    }
    void adoptionFails()
    {
        QFETCH(int, status);
        QFETCH(int, state);
        ScreenHarness h;
        prepare();
        h.server.onAction("ask_reply_list", page(question(1001), twoAnswers()));
        h.server.onAction("ask_reply_adopt", FixtureServer::json({{"state", state}}, status));
        auto *detail = open(h);
        QVERIFY(detail);
        detail->adopt(0);
        QVERIFY(h.waitHandled("ask_reply_adopt"));
        QCOMPARE(h.sent("ask_reply_adopt"), 1);
        QVERIFY(!detail->isAdopted());
        QCOMPARE(h.server.requestsFor("ask_reply_list").size(), 1);
        detail->adopt(0);
        QTRY_COMPARE(h.server.requestsFor("ask_reply_adopt").size(), 2);
    }

    // The bar is offered to a signed-in pupil who is not the asker and whose
    // answer is not among those shown.
    void answerBarRule_data()
    {
        QTest::addColumn<QJsonValue>("user");
        QTest::addColumn<QJsonArray>("answers");
        QTest::addColumn<bool>("offered");
        QTest::newRow("signed out") << QJsonValue(QJsonValue::Undefined) << twoAnswers() << false;
        QTest::newRow("the asker") << QJsonValue(1001) << twoAnswers() << false;
        QTest::newRow("another pupil") << QJsonValue(1009) << twoAnswers() << true;
        QTest::newRow("no answers yet") << QJsonValue(1009) << QJsonArray() << true;
        QTest::newRow("the asker, no answers yet") << QJsonValue(1001) << QJsonArray() << false;
        QTest::newRow("answered already") << QJsonValue(1003) << twoAnswers() << false;
        QTest::newRow("answered, id as text") << QJsonValue("1003") << twoAnswers() << false;
    }
    void answerBarRule()
    {
        QFETCH(QJsonValue, user);
        QFETCH(QJsonArray, answers);
        QFETCH(bool, offered);
        ScreenHarness h;
        prepare();
        signIn(user);
        h.server.onAction("ask_reply_list", page(question(1001), answers));
        auto *detail = open(h);
        QVERIFY(detail);
        QCOMPARE(detail->showtext(), offered);
        QCOMPARE(detail->replyBar()->isTaken(), offered);
        if (offered) {
            QCOMPARE(bar()->delegate(), static_cast<InputFunctionViewDelegate *>(detail));
            QVERIFY(!bar()->isHidden());
            QCOMPARE(detail->replyBar()->contentInsetBottom(), 40.0);
        }
        h.render(offered ? QStringLiteral("question-detail-bar") : QString());
    }

    // Answering: a text (with the empty picture dictionary) or a picture (the
    // full-screen recipe, its size as 1080 x 1920, no text), under the
    // question; then the bar goes, its text is emptied and the page is asked
    // again. An empty text sends nothing.
    void answering_data()
    {
        QTest::addColumn<QString>("what");  // "text", "picture", "empty"
        QTest::newRow("text") << "text";
        QTest::newRow("picture") << "picture";
        QTest::newRow("empty text") << "empty";
    }
    void answering()
    {
        QFETCH(QString, what);
        ScreenHarness h;
        prepare();
        signIn(1009);
        h.server.onAction("ask_reply_list", page(question(1001), twoAnswers()));
        auto *detail = open(h);
        QVERIFY(detail);
        QVERIFY(detail->showtext());
        if (what == "picture") {
            QImage photo(400, 300, QImage::Format_RGB32);
            photo.fill(Qt::green);
            h.env->pickers->pictures = {photo};
            bar()->openPicLibrary();
        } else {
            bar()->textViewDidChange(what == "text" ? QStringLiteral("答案是 5/6。") : QString());
            bar()->sendMessage();
        }
        if (what == "empty") {
            QCOMPARE(h.sent("ask_reply_post"), 0);
            QVERIFY(detail->showtext());
            return;
        }
        // The reload brings the pupil's answer.
        h.server.onAction("ask_reply_list", page(question(1001), {answer("1201", 1002), answer("1203", 1009)}));
        QTRY_COMPARE(h.server.requestsFor("ask_reply_post").size(), 1);
        QJsonObject body = h.server.requestsFor("ask_reply_post").first().json;
        QCOMPARE(body.value("parent"), QJsonValue("101"));
        QCOMPARE(body.value("author"), QJsonValue(1009));
        if (what == "text") {
            QCOMPARE(body.value("text"), QJsonValue("答案是 5/6。"));
            QCOMPARE(body.value("image"), QJsonValue(QJsonObject()));
        } else {
            QCOMPARE(body.value("text"), QJsonValue(""));
            const QJsonObject image = body.value("image").toObject();
            QCOMPARE(image.value("width"), QJsonValue(1080.0));
            QCOMPARE(image.value("height"), QJsonValue(1920.0));
            QCOMPARE(QImage::fromData(QByteArray::fromBase64(image.value("max").toString().toLatin1())).size(),
                     QSize(1080, 1920));
            QCOMPARE(QImage::fromData(QByteArray::fromBase64(image.value("min").toString().toLatin1())).size(),
                     QSize(200, 200));
        }
        QTRY_COMPARE(h.server.requestsFor("ask_reply_list").size(), 2);
        QVERIFY(ScreenHarness::settled(detail->list()));
        QVERIFY(!detail->showtext());
        QVERIFY(bar()->isHidden());
        QCOMPARE(bar()->TextViewInput()->text(), QString());
        QCOMPARE(ScreenHarness::rowsOf(detail->list()->model(), "replyid"), (QStringList{"1201", "1203"}));
    }

    // After answering, coming back from another screen shows no bar, so no
    // second answer (nor a text to another screen's bar delegate) can be
    // posted; while the pupil may still answer, coming back shows it again
    // with the detail as its delegate.
    void theBarOnComingBack_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::newRow("not answered yet") << false;
        QTest::newRow("answered") << true;
    }
    void theBarOnComingBack()
    {
        QFETCH(bool, answered);
        ScreenHarness h;
        prepare();
        signIn(1009);
        h.server.onAction("ask_reply_list", page(question(1001), twoAnswers()));
        auto *detail = open(h);
        QVERIFY(detail);
        if (answered) {
            h.server.onAction("ask_reply_list", page(question(1001), {answer("1203", 1009)}));
            bar()->textViewDidChange(QStringLiteral("答案"));
            bar()->sendMessage();
            QTRY_COMPARE(h.server.requestsFor("ask_reply_list").size(), 2);
            QVERIFY(ScreenHarness::settled(detail->list()));
        }
        // A discussion (another bar host) opened and left again.
        detail->didSelectRowAtIndexPath(0);
        auto *discussion = qobject_cast<LKAskDiscussListTableViewController *>(h.navigation()->topViewController());
        QVERIFY(discussion);
        QVERIFY(h.waitForView(discussion));
        h.pop();
        QTRY_COMPARE(h.navigation()->topViewController(), detail);
        QCOMPARE(bar()->isHidden(), answered);
        if (!answered) {
            QCOMPARE(bar()->delegate(), static_cast<InputFunctionViewDelegate *>(detail));
            return;
        }
        const int posts = h.sent("ask_reply_post");
        bar()->textViewDidChange(QStringLiteral("第二个答案"));
        if (!bar()->isHidden())
            bar()->sendMessage();
        QCOMPARE(h.sent("ask_reply_post"), posts);
        QCOMPARE(h.sent("ask_discuss_post"), 0);
    }

    // A failed post leaves the typed text and the bar.
    void aFailedAnswerKeepsTheText()
    {
        ScreenHarness h;
        prepare();
        signIn(1009);
        h.server.onAction("ask_reply_list", page(question(1001), twoAnswers()));
        h.server.onAction("ask_reply_post", FixtureServer::json({{"state", 0}, {"result", "不能重复回答"}}));
        auto *detail = open(h);
        QVERIFY(detail);
        bar()->textViewDidChange(QStringLiteral("答案"));
        bar()->sendMessage();
        QVERIFY(h.waitHandled("ask_reply_post"));
        QCOMPARE(h.sent("ask_reply_post"), 1);
        QCOMPARE(bar()->TextViewInput()->text(), QStringLiteral("答案"));
        QVERIFY(!bar()->isHidden());
        QVERIFY(detail->showtext());
        QCOMPARE(h.server.requestsFor("ask_reply_list").size(), 1);
    }

    // A failed load ends the pull-down, leaving rows and header as they were.
    void aFailedLoadEndsThePullDown_data() { FailingReplies::addRows(); }
    void aFailedLoadEndsThePullDown()
    {
        QFETCH(QString, failure);
        ScreenHarness h;
        prepare();
        auto *detail = open(h);
        QVERIFY(detail);
        h.server.onAction("ask_reply_list", FailingReplies::reply(failure, {{"state", 1}}, {{"result", "问题不存在"}}));
        detail->headerRereshing();
        QVERIFY(detail->list()->isHeaderRefreshing());
        QVERIFY(ScreenHarness::settled(detail->list()));
        QCOMPARE(detail->askReplyList()->count(), 10);
        QCOMPARE(detail->header()->name(), QStringLiteral("小明同学"));
        QVERIFY(h.alertMessages().isEmpty());
    }

    // A tap on an answer opens its discussion, writable for the asker and the
    // answerer only; on an avatar that pupil's page; on the question's picture
    // the photo browser over its full picture.
    void taps_data()
    {
        QTest::addColumn<QJsonValue>("user");
        QTest::addColumn<bool>("showtext");
        QTest::newRow("the asker") << QJsonValue(1001) << true;
        QTest::newRow("the answerer") << QJsonValue(1003) << true;
        QTest::newRow("another pupil") << QJsonValue(1009) << false;
        QTest::newRow("signed out") << QJsonValue(QJsonValue::Undefined) << false;
    }
    void taps()
    {
        QFETCH(QJsonValue, user);
        QFETCH(bool, showtext);
        ScreenHarness h;
        prepare();
        signIn(user);
        const QString picture = servePicture(h, "/ask.png", QSize(320, 240));
        h.server.onAction("ask_reply_list", page(question(1001, "0", pictureAt(picture)), twoAnswers()));
        auto *detail = open(h);
        QVERIFY(detail);
        h.render();
        QVERIFY(h.click("borderView"));  // the first answer (1202 by 1003 is the second)
        auto *discussion = qobject_cast<LKAskDiscussListTableViewController *>(h.navigation()->topViewController());
        QVERIFY(discussion);
        QCOMPARE(discussion->replyid(), QStringLiteral("1201"));
        h.pop();
        QTRY_COMPARE(h.navigation()->topViewController(), detail);
        detail->didSelectRowAtIndexPath(1);
        discussion = qobject_cast<LKAskDiscussListTableViewController *>(h.navigation()->topViewController());
        QVERIFY(discussion);
        QCOMPARE(discussion->replyid(), QStringLiteral("1202"));
        QCOMPARE(discussion->showtext(), showtext);
        h.pop();
        QTRY_COMPARE(h.navigation()->topViewController(), detail);

        h.render();
        QVERIFY(h.click("headerImageView"));
        QTRY_VERIFY(h.topStandIn());
        QCOMPARE(h.topStandIn()->given().value("userid"), QVariant("1001"));
        h.pop();
        QTRY_COMPARE(h.navigation()->topViewController(), detail);
        detail->touchedUserheaderImageWithUserid(QStringLiteral("1003"));
        QCOMPARE(h.topStandIn()->given().value("userid"), QVariant("1003"));
        h.pop();
        QTRY_COMPARE(h.navigation()->topViewController(), detail);

        QTRY_VERIFY(detail->header()->pictureHeight() > 0);
        h.render();
        QVERIFY(h.click("headercontentImageView"));
        auto *browser = qobject_cast<PhotoBrowser *>(h.window->rootViewController()->presentedViewController());
        QVERIFY(browser);
        QCOMPARE(browser->count(), 1);
        browser->tap();
    }

    // A detail left while its load, an answer or an adoption is under way is
    // never called back; the bar then calls nobody.
    void leftWhileARequestIsUnderWay_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("status");
        QTest::newRow("load") << "ask_reply_list" << 200;
        QTest::newRow("load fails") << "ask_reply_list" << 500;
        QTest::newRow("answer") << "ask_reply_post" << 200;
        QTest::newRow("adoption") << "ask_reply_adopt" << 200;
        QTest::newRow("picture size") << "picture" << 200;
    }
    void leftWhileARequestIsUnderWay()
    {
        QFETCH(QString, action);
        QFETCH(int, status);
        ScreenHarness h;
        prepare();
        signIn(action == "ask_reply_adopt" ? 1001 : 1009);
        const QByteArray bytes = PictureFiles::encoded(PictureFiles::halves(100, 100), "png");
        FixtureServer::Reply picture = FixtureServer::text(bytes, "image/png");
        picture.hold = action == "picture";
        h.server.onPath("/p.png", picture);
        h.server.onAction("ask_reply_list",
                          page(question(1001), {answer("1201", 1002, pictureAt(h.server.url("/p.png").toString()))}));
        auto *detail = open(h);
        const bool pictureSize = action == "picture";  // held by its path above
        LeftWhileUnderWay::check(h, detail,
                                 {.action = pictureSize ? QString() : action,
                                  .status = status,
                                  .start =
                                      [&] {
                                          if (action == "ask_reply_list") {
                                              detail->headerRereshing();
                                          } else if (action == "ask_reply_post") {
                                              bar()->textViewDidChange(QStringLiteral("答案"));
                                              bar()->sendMessage();
                                          } else if (action == "ask_reply_adopt") {
                                              detail->adopt(0);
                                          }
                                      },
                                  .barAction = "ask_reply_post",
                                  .handled = pictureSize ? std::function<bool()>([] { return !PictureLoader::shared()->isLoading(); })
                                                     : std::function<bool()>()});
        QCOMPARE(h.sent("ask_reply_post"), action == "ask_reply_post" ? 1 : 0);
    }
};

QTEST_MAIN(TestQuestionDetail)
#include "tst_questiondetail.moc"
