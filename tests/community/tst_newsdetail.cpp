// A news article and its replies (LKNewsDetailTableViewController) against
// the sample answers over loopback HTTP and the virtual clock, in the real
// offscreen window with the real web view (ScreenHarness): the replies'
// head-item pages (through the paged-list convention check), the header's
// height from the loaded article, the first page held until the article has
// loaded and shown in one step (also when the article fails to load), the
// comment and reply-to-reply modes with what a reply carries, the bar's look
// when the screen comes back, and sending: text, picture, empty, signed out,
// failed.
#include "FailingReplies.h"
#include "PagedListCheck.h"
#include "ScreenHarness.h"
#include "SignedIn.h"
#include "StandInScreen.h"

#include "AllScreens.h"
#include "InputFunctionView.h"
#include "JsonValue.h"
#include "LKNewsDetailTableViewController.h"
#include "LKUtileClass.h"
#include "NavigationController.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "ReplyTarget.h"
#include "Window.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QSignalSpy>
#include <QtTest>

namespace {
const QString kDetail = QStringLiteral("LKNewsDetailTableViewController");
constexpr qreal W = Window::kWidth;
const QRectF kPictureButton(5, 5, 30, 30);
const QRectF kTextView(45, 5, W - 90, 30);
const QRectF kTextViewReplying(5, 5, W - 90, 30);

InputFunctionView *bar()
{
    return InputFunctionView::shareinputView();
}

QImage photo(int width = 64, int height = 48)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return image;
}

// The replies' ids in the sample's first page (after the article) and second page.
QStringList sampleReplies(int start)
{
    QStringList out;
    QJsonArray list =
        ScreenHarness::samples().answerFor({{"action", "news_detail"}, {"start", start}}).value("list").toArray();
    if (start == -1)
        list.removeFirst();
    for (const QJsonValue &v : list)
        out << JsonValue::textForm(v.toObject().value("id"));
    return out;
}

QStringList rows(LKNewsDetailTableViewController *screen)
{
    return ScreenHarness::rowsOf(screen->list()->model(), "replyid");
}

QList<int> askedStarts(const ScreenHarness &h)
{
    QList<int> out;
    for (const FixtureServer::Request &r : h.server.requestsFor("news_detail"))
        out << r.json.value("start").toInt(-99);
    return out;
}

// The first page of the sample with its article's HTML replaced.
FixtureServer::Reply withHtml(const FixtureServer::Request &r, const QString &html)
{
    QJsonObject answer = ScreenHarness::samples().answerFor(r.json);
    QJsonArray list = answer.value("list").toArray();
    QJsonObject article = list.first().toObject();
    article.insert("html", html);
    list.replace(0, article);
    answer.insert("list", list);
    return FixtureServer::json(answer);
}
}

class TestNewsDetail : public QObject
{
    Q_OBJECT

    LKNewsDetailTableViewController *open(ScreenHarness &h, const QString &newsid = QStringLiteral("301"))
    {
        return h.openScreen<LKNewsDetailTableViewController>(kDetail, {{"newsid", newsid}});
    }

private slots:
    void initTestCase()
    {
        registerAllScreens();
        ScreenHarness::standIn(QStringLiteral("LKFourthTableViewController"));
        ScreenHarness::failOnQmlWarnings();
    }
    void cleanup() { bar()->TextViewInput()->setText(QString()); }

    // The replies follow the paged-list convention in head-item pages of "news_detail" for the article.
    void pagedList_data() { PagedListCheck::addCases(); }
    void pagedList()
    {
        PagedListCheck::run({.identifier = kDetail,
                             .properties = {{"newsid", "301"}},
                             .action = "news_detail",
                             .members = {{"parent", "301"}},
                             .rowRole = "replyid",
                             .header = {"下拉加载更多", "松开开始加载", "正在加载数据..."},
                             .footer = {"上拉可以加载", "松开开始加载", "正在加载数据中。。。"}});
    }

    // The article is the header, as tall as its content + 10; the first
    // page's replies come in one step once it has loaded, the header
    // refreshing until then; the load-mores ask 9, then 19.
    void theArticleAndItsReplies()
    {
        ScreenHarness h;
        auto *screen = h.push<LKNewsDetailTableViewController>(kDetail, {{"newsid", "301"}});
        QVERIFY(screen);
        QCOMPARE(screen->title(), QStringLiteral("资讯详情"));
        QVERIFY(screen->hidesBottomBarWhenPushed());
        // What the header's height was whenever the rows changed.
        QList<double> heightsAtRows;
        connect(screen->list()->model(), &LKListModel::countChanged, screen,
                [&] { heightsAtRows << screen->headerHeight(); });
        QVERIFY(h.waitForView(screen));
        QCOMPARE(screen->headerHeight(), 1.0);
        QVERIFY(ScreenHarness::settled(screen->list()));
        QVERIFY(screen->webView()->contentHeight() > 100);
        QCOMPARE(screen->headerHeight(), screen->webView()->contentHeight() + 10);
        QCOMPARE(heightsAtRows, QList<double>{screen->headerHeight()});
        QVERIFY(screen->newsdetail());
        QCOMPARE(JsonValue::textForm(screen->newsdetail()->newsid), QStringLiteral("301"));
        QVERIFY(screen->webView()->html().contains(QStringLiteral("春季运动会")));
        QCOMPARE(rows(screen), sampleReplies(-1));
        QCOMPARE(screen->start(), -1);
        QCOMPARE(h.env->analytics->events, QStringList{"event_zixun"});

        // The list's table header in the window is the web view, as high as the screen says.
        h.render();
        QQuickItem *web = h.findItem(QStringLiteral("newsWebView"), screen->viewIfLoaded());
        QVERIFY(web);
        QCOMPARE(web->height(), screen->headerHeight());

        screen->footerRereshing();
        QVERIFY(ScreenHarness::settled(screen->list()));
        QCOMPARE(screen->start(), 9);
        QCOMPARE(rows(screen), sampleReplies(-1) + sampleReplies(9));
        screen->footerRereshing();
        QTRY_COMPARE(screen->list()->footerRefreshingText(), LKPagedList::kNoMoreText);
        h.env->clock->advance(LKPagedList::kEndDelayMs);
        QVERIFY(ScreenHarness::settled(screen->list()));
        QCOMPARE(askedStarts(h), (QList<int>{-1, 9, 19}));
        for (const FixtureServer::Request &r : h.server.requestsFor("news_detail")) {
            QCOMPARE(r.json.value("parent"), QJsonValue("301"));
            QCOMPARE(r.json.value("length"), QJsonValue(10));
        }
    }

    // After load-mores, a pull-down's first page waits for its article with
    // the rows as they were (the list keeps every row it counts), and replaces
    // them in one step once the article has loaded, or failed to load.
    void aPullDownsPageWaitsForItsArticle_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("the article loads") << false;
        QTest::newRow("the article fails to load") << true;
    }
    void aPullDownsPageWaitsForItsArticle()
    {
        QFETCH(bool, fails);
        ScreenHarness h;
        // The second article holds its picture until released.
        int pulls = 0;
        h.server.onPath(QStringLiteral("/held.png"), [](const FixtureServer::Request &) {
            FixtureServer::Reply reply = FixtureServer::text(QByteArray(), "image/png");
            reply.hold = true;
            return reply;
        });
        h.server.onAction("news_detail", [&](const FixtureServer::Request &r) {
            if (r.json.value("start").toInt() != -1 || ++pulls == 1)
                return h.defaultReply(r);
            return withHtml(r, QStringLiteral("<p>第二次</p><img src='%1' width='300' height='500'>")
                                      .arg(h.server.url(QStringLiteral("/held.png")).toString()));
        });
        auto *screen = open(h);
        QVERIFY(screen);
        const double firstHeight = screen->headerHeight();
        screen->footerRereshing();
        QVERIFY(ScreenHarness::settled(screen->list()));
        const QStringList before = rows(screen);
        QCOMPARE(before.size(), sampleReplies(-1).size() + sampleReplies(9).size());

        QSignalSpy rowsChanged(screen->list()->model(), &LKListModel::countChanged);
        screen->headerRereshing();
        QTRY_VERIFY(screen->isWaitingForArticle());
        QTRY_COMPARE(h.server.heldCount(), 1);
        QVERIFY(screen->list()->isHeaderRefreshing());
        QCOMPARE(rows(screen), before);
        QCOMPARE(rowsChanged.size(), 0);
        QCOMPARE(screen->start(), 9);

        if (fails) {
            // The view reports its page failed: the height stays, the replies come.
            screen->webView()->viewDidFailLoad(screen->webView()->pageLoads());
        } else {
            h.server.release();
        }
        QVERIFY(ScreenHarness::settled(screen->list()));
        QVERIFY(!screen->isWaitingForArticle());
        QCOMPARE(rows(screen), sampleReplies(-1));
        QCOMPARE(rowsChanged.size(), 1);
        QCOMPARE(screen->start(), -1);
        if (fails)
            QCOMPARE(screen->headerHeight(), firstHeight);
        else
            QCOMPARE(screen->headerHeight(), screen->webView()->contentHeight() + 10);
        if (fails)
            h.server.release();
    }

    // An article the web view cannot load at all (a text too long for it):
    // the replies are shown and the pull-down ends; the header keeps its height.
    void anArticleThatNeverLoads()
    {
        ScreenHarness h;
        const QString huge = QStringLiteral("<p>") + QString(3 * 1024 * 1024, QLatin1Char('x')) + QStringLiteral("</p>");
        h.server.onAction("news_detail", [&](const FixtureServer::Request &r) { return withHtml(r, huge); });
        auto *screen = open(h);
        QVERIFY(screen);
        QCOMPARE(rows(screen), sampleReplies(-1));
        QCOMPARE(screen->headerHeight(), 1.0);
        QVERIFY(!screen->list()->isHeaderRefreshing());
    }

    // Comment mode and reply-to-reply mode: the bar's look and what a reply carries.
    void modes_data()
    {
        QTest::addColumn<QVariantMap>("target");     // "replytoreply" posted (empty: none)
        QTest::addColumn<bool>("backToComment");     // then "replyPicNoti"
        QTest::addColumn<bool>("picture");           // a picture rather than a text
        QTest::addColumn<bool>("discuss");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("placeholder");
        const QVariantMap none;
        const QVariantMap reply = ReplyTarget{"快乐学习", "1003", "401"}.toVariantMap();
        const QVariantMap nested = ReplyTarget{"欣欣向荣", "1004", "401"}.toVariantMap();
        const QVariantMap own = ReplyTarget{"小明同学", "1001", "404"}.toVariantMap();
        QTest::newRow("comment, text") << none << false << false << false << "301" << "说点什么吧...";
        QTest::newRow("comment, picture") << none << false << true << false << "301" << "说点什么吧...";
        QTest::newRow("to a reply's author") << reply << false << false << true << "401" << "回复快乐学习：";
        QTest::newRow("to a nested line's author") << nested << false << false << true << "401" << "回复欣欣向荣：";
        QTest::newRow("to one's own reply: nothing changes") << own << false << false << false << "301"
                                                             << "说点什么吧...";
        QTest::newRow("back to comment mode") << reply << true << false << false << "301" << "说点什么吧...";
    }
    void modes()
    {
        QFETCH(QVariantMap, target);
        QFETCH(bool, backToComment);
        QFETCH(bool, picture);
        QFETCH(bool, discuss);
        QFETCH(QString, parent);
        QFETCH(QString, placeholder);
        ScreenHarness h;
        signIn();
        auto *screen = open(h);
        QVERIFY(screen);
        if (!target.isEmpty())
            NotificationCenter::defaultCenter().post(Notifications::replytoreply, target);
        if (backToComment)
            NotificationCenter::defaultCenter().post(Notifications::replyPicNoti, QVariant());
        QCOMPARE(screen->mode()->discuss(), discuss);
        QCOMPARE(bar()->placeholderLabel()->text(), placeholder);
        QCOMPARE(bar()->btnChangeVoiceState()->frame(), discuss ? QRectF() : kPictureButton);
        QCOMPARE(bar()->TextViewInput()->frame(), discuss ? kTextViewReplying : kTextView);

        const QImage image = photo(320, 200);
        if (picture) {
            screen->sendPicture(bar(), image);
        } else {
            bar()->TextViewInput()->setText(QStringLiteral("说得好"));
            screen->textViewDidchange(bar(), bar()->TextViewInput());
            QCOMPARE(bar()->placeholderLabel()->text(), QString());
            bar()->sendMessage();
        }
        QTRY_COMPARE(h.server.requestsFor("news_reply_post").size(), 1);
        const QJsonObject sent = h.server.requestsFor("news_reply_post").first().json;
        QCOMPARE(sent.value("text").toString(), picture ? QString() : QStringLiteral("说得好"));
        QCOMPARE(sent.value("discuss"), QJsonValue(discuss));
        QCOMPARE(JsonValue::textForm(sent.value("parent")), parent);
        QCOMPARE(sent.contains("reply"), discuss);
        if (discuss)
            QCOMPARE(JsonValue::textForm(sent.value("reply")), target.value("replyid").toString());
        QCOMPARE(sent.contains("image"), picture);
        if (picture) {
            // The unscaled recipe: the picture's own size.
            const QJsonObject dic = sent.value("image").toObject();
            QCOMPARE(dic.value("width").toDouble(), 320.0);
            QCOMPARE(dic.value("height").toDouble(), 200.0);
            QVERIFY(!dic.value("max").toString().isEmpty() && !dic.value("min").toString().isEmpty());
        }
        // Taken: the first page again, the text gone, the mode kept with its look.
        QTRY_COMPARE(askedStarts(h), (QList<int>{-1, -1}));
        QVERIFY(ScreenHarness::settled(screen->list()));
        QCOMPARE(bar()->TextViewInput()->text(), QString());
        QCOMPARE(screen->mode()->discuss(), discuss);
        QCOMPARE(bar()->placeholderLabel()->text(), placeholder);
        QCOMPARE(rows(screen), sampleReplies(-1));
    }

    // A reply row's button in the window aims the bar at that reply's author.
    void aReplyRowsButton()
    {
        ScreenHarness h;
        signIn();
        auto *screen = open(h);
        QVERIFY(screen);
        h.render();
        QVERIFY(h.click(QStringLiteral("replyButton"), screen->viewIfLoaded()));
        QVERIFY(screen->mode()->discuss());
        QCOMPARE(screen->mode()->replyParent(), sampleReplies(-1).first());
        QCOMPARE(bar()->placeholderLabel()->text(), QStringLiteral("回复快乐学习："));
    }

    // Nothing else on the news detail leads back from a reply to one person:
    // editing that ends with the text field empty returns to comment mode (the
    // picture button and "说点什么吧..." back, the next text a comment on the
    // article). Editing that ends with text, or that ends because the screen
    // leaves, keeps the reply mode.
    void anEmptyFieldLeadsBackToCommentMode_data()
    {
        QTest::addColumn<QString>("typed");   // keys typed into the field ("\b": backspace)
        QTest::addColumn<QString>("left");    // the field's text then
        QTest::addColumn<QString>("ending");  // "drag" (the list dragged), "screen" (the screen ends it), "leaving"
        QTest::addColumn<bool>("discuss");    // the mode afterwards
        QTest::newRow("empty, the list dragged") << "" << "" << "drag" << false;
        QTest::newRow("typed and erased again") << "ab\b\b" << "" << "screen" << false;
        QTest::newRow("with text, the list dragged") << "ab" << "ab" << "drag" << true;
        QTest::newRow("empty, the screen leaving") << "" << "" << "leaving" << true;
    }
    void anEmptyFieldLeadsBackToCommentMode()
    {
        QFETCH(QString, typed);
        QFETCH(QString, left);
        QFETCH(QString, ending);
        QFETCH(bool, discuss);
        ScreenHarness h;
        signIn();
        auto *screen = open(h);
        QVERIFY(screen);
        h.render();
        QVERIFY(h.click(QStringLiteral("replyButton"), screen->viewIfLoaded()));
        QVERIFY(screen->mode()->discuss());
        QCOMPARE(bar()->btnChangeVoiceState()->frame(), QRectF());

        auto *field = bar()->item()->findChild<QQuickItem *>(QStringLiteral("replyBarTextView"));
        QVERIFY(field);
        QTest::mouseClick(h.quickWindow(), Qt::LeftButton, Qt::NoModifier,
                          field->mapRectToScene(QRectF(0, 0, field->width(), field->height())).center().toPoint());
        QTRY_VERIFY(field->hasActiveFocus());
        for (QChar c : typed) {
            if (c == '\b')
                QTest::keyClick(h.quickWindow(), Qt::Key_Backspace);
            else
                QTest::keyClick(h.quickWindow(), c.toLatin1());
        }
        QCOMPARE(bar()->TextViewInput()->text(), left);
        QVERIFY(screen->mode()->discuss());

        if (ending == "drag") {
            auto *list = h.findItem(QStringLiteral("newsReplies"), screen->viewIfLoaded());
            QVERIFY(list);
            const QPointF bottom = list->mapToScene(QPointF(list->width() / 2, list->height() - 80));
            h.drag(bottom.toPoint(), (bottom - QPointF(0, 200)).toPoint());
        } else if (ending == "screen") {
            screen->replyBar()->endEditing();
        } else {
            screen->touchedUserheaderImageWithUserid(QStringLiteral("1003"));
            QVERIFY(h.topStandIn());
        }
        QTRY_VERIFY(!field->hasActiveFocus());
        if (ending == "leaving") {
            h.pop();
            QTRY_COMPARE(h.navigation()->topViewController(), screen);
        }
        QCOMPARE(screen->mode()->discuss(), discuss);
        QCOMPARE(bar()->btnChangeVoiceState()->frame(), discuss ? QRectF() : kPictureButton);
        QCOMPARE(bar()->TextViewInput()->frame(), discuss ? kTextViewReplying : kTextView);
        const QString text = bar()->TextViewInput()->text();
        QCOMPARE(bar()->placeholderLabel()->text(),
                 !text.isEmpty() ? QString() : discuss ? QStringLiteral("回复快乐学习：") : QStringLiteral("说点什么吧..."));
        auto *picture = bar()->item()->findChild<QQuickItem *>(QStringLiteral("pictureButton"));
        QTRY_COMPARE(picture->isVisible(), !discuss);

        // What goes next: a comment on the article, or still the reply.
        bar()->TextViewInput()->setText(QStringLiteral("说得好"));
        bar()->sendMessage();
        QTRY_COMPARE(h.server.requestsFor("news_reply_post").size(), 1);
        const QJsonObject sent = h.server.requestsFor("news_reply_post").first().json;
        QCOMPARE(sent.value("discuss"), QJsonValue(discuss));
        QCOMPARE(JsonValue::textForm(sent.value("parent")), discuss ? sampleReplies(-1).first() : QStringLiteral("301"));
        QCOMPARE(sent.contains("reply"), discuss);
    }

    // Coming back in reply-to-reply mode: the bar shows that mode's look, not comment mode's.
    void comingBackInReplyToReplyMode()
    {
        ScreenHarness h;
        signIn();
        auto *screen = open(h);
        QVERIFY(screen);
        ReplyTarget{"快乐学习", "1003", "401"}.post();
        QVERIFY(screen->mode()->discuss());
        screen->touchedUserheaderImageWithUserid(QStringLiteral("1003"));
        QVERIFY(h.topStandIn());
        QCOMPARE(h.topStandIn()->userid.toString(), QStringLiteral("1003"));
        QVERIFY(bar()->isHidden());
        QCOMPARE(bar()->placeholderLabel()->text(), QString());
        h.pop();
        QTRY_COMPARE(h.navigation()->topViewController(), screen);
        QVERIFY(!bar()->isHidden());
        QVERIFY(screen->mode()->discuss());
        QCOMPARE(bar()->placeholderLabel()->text(), QStringLiteral("回复快乐学习："));
        QCOMPARE(bar()->btnChangeVoiceState()->frame(), QRectF());
        QCOMPARE(bar()->TextViewInput()->frame(), kTextViewReplying);
        // And what it sends is still a reply to that reply.
        bar()->TextViewInput()->setText(QStringLiteral("同意"));
        bar()->sendMessage();
        QTRY_COMPARE(h.server.requestsFor("news_reply_post").size(), 1);
        QCOMPARE(h.server.requestsFor("news_reply_post").first().json.value("discuss"), QJsonValue(true));
    }

    // A send that fails keeps the text and the mode; the first page is not asked again.
    void aFailedSendKeepsTheText_data() { FailingReplies::addRows(); }
    void aFailedSendKeepsTheText()
    {
        QFETCH(QString, failure);
        ScreenHarness h;
        signIn();
        h.server.onAction("news_reply_post", FailingReplies::reply(failure, {{"state", 1}, {"result", "失败"}}, {{"result", "失败"}}));
        auto *screen = open(h);
        QVERIFY(screen);
        ReplyTarget{"快乐学习", "1003", "401"}.post();
        bar()->TextViewInput()->setText(QStringLiteral("说得好"));
        LogCapture log;
        bar()->sendMessage();
        // The client has its outcome once it has logged the answer or the error.
        QTRY_VERIFY(!log.lines.filter(QRegularExpression("^picReplyPostWithText=+>")).isEmpty());
        QCOMPARE(h.server.requestsFor("news_reply_post").size(), 1);
        QCOMPARE(bar()->TextViewInput()->text(), QStringLiteral("说得好"));
        QVERIFY(screen->mode()->discuss());
        QCOMPARE(askedStarts(h), QList<int>{-1});
        QCOMPARE(h.alertMessages(), QStringList());
    }

    // Nothing is sent for an empty text, nor while signed out (the sign-in opens).
    void nothingSent_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("login");
        QTest::newRow("empty text") << true << "" << false << false;
        QTest::newRow("signed out, text") << false << "你好" << false << true;
        QTest::newRow("signed out, picture") << false << "" << true << true;
    }
    void nothingSent()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, text);
        QFETCH(bool, picture);
        QFETCH(bool, login);
        ScreenHarness h;
        if (signedIn)
            signIn();
        auto *screen = open(h);
        QVERIFY(screen);
        if (picture)
            screen->sendPicture(bar(), photo());
        else
            screen->sendMessage(bar(), text);
        QCOMPARE(h.sent("news_reply_post"), 0);
        QTRY_COMPARE(bool(screen->presentedViewController()), login);
    }
};

QTEST_MAIN(TestNewsDetail)
#include "tst_newsdetail.moc"
