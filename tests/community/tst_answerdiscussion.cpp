// The answer discussion in the real offscreen window (ScreenHarness) against
// the fixture server on loopback: the bubbles of one load (the answer on the
// own side, the asker's entries on the other side), the header's height, the
// pull-down reloading the whole discussion, posting a text or a picture (the
// request's members, the bubble added on the sender's side, then a reload),
// a failed post, the read-only discussion, the sign-in gate of the bar, and a
// discussion left while its requests are under way.
#include "LeftWhileUnderWay.h"
#include "ScreenHarness.h"
#include "SignedIn.h"
#include "StandInScreen.h"

#include "AllScreens.h"
#include "AskTableHeader.h"
#include "ChatMessage.h"
#include "InputFunctionView.h"
#include "LKAskDiscussListTableViewController.h"
#include "LKUtileClass.h"
#include "NavigationController.h"
#include "PhotoBrowser.h"
#include "PictureLoader.h"
#include "CellText.h"
#include "Window.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

namespace {
constexpr double W = Window::kWidth;
const QString kDiscussion = QStringLiteral("LKAskDiscussListTableViewController");

// The lookup lists stored and the sample pupil (1001, who asked question 101)
// signed in, as after a launch (a harness starts with empty user defaults).
void prepare()
{
    LKUtileClass::saveAppInitWithInitDic(ScreenHarness::samples().answerFor({{"action", "app_init"}}));
    signIn(1001);
}

// Whether the sign-in screen (its stand-in) was shown.
bool loginShown(ScreenHarness &h)
{
    const ViewController *presented = h.window->rootViewController()->presentedViewController();
    return (presented && presented->objectName() == QLatin1String("LKLoginTableViewController"))
        || (h.topStandIn() && h.topStandIn()->identifier() == QLatin1String("LKLoginTableViewController"));
}

InputFunctionView *bar()
{
    return InputFunctionView::shareinputView();
}

LKAskDiscussListTableViewController *open(ScreenHarness &h, bool showtext = true, const QString &replyid = "1202")
{
    return h.openScreen<LKAskDiscussListTableViewController>(kDiscussion, {{"replyid", replyid}, {"showtext", showtext}});
}

// "text@side" of every bubble ("picture@side" for a picture).
QStringList bubbles(LKAskDiscussListTableViewController *d)
{
    QStringList out;
    ChatModel *m = d->chatmodel();
    for (int i = 0; i < m->count(); ++i) {
        const bool picture = m->value(i, "kind").toInt() == ChatMessage::Picture;
        out << (picture ? QStringLiteral("picture") : m->value(i, "text").toString()) + "@"
                   + QString::number(m->value(i, "side").toInt());
    }
    return out;
}

QJsonObject person(int id)
{
    return {{"id", id}, {"name", "用户" + QString::number(id)}, {"face", ""}};
}

QJsonObject entry(int author, const QString &text)
{
    return {{"author", person(author)}, {"time", "1733900000"}, {"text", text}, {"image", QJsonObject{{"max", ""}}}};
}

FixtureServer::Reply discussion(const QJsonArray &entries, const QJsonValue &image = "")
{
    const QJsonObject ask{{"id", "101"}, {"author", person(1001)}, {"text", "1/2 + 1/3 等于多少？"}, {"grade", "1"},
                          {"subject", "1"}, {"money", "5"}, {"time", "1733899700"}, {"image", image}};
    return FixtureServer::json({{"state", 1}, {"ask", ask}, {"reply", entry(1003, "先通分。")}, {"list", entries}});
}
}

class TestAnswerDiscussion : public QObject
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

    // The sample discussion: "ask_discuss_list" with the answer's id; the
    // answer's bubble on the own side, the asker's entries on the other side
    // for every reader, the answerer's on the own side; the question above.
    void bubblesFromALoad_data()
    {
        QTest::addColumn<QJsonValue>("reader");
        QTest::newRow("the asker") << QJsonValue(1001);
        QTest::newRow("the answerer") << QJsonValue(1003);
        QTest::newRow("signed out") << QJsonValue(QJsonValue::Undefined);
    }
    void bubblesFromALoad()
    {
        QFETCH(QJsonValue, reader);
        ScreenHarness h;
        prepare();
        signIn(reader);
        auto *d = open(h);
        QVERIFY(d);
        QCOMPARE(d->title(), QStringLiteral("答案讨论"));
        const auto requests = h.server.requestsFor("ask_discuss_list");
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().json.value("id"), QJsonValue("1202"));
        QCOMPARE(bubbles(d), (QStringList{"先找最小公倍数 6，再相加。@0", "为什么最小公倍数是 6？@1",
                                          "因为 2 和 3 的公倍数里最小的是 6：6、12、18……@0", "picture@0",
                                          "明白了，谢谢！@1"}));
        QCOMPARE(d->list()->headerPullText(), QStringLiteral("下拉加载更多"));
        QCOMPARE(d->list()->headerReleaseText(), QStringLiteral("松开开始加载"));
        QCOMPARE(d->list()->headerRefreshingText(), QStringLiteral("正在加载数据..."));
        QVERIFY(!d->list()->hasFooter());
        QCOMPARE(d->header()->name(), QStringLiteral("小明同学"));
        QCOMPARE(d->header()->categoryText(), QStringLiteral("一年级-语文"));
        h.render(QStringLiteral("discussion"));
    }

    // The header: 80 + the text wrapped at the title's width + 9/16 of the
    // screen width with a picture, whatever its proportions.
    void headerHeight_data()
    {
        QTest::addColumn<QJsonValue>("image");
        QTest::addColumn<double>("picture");
        QTest::newRow("no picture") << QJsonValue("") << 0.0;
        QTest::newRow("a picture") << QJsonValue(QJsonObject{{"max", "http://127.0.0.1:9/a.jpg"}, {"min", "http://127.0.0.1:9/b.jpg"}})
                                   << W * 9 / 16;
    }
    void headerHeight()
    {
        QFETCH(QJsonValue, image);
        QFETCH(double, picture);
        ScreenHarness h;
        prepare();
        h.server.onAction("ask_discuss_list", discussion({}, image));
        auto *d = open(h);
        QVERIFY(d);
        const double t = CellText::wrappedHeight(QStringLiteral("1/2 + 1/3 等于多少？"), AskTableHeader::kTitlePixelSize, W - 20);
        QVERIFY(t > 0);
        QCOMPARE(d->header()->height(), 80 + t + picture);
        // Without entries: the answer's bubble alone, on the own side.
        QCOMPARE(bubbles(d), QStringList{"先通分。@0"});
    }

    // Every pull-down asks the whole discussion again and replaces every
    // bubble; a failed one ends the header and leaves them.
    void pullDownReloadsTheWhole()
    {
        ScreenHarness h;
        prepare();
        h.server.onAction("ask_discuss_list", discussion({entry(1001, "为什么？")}));
        auto *d = open(h);
        QVERIFY(d);
        QCOMPARE(bubbles(d), (QStringList{"先通分。@0", "为什么？@1"}));
        h.server.onAction("ask_discuss_list", discussion({entry(1001, "为什么？"), entry(1003, "因为……")}));
        d->headerRereshing();
        QVERIFY(ScreenHarness::settled(d->list()));
        QCOMPARE(bubbles(d), (QStringList{"先通分。@0", "为什么？@1", "因为……@0"}));
        h.server.onAction("ask_discuss_list", FixtureServer::json({{"state", 1}}, 500));
        d->headerRereshing();
        QVERIFY(d->list()->isHeaderRefreshing());
        QVERIFY(ScreenHarness::settled(d->list()));
        QCOMPARE(bubbles(d), (QStringList{"先通分。@0", "为什么？@1", "因为……@0"}));
        QCOMPARE(h.server.requestsFor("ask_discuss_list").size(), 3);
        for (const auto &r : h.server.requestsFor("ask_discuss_list"))
            QCOMPARE(r.json.value("id"), QJsonValue("1202"));
    }

    // Posting: a text (with the empty picture dictionary) or a picture (the
    // full-screen recipe, no text) under the answer; on success its bubble
    // is added at once on the sender's side (the other side for the asker),
    // the text emptied, and the whole discussion asked again.
    void posting_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QJsonValue>("sender");
        QTest::addColumn<int>("side");
        QTest::newRow("text by the asker") << "text" << QJsonValue(1001) << 1;
        QTest::newRow("text by the answerer") << "text" << QJsonValue(1003) << 0;
        QTest::newRow("picture by the asker") << "picture" << QJsonValue(1001) << 1;
        QTest::newRow("picture by the answerer, id as text") << "picture" << QJsonValue("1003") << 0;
        QTest::newRow("empty text") << "empty" << QJsonValue(1001) << 0;
    }
    void posting()
    {
        QFETCH(QString, what);
        QFETCH(QJsonValue, sender);
        QFETCH(int, side);
        ScreenHarness h;
        prepare();
        signIn(sender);
        h.server.onAction("ask_discuss_list", discussion({}));
        auto *d = open(h);
        QVERIFY(d);
        QVERIFY(d->replyBar()->isTaken());
        QCOMPARE(bar()->delegate(), static_cast<InputFunctionViewDelegate *>(d));
        // The reload is held, so the bubble added at once can be seen.
        FixtureServer::Reply held = discussion({entry(1001, "为什么？")});
        held.hold = true;
        h.server.onAction("ask_discuss_list", held);
        if (what == "picture") {
            QImage photo(300, 200, QImage::Format_RGB32);
            photo.fill(Qt::blue);
            h.env->pickers->pictures = {photo};
            bar()->openPicLibrary();
        } else {
            bar()->textViewDidChange(what == "text" ? QStringLiteral("为什么？") : QString());
            bar()->sendMessage();
        }
        if (what == "empty") {
            QCOMPARE(h.sent("ask_discuss_post"), 0);
            QCOMPARE(bubbles(d), QStringList{"先通分。@0"});
            return;
        }
        QTRY_COMPARE(h.server.requestsFor("ask_discuss_list").size(), 2);
        const QJsonObject body = h.server.requestsFor("ask_discuss_post").first().json;
        QCOMPARE(body.value("parent"), QJsonValue("1202"));
        QCOMPARE(body.value("author"), sender);
        if (what == "text") {
            QCOMPARE(body.value("text"), QJsonValue("为什么？"));
            QCOMPARE(body.value("image"), QJsonValue(QJsonObject()));
            QCOMPARE(bubbles(d), (QStringList{"先通分。@0", "为什么？@" + QString::number(side)}));
            QCOMPARE(bar()->TextViewInput()->text(), QString());
        } else {
            QCOMPARE(body.value("text"), QJsonValue(""));
            const QJsonObject image = body.value("image").toObject();
            QCOMPARE(image.value("width"), QJsonValue(1080.0));
            QCOMPARE(image.value("height"), QJsonValue(1920.0));
            QCOMPARE(bubbles(d), (QStringList{"先通分。@0", "picture@" + QString::number(side)}));
            QCOMPARE(d->chatmodel()->value(1, "picture").value<QImage>().size(), QSize(300, 200));
        }
        h.render(QStringLiteral("discussion-sent"));
        // The reload replaces the bubble with the server's list.
        h.server.release();
        QVERIFY(ScreenHarness::settled(d->list()));
        QCOMPARE(bubbles(d), (QStringList{"先通分。@0", "为什么？@1"}));
    }

    // A failed or refused post adds no bubble and leaves the typed text.
    void aFailedPost_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("state");
        QTest::newRow("refused") << 200 << 0;
        QTest::newRow("http 500") << 500 << 1;
    }
    void aFailedPost()
    {
        QFETCH(int, status);
        QFETCH(int, state);
        ScreenHarness h;
        prepare();
        h.server.onAction("ask_discuss_list", discussion({}));
        h.server.onAction("ask_discuss_post", FixtureServer::json({{"state", state}}, status));
        auto *d = open(h);
        QVERIFY(d);
        bar()->textViewDidChange(QStringLiteral("为什么？"));
        bar()->sendMessage();
        QVERIFY(h.waitHandled("ask_discuss_post"));
        QCOMPARE(h.sent("ask_discuss_post"), 1);
        QCOMPARE(bubbles(d), QStringList{"先通分。@0"});
        QCOMPARE(bar()->TextViewInput()->text(), QStringLiteral("为什么？"));
        QCOMPARE(h.server.requestsFor("ask_discuss_list").size(), 1);
    }

    // Without showtext the discussion is read-only: no bar, no room for it.
    void readOnly()
    {
        ScreenHarness h;
        prepare();
        auto *d = open(h, false);
        QVERIFY(d);
        QVERIFY(!d->replyBar()->isTaken());
        QCOMPARE(d->replyBar()->contentInsetBottom(), 0.0);
        QVERIFY(bar()->delegate() != static_cast<InputFunctionViewDelegate *>(d));
    }

    // Opened with showtext by a signed-out pupil: the bar shows, and sending
    // opens the sign-in screen and posts nothing.
    void signedOutWithTheBar()
    {
        ScreenHarness h;
        prepare();
        signIn(QJsonValue::Undefined);
        auto *d = open(h);
        QVERIFY(d);
        QVERIFY(!bar()->isHidden());
        bar()->textViewDidChange(QStringLiteral("为什么？"));
        bar()->sendMessage();
        QTRY_VERIFY(loginShown(h));
        QCOMPARE(h.sent("ask_discuss_post"), 0);
    }

    // Taps: the header's avatar opens the asker's page, a bubble's avatar its
    // sender's, the question's picture the photo browser.
    void taps()
    {
        ScreenHarness h;
        prepare();
        auto *d = open(h);
        QVERIFY(d);
        h.render();
        QVERIFY(h.click("headerImageView"));
        QTRY_VERIFY(h.topStandIn());
        QCOMPARE(h.topStandIn()->given().value("userid"), QVariant("1001"));
        h.pop();
        QTRY_COMPARE(h.navigation()->topViewController(), d);
        d->chatmodel()->touchAvatar(2);
        QTRY_VERIFY(h.topStandIn());
        QCOMPARE(h.topStandIn()->given().value("userid"), QVariant("1003"));
        h.pop();
        QTRY_COMPARE(h.navigation()->topViewController(), d);
        d->touchImageVIew();
        auto *browser = qobject_cast<PhotoBrowser *>(h.window->rootViewController()->presentedViewController());
        QVERIFY(browser);
        QCOMPARE(browser->count(), 1);
        browser->tap();
    }

    // A discussion left while its load or a post is under way is never called back.
    void leftWhileARequestIsUnderWay_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("status");
        QTest::newRow("load") << "ask_discuss_list" << 200;
        QTest::newRow("load fails") << "ask_discuss_list" << 500;
        QTest::newRow("text") << "ask_discuss_post" << 200;
        QTest::newRow("picture") << "picture" << 200;
    }
    void leftWhileARequestIsUnderWay()
    {
        QFETCH(QString, action);
        QFETCH(int, status);
        ScreenHarness h;
        prepare();
        auto *d = open(h);
        LeftWhileUnderWay::check(h, d,
                                 {.action = action == "picture" ? QStringLiteral("ask_discuss_post") : action,
                                  .status = status,
                                  .start =
                                      [&] {
                                          if (action == "ask_discuss_list") {
                                              d->headerRereshing();
                                          } else if (action == "picture") {
                                              h.env->pickers->pictures = {QImage(20, 20, QImage::Format_RGB32)};
                                              bar()->openPicLibrary();
                                          } else {
                                              bar()->textViewDidChange(QStringLiteral("为什么？"));
                                              bar()->sendMessage();
                                          }
                                      },
                                  .barAction = "ask_discuss_post"});
    }
};

QTEST_MAIN(TestAnswerDiscussion)
#include "tst_answerdiscussion.moc"
