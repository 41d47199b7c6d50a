// A picture post's detail in the real offscreen window (ScreenHarness)
// against the fixture server on loopback and the virtual clock: the post as
// the table header and its replies from the sample answers (head-item pages
// -1, 9, 19), the rows' heights, replying in comment mode (text and picture)
// and in reply-to-reply mode (the request's `discuss`, `parent` and `reply`),
// the reload after a reply, a reply to oneself refused, the reply-to-reply
// look kept after coming back, deleting one's own post, the photo browser
// over the header's grid, and a detail left while its requests are under way.
#include "LeftWhileUnderWay.h"
#include "ScreenHarness.h"
#include "SignedIn.h"
#include "StandInScreen.h"

#include "AllScreens.h"
#include "InputFunctionView.h"
#include "JsonValue.h"
#include "LKJiaoliuTableViewCell2.h"
#include "LKTushuoDetailTableViewController.h"
#include "LKTushuoReplyTableViewCell.h"
#include "LKUtileClass.h"
#include "NavigationController.h"
#include "PhotoBrowser.h"
#include "PictureLoader.h"
#include "ReplyTarget.h"
#include "Storyboard.h"
#include "Window.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString kDetail = QStringLiteral("LKTushuoDetailTableViewController");

// The lookup lists stored and the sample pupil (1001) signed in, as after a launch.
void prepare(const QJsonValue &user = 1001)
{
    LKUtileClass::saveAppInitWithInitDic(ScreenHarness::samples().answerFor({{"action", "app_init"}}));
    signIn(user);
}

// The detail of picid pushed and its first page in.
LKTushuoDetailTableViewController *open(ScreenHarness &h, const QString &picid = QStringLiteral("501"))
{
    return h.openScreen<LKTushuoDetailTableViewController>(kDetail, {{"picid", picid}});
}

InputFunctionView *bar()
{
    return InputFunctionView::shareinputView();
}

QStringList sampleIds(const QString &file)
{
    QStringList ids;
    const QJsonArray list = ScreenHarness::samples().read(file).value("list").toArray();
    for (const QJsonValue &v : list)
        ids << JsonValue::textForm(v.toObject().value("id"));
    return ids;
}

// A reply row's (or a name's) reply button aimed at user under the top-level reply parent.
void replyTo(const QString &name, const QString &user, const QString &parent)
{
    ReplyTarget{name, user, parent}.post();
}
}

class TestPostDetail : public QObject
{
    Q_OBJECT
    QTemporaryDir m_cache;
    int m_case = 0;

private slots:
    void initTestCase()
    {
        registerAllScreens();
        ScreenHarness::standIn("LKFourthTableViewController", "我的");
    }
    void init() { PictureLoader::setShared(std::make_shared<PictureLoader>(m_cache.filePath(QString::number(++m_case)))); }
    void cleanup() { PictureLoader::setShared(nullptr); }

    // The post list's way in: the sample post 501 as the header, its replies
    // as rows with the reply cell's heights, the pages -1, 9 and then 19 (the
    // sample's third, empty); the title and the analytics event.
    void opens()
    {
        ScreenHarness h;
        prepare();
        auto *detail = open(h);
        QVERIFY(detail);
        QCOMPARE(detail->title(), QStringLiteral("图说详情"));
        QVERIFY(h.env->analytics->events.contains(QStringLiteral("event_tushuo")));
        QVERIFY(detail->mypic());
        QCOMPARE(JsonValue::textForm(detail->mypic()->picid), QStringLiteral("501"));
        QCOMPARE(detail->picHeight(), LKJiaoliuTableViewCell2::heightForRowWithPic(*detail->mypic()));
        QVERIFY(detail->picHeight() > 0);
        QStringList first = sampleIds("pic_reply_list.-1.json").mid(1);
        QCOMPARE(ScreenHarness::rowsOf(detail->list()->model(), "replyid"), first);
        for (int row = 0; row < detail->replys()->count(); ++row)
            QCOMPARE(ScreenHarness::role(detail->list()->model(), row, "rowHeight").toDouble(),
                     LKTushuoReplyTableViewCell::heithgForRowWithReply(*detail->replys()->at(row)));
        // The last sample reply has a nested reply to it: its row is higher.
        QVERIFY(ScreenHarness::role(detail->list()->model(), 8, "rowHeight").toDouble() >
                ScreenHarness::role(detail->list()->model(), 7, "rowHeight").toDouble());
        // Not the post's author: no delete button.
        QVERIFY(!detail->showsDeleteButton());
        QVERIFY(detail->navigationItem()->rightBarButtonItems().isEmpty());

        detail->list()->footerRereshing();
        QVERIFY(ScreenHarness::settled(detail->list()));
        QCOMPARE(ScreenHarness::rowsOf(detail->list()->model(), "replyid"), first + sampleIds("pic_reply_list.9.json"));
        detail->list()->footerRereshing();
        QTRY_COMPARE(detail->list()->footerRefreshingText(), LKPagedList::kNoMoreText);
        h.env->clock->advance(1000);  // the empty page's footer ends a second later
        QVERIFY(ScreenHarness::settled(detail->list()));
        QStringList starts;
        for (const auto &r : h.server.requestsFor("pic_reply_list")) {
            QCOMPARE(r.json.value("parent"), QJsonValue("501"));
            QCOMPARE(r.json.value("length"), QJsonValue(10));
            starts << JsonValue::textForm(r.json.value("start"));
        }
        QCOMPARE(starts, (QStringList{"-1", "9", "19"}));
        QCOMPARE(detail->replys()->count(), 19);

        // The empty page leaves the start advanced: another pull asks 29.
        detail->list()->footerRereshing();
        QCOMPARE(h.sent("pic_reply_list"), 4);
        QVERIFY(h.waitHandled("pic_reply_list"));
        QCOMPARE(JsonValue::textForm(h.server.requestsFor("pic_reply_list").last().json.value("start")), QStringLiteral("29"));
        h.env->clock->advance(1000);
        QVERIFY(ScreenHarness::settled(detail->list()));
        QCOMPARE(detail->replys()->count(), 19);
    }

    // Replies in both modes: the members sent, then the whole list again
    // from its first page, the bar emptied, the mode kept (a second text goes
    // to the same target). A picture goes only in comment mode (the bar offers
    // none in reply-to-reply mode); an empty text sends nothing.
    void replying_data()
    {
        QTest::addColumn<QString>("mode");  // "comment", "reply"
        QTest::addColumn<QString>("what");  // "text", "picture", "empty"
        QTest::newRow("comment, text") << "comment" << "text";
        QTest::newRow("comment, picture") << "comment" << "picture";
        QTest::newRow("comment, empty text") << "comment" << "empty";
        QTest::newRow("reply to a reply, text") << "reply" << "text";
        QTest::newRow("back to comment mode by the post's reply button, text") << "back" << "text";
    }
    void replying()
    {
        QFETCH(QString, mode);
        QFETCH(QString, what);
        ScreenHarness h;
        prepare();
        auto *detail = open(h);
        QVERIFY(detail);
        QCOMPARE(bar()->delegate(), static_cast<InputFunctionViewDelegate *>(detail));
        QCOMPARE(bar()->placeholderLabel()->text(), QStringLiteral("说点什么吧..."));
        if (mode != "comment") {
            replyTo(QStringLiteral("雨后彩虹"), QStringLiteral("1002"), QStringLiteral("406"));
            QVERIFY(detail->mode()->discuss());
            QCOMPARE(bar()->placeholderLabel()->text(), QStringLiteral("回复雨后彩虹："));
            h.env->clock->advance(200);
            QTRY_COMPARE(bar()->btnChangeVoiceState()->frame().width(), 0.0);
        }
        if (mode == "back") {
            h.render();
            QVERIFY(h.click("replyButton", h.findItem("postHeader")));
            QVERIFY(!detail->mode()->discuss());
            QCOMPARE(bar()->placeholderLabel()->text(), QStringLiteral("说点什么吧..."));
        }
        if (what == "picture") {
            QImage photo(400, 300, QImage::Format_RGB32);
            photo.fill(Qt::green);
            h.env->pickers->pictures = {photo};
            bar()->openPicLibrary();
        } else {
            bar()->textViewDidChange(what == "text" ? QStringLiteral("真好看！") : QString());
            bar()->sendMessage();
        }
        if (what == "empty") {
            QCOMPARE(h.sent("pic_reply_post"), 0);
            return;
        }
        QTRY_COMPARE(h.server.requestsFor("pic_reply_post").size(), 1);
        const QJsonObject body = h.server.requestsFor("pic_reply_post").first().json;
        const bool discuss = mode == "reply";
        QCOMPARE(body.value("discuss"), QJsonValue(discuss));
        QCOMPARE(body.value("parent"), QJsonValue(discuss ? "406" : "501"));
        if (discuss)
            QCOMPARE(body.value("reply"), QJsonValue("1002"));
        if (what == "text") {
            QCOMPARE(body.value("text"), QJsonValue("真好看！"));
        } else {
            QCOMPARE(body.value("text"), QJsonValue(""));
            const QJsonObject image = body.value("image").toObject();
            // The unscaled recipe: the picture itself, and a 200 x 200 "min".
            QCOMPARE(QImage::fromData(QByteArray::fromBase64(image.value("max").toString().toLatin1())).size(),
                     QSize(400, 300));
            QCOMPARE(QImage::fromData(QByteArray::fromBase64(image.value("min").toString().toLatin1())).size(),
                     QSize(200, 200));
        }
        QTRY_COMPARE(h.server.requestsFor("pic_reply_list").size(), 2);
        QCOMPARE(h.server.requestsFor("pic_reply_list").last().json.value("start"), QJsonValue(-1));
        QVERIFY(ScreenHarness::settled(detail->list()));
        QCOMPARE(bar()->TextViewInput()->text(), QString());
        QCOMPARE(detail->mode()->discuss(), discuss);

        bar()->textViewDidChange(QStringLiteral("再说一句"));
        bar()->sendMessage();
        QTRY_COMPARE(h.server.requestsFor("pic_reply_post").size(), 2);
        QCOMPARE(h.server.requestsFor("pic_reply_post").last().json.value("parent"), body.value("parent"));
        QVERIFY(h.waitHandled("pic_reply_post"));
        QCOMPARE(bar()->TextViewInput()->text(), QString());
    }

    // A reply button aimed at the signed-in pupil changes nothing; signed
    // out, every target is taken (the send then asks for the sign-in).
    void aReplyToOneselfIsRefused_data()
    {
        QTest::addColumn<QJsonValue>("user");
        QTest::addColumn<bool>("taken");
        QTest::newRow("oneself") << QJsonValue(1001) << false;
        QTest::newRow("oneself, id as text") << QJsonValue("1001") << false;
        QTest::newRow("another pupil") << QJsonValue(1005) << true;
        QTest::newRow("signed out") << QJsonValue(QJsonValue::Undefined) << true;
    }
    void aReplyToOneselfIsRefused()
    {
        QFETCH(QJsonValue, user);
        QFETCH(bool, taken);
        ScreenHarness h;
        prepare(user);
        auto *detail = open(h);
        QVERIFY(detail);
        replyTo(QStringLiteral("小明同学"), QStringLiteral("1001"), QStringLiteral("404"));
        QCOMPARE(detail->mode()->discuss(), taken);
        QCOMPARE(detail->mode()->replyParent(), taken ? QStringLiteral("404") : QStringLiteral("501"));
        QCOMPARE(bar()->placeholderLabel()->text(), taken ? QStringLiteral("回复小明同学：") : QStringLiteral("说点什么吧..."));
    }

    // Coming back from a pupil's page in reply-to-reply mode: the bar is the
    // detail's again with that mode's look (no picture button, so no picture
    // can be offered), and a text still goes to the same target.
    void theReplyToReplyLookIsKeptAfterComingBack()
    {
        ScreenHarness h;
        prepare();
        auto *detail = open(h);
        QVERIFY(detail);
        replyTo(QStringLiteral("王老师"), QStringLiteral("2001"), QStringLiteral("409"));
        h.env->clock->advance(200);
        detail->touchedUserheaderImageWithUserid(QStringLiteral("2001"));
        QTRY_VERIFY(h.topStandIn());
        QCOMPARE(h.topStandIn()->given().value("userid"), QVariant("2001"));
        QVERIFY(bar()->isHidden());
        h.pop();
        QTRY_COMPARE(h.navigation()->topViewController(), detail);
        QVERIFY(!bar()->isHidden());
        QCOMPARE(bar()->delegate(), static_cast<InputFunctionViewDelegate *>(detail));
        QVERIFY(detail->mode()->discuss());
        QCOMPARE(bar()->btnChangeVoiceState()->frame().width(), 0.0);
        QCOMPARE(bar()->TextViewInput()->frame().x(), 5.0);
        bar()->textViewDidChange(QStringLiteral("谢谢老师"));
        bar()->sendMessage();
        QTRY_COMPARE(h.server.requestsFor("pic_reply_post").size(), 1);
        const QJsonObject body = h.server.requestsFor("pic_reply_post").first().json;
        QCOMPARE(body.value("parent"), QJsonValue("409"));
        QCOMPARE(body.value("reply"), QJsonValue("2001"));
    }

    // The delete button only for the post's author (the sample pupil wrote
    // post 505); "pic_delete" with the post's id, then the detail leaves. A
    // failed or refused delete keeps the detail, and the button works again.
    void deletingOnesOwnPost_data()
    {
        QTest::addColumn<QString>("picid");
        QTest::addColumn<QJsonValue>("user");
        QTest::addColumn<int>("status");      // of "pic_delete" (0: not shown)
        QTest::addColumn<int>("state");
        QTest::newRow("own post") << "505" << QJsonValue(1001) << 200 << 1;
        QTest::newRow("own post, id as text") << "505" << QJsonValue("1001") << 200 << 1;
        QTest::newRow("own post, refused") << "505" << QJsonValue(1001) << 200 << 0;
        QTest::newRow("own post, failed") << "505" << QJsonValue(1001) << 500 << 1;
        QTest::newRow("another's post") << "501" << QJsonValue(1001) << 0 << 0;
        QTest::newRow("signed out") << "505" << QJsonValue(QJsonValue::Undefined) << 0 << 0;
    }
    void deletingOnesOwnPost()
    {
        QFETCH(QString, picid);
        QFETCH(QJsonValue, user);
        QFETCH(int, status);
        QFETCH(int, state);
        ScreenHarness h;
        prepare(user);
        h.server.onAction("pic_delete", FixtureServer::json({{"state", state}, {"result", "删除成功"}}, status));
        auto *detail = open(h, picid);
        QVERIFY(detail);
        QCOMPARE(detail->showsDeleteButton(), status != 0);
        if (status == 0) {
            QVERIFY(detail->navigationItem()->rightBarButtonItems().isEmpty());
            return;
        }
        QCOMPARE(detail->navigationItem()->rightBarButtonItems().size(), 1);
        BarButtonItem *button = detail->navigationItem()->rightBarButtonItems().first();
        QCOMPARE(button->imageName(), QStringLiteral("diandu_delete.png"));
        QPointer<LKTushuoDetailTableViewController> guard(detail);
        button->trigger();
        button->trigger();  // a second tap while the first is under way sends nothing
        QTRY_COMPARE(h.server.requestsFor("pic_delete").size(), 1);
        QCOMPARE(h.server.requestsFor("pic_delete").first().json.value("id"), QJsonValue("505"));
        if (status == 200 && state == 1) {
            QTRY_VERIFY(guard.isNull() || h.navigation()->topViewController() != detail);
            return;
        }
        QVERIFY(h.waitHandled("pic_delete"));
        QCOMPARE(h.navigation()->topViewController(), detail);
        button->trigger();
        QTRY_COMPARE(h.server.requestsFor("pic_delete").size(), 2);
    }

    // The header's grid opens the photo browser over the post's pictures; its
    // avatar opens the author's page.
    void theHeadersTaps()
    {
        ScreenHarness h;
        prepare();
        auto *detail = open(h);
        QVERIFY(detail);
        h.render();
        QQuickItem *header = h.findItem("postHeader");
        QVERIFY(header);
        QVERIFY(h.click("imageCollectionVIew", header));
        auto *browser = qobject_cast<PhotoBrowser *>(h.window->rootViewController()->presentedViewController());
        QVERIFY(browser);
        QCOMPARE(browser->count(), 1);
        browser->tap();
        QTRY_VERIFY(!h.window->rootViewController()->presentedViewController());
        h.render();
        QVERIFY(h.click("userHeaderImageView", header));
        QTRY_VERIFY(h.topStandIn());
        QCOMPARE(h.topStandIn()->given().value("userid"), QVariant("1002"));
    }

    // A detail left while its load, a reply or a delete is under way is never
    // called back; the bar then calls nobody.
    void leftWhileARequestIsUnderWay_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("status");
        QTest::newRow("load") << "pic_reply_list" << 200;
        QTest::newRow("load fails") << "pic_reply_list" << 500;
        QTest::newRow("reply") << "pic_reply_post" << 200;
        QTest::newRow("reply fails") << "pic_reply_post" << 500;
        QTest::newRow("delete") << "pic_delete" << 200;
        QTest::newRow("delete fails") << "pic_delete" << 500;
    }
    void leftWhileARequestIsUnderWay()
    {
        QFETCH(QString, action);
        QFETCH(int, status);
        ScreenHarness h;
        prepare();
        auto *detail = open(h, QStringLiteral("505"));
        LeftWhileUnderWay::check(h, detail,
                                 {.action = action,
                                  .status = status,
                                  .start =
                                      [&] {
                                          if (action == "pic_reply_list") {
                                              detail->list()->headerRereshing();
                                          } else if (action == "pic_reply_post") {
                                              bar()->textViewDidChange(QStringLiteral("好"));
                                              bar()->sendMessage();
                                          } else {
                                              detail->delegateThisTiez();
                                          }
                                      },
                                  .barAction = "pic_reply_post"});
    }

    // The bar outlives its screens: a text whose send succeeds after the
    // pupil has left the detail is not offered again in the next detail's bar
    // (where it would go to another post), unless the pupil has typed
    // something else since. A send that fails keeps the text, as ever.
    void aTextSentAsThePupilLeavesIsNotOfferedAgain_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("typedMeanwhile");
        QTest::addColumn<QString>("left");
        QTest::newRow("sent") << 200 << QString() << QString();
        QTest::newRow("sent, another text typed since") << 200 << "另一句" << "另一句";
        QTest::newRow("failed") << 500 << QString() << "真好看！";
    }
    void aTextSentAsThePupilLeavesIsNotOfferedAgain()
    {
        QFETCH(int, status);
        QFETCH(QString, typedMeanwhile);
        QFETCH(QString, left);
        ScreenHarness h;
        prepare();
        auto *detail = open(h);
        QVERIFY(detail);
        QPointer<LKTushuoDetailTableViewController> guard(detail);
        if (status != 200)
            h.server.onAction("pic_reply_post", FixtureServer::json({{"state", 1}}, status));
        h.holdAnswers("pic_reply_post");
        bar()->textViewDidChange(QStringLiteral("真好看！"));
        bar()->sendMessage();
        QTRY_COMPARE(h.server.heldCount(), 1);
        h.pop();
        QTRY_VERIFY(guard.isNull());

        auto *next = open(h, QStringLiteral("502"));
        QVERIFY(next);
        if (!typedMeanwhile.isEmpty())
            bar()->textViewDidChange(typedMeanwhile);
        QVERIFY(h.releaseAndWait("pic_reply_post"));
        QCOMPARE(bar()->TextViewInput()->text(), left);
        QCOMPARE(bar()->placeholderLabel()->text(), left.isEmpty() ? QStringLiteral("说点什么吧...") : QString());
        bar()->textViewDidChange(QString());
    }
};

QTEST_MAIN(TestPostDetail)
#include "tst_postdetail.moc"
