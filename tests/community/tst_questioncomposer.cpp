// The question composer in the real offscreen window (ScreenHarness), its
// picture from the fake pickers: opening from the question list, the reward
// stepper, the grade and subject chips, the picture (the full-screen recipe
// with its size as integers and its "min" as `image_min`), every validation
// (signed out, neither text nor picture, no grade or subject list), what
// "ask_post" carries, the outcomes (closed on success without a message; a
// refused or failed post keeps everything and says so), no second post while
// one is under way, and a composer left while its post is under way.
#include "ScreenHarness.h"
#include "SignedIn.h"
#include "StandInScreen.h"

#include "AllScreens.h"
#include "JsonValue.h"
#include "LKPostAskViewController.h"
#include "LKUtileClass.h"
#include "LKWendaTableViewController.h"
#include "LKgradesubjectView.h"
#include "NavigationController.h"
#include "QmlAlertPresenter.h"
#include "StatusBarMessageView.h"
#include "Storyboard.h"
#include "Window.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QtTest>

namespace {
const QString kComposer = QStringLiteral("LKPostAskViewController");

QImage photo(int w, int h, QColor colour = Qt::red)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

void storeLookupLists()
{
    LKUtileClass::saveAppInitWithInitDic(ScreenHarness::samples().answerFor({{"action", "app_init"}}));
}

// Whether the sign-in screen (its stand-in) was shown.
bool loginShown(ScreenHarness &h)
{
    const ViewController *presented = h.window->rootViewController()->presentedViewController();
    return (presented && presented->objectName() == QLatin1String("LKLoginTableViewController"))
        || (h.topStandIn() && h.topStandIn()->identifier() == QLatin1String("LKLoginTableViewController"));
}

StatusBarMessageView *status()
{
    return StatusBarMessageView::shared();
}

// The members of "ask_post" but the envelope's.
QJsonObject sentMembers(const FixtureServer::Request &r)
{
    QJsonObject body = r.json;
    for (const char *k : {"action", "appkey", "author", "password"})
        body.remove(QLatin1String(k));
    return body;
}
}

class TestQuestionComposer : public QObject
{
    Q_OBJECT

    LKPostAskViewController *open(ScreenHarness &h, bool signedIn = true, bool lookupLists = true)
    {
        if (lookupLists)
            storeLookupLists();  // (the start-up answer signs its pupil in)
        if (signedIn)
            signIn();
        else
            LKUtileClass::saveUserInformationWithUserDic({});
        auto *composer = h.push<LKPostAskViewController>(kComposer);
        if (!composer || !h.waitForView(composer))
            return nullptr;
        return composer;
    }
    static void write(LKPostAskViewController *composer, const QString &text)
    {
        composer->textViewDidBeginEditing();
        composer->textViewDidChange(text, 40);
        composer->textViewDidEndEditing();
    }
    static void pick(ScreenHarness &h, LKPostAskViewController *composer, const QImage &picture)
    {
        h.env->pickers->pictures = {picture};
        composer->chooseOnePhoto();
    }

private slots:
    void initTestCase()
    {
        registerAllScreens();
        ScreenHarness::standIn("LKLoginTableViewController");
        ScreenHarness::failOnQmlWarnings();
    }
    void init() { status()->hide(); }

    // The question list's post button opens it ("postask"), which starts
    // with the reward 1, the first grade and subject, no picture.
    void opensFromTheQuestionList()
    {
        ScreenHarness h;
        signIn();
        storeLookupLists();
        LKgradesubjectView::forgetShared();
        auto *list = h.push<LKWendaTableViewController>(QStringLiteral("LKWendaTableViewController"), {}, false);
        QVERIFY(list && h.waitForView(list));
        list->rightBarbuttonitemClicked();
        QTRY_VERIFY(qobject_cast<LKPostAskViewController *>(h.navigation()->topViewController()));
        auto *composer = qobject_cast<LKPostAskViewController *>(h.navigation()->topViewController());
        QVERIFY(h.waitForView(composer));
        QCOMPARE(composer->title(), QStringLiteral("提问"));
        QCOMPARE(composer->steppernum(), 1u);
        QCOMPARE(composer->text(), QStringLiteral("文字描述..."));
        QVERIFY(composer->showsPlaceholder());
        QCOMPARE(composer->gradeAndSubjectText(), QStringLiteral("一年级-语文"));
        QCOMPARE(composer->highlightedGradeRow(), 0);
        QCOMPARE(composer->highlightedSubjectRow(), 0);
        QVERIFY(!composer->chipsShown());
        QVERIFY(!composer->chosenPicture());
        QVERIFY(composer->postItem()->isEnabled());
        QCOMPARE(composer->navigationItem()->rightBarButtonItems(), QList<BarButtonItem *>{composer->postItem()});
        LKgradesubjectView::forgetShared();
    }

    // The stepper: taps (- and +), the reward shown and sent as `money`.
    void reward_data()
    {
        QTest::addColumn<QString>("taps");
        QTest::addColumn<uint>("reward");
        QTest::newRow("minus at 1 stays 1") << "-" << 1u;
        QTest::newRow("plus three times") << "+++" << 4u;
        QTest::newRow("down again") << "+++--" << 2u;
        QTest::newRow("never below 1") << "++----" << 1u;
        QTest::newRow("another tag does nothing") << "+?" << 2u;
    }
    void reward()
    {
        QFETCH(QString, taps);
        QFETCH(uint, reward);
        ScreenHarness h;
        auto *composer = open(h);
        QVERIFY(composer);
        for (QChar tap : taps)
            composer->stepperNumberAddOrrRelease(tap == '-' ? 0 : tap == '+' ? 1 : 7);
        QCOMPARE(composer->steppernum(), reward);
        h.render(QStringLiteral("composer-reward"));
        QVERIFY(h.findItem("steoperNumberButton"));
        QCOMPARE(h.findItem("steoperNumberButton")->property("text").toString(), QString::number(reward));
        write(composer, QStringLiteral("为什么？"));
        composer->postAsk();
        QTRY_COMPARE(h.server.requestsFor("ask_post").size(), 1);
        QCOMPARE(h.server.requestsFor("ask_post").first().json.value("money"), QJsonValue(QString::number(reward)));
    }

    // The chips: taps in the window, then the highlight, the label and the ids sent.
    void chips_data()
    {
        QTest::addColumn<QStringList>("taps");  // "<section>_<row>"
        QTest::addColumn<int>("gradeRow");
        QTest::addColumn<int>("subjectRow");
        QTest::addColumn<QString>("label");
        QTest::newRow("defaults") << QStringList{} << 0 << 0 << "一年级-语文";
        QTest::newRow("a grade") << QStringList{"0_2"} << 2 << 0 << "三年级-语文";
        QTest::newRow("a subject, then another") << QStringList{"1_1", "1_2"} << 0 << 2 << "一年级-英语";
        QTest::newRow("both, and the highlighted one again") << QStringList{"0_1", "1_1", "0_1"} << 1 << 1
                                                             << "二年级-数学";
    }
    void chips()
    {
        QFETCH(QStringList, taps);
        QFETCH(int, gradeRow);
        QFETCH(int, subjectRow);
        QFETCH(QString, label);
        ScreenHarness h;
        auto *composer = open(h);
        QVERIFY(composer);
        QVERIFY(h.click("chooseGradeAndSubject"));
        QVERIFY(composer->chipsShown());
        QCOMPARE(composer->chooseImageName(), QStringLiteral("icon_drop_up"));
        for (const QString &tap : taps)
            QVERIFY(h.click("askChip" + tap));
        QCOMPARE(composer->highlightedGradeRow(), gradeRow);
        QCOMPARE(composer->highlightedSubjectRow(), subjectRow);
        QCOMPARE(composer->gradeAndSubjectText(), label);
        QCOMPARE(h.findItem("gradeAndSubjectLabel")->property("text").toString(), label);
        h.render(QStringLiteral("composer-chips"));
        QVERIFY(h.click("chooseGradeAndSubject"));
        QVERIFY(!composer->chipsShown());
        QCOMPARE(composer->chooseImageName(), QStringLiteral("icon_drop_down"));
        write(composer, QStringLiteral("为什么？"));
        composer->postAsk();
        QTRY_COMPARE(h.server.requestsFor("ask_post").size(), 1);
        const QJsonObject body = h.server.requestsFor("ask_post").first().json;
        QCOMPARE(body.value("grade"), QJsonValue(QString::number(gradeRow + 1)));
        QCOMPARE(body.value("subject"), QJsonValue(QString::number(subjectRow + 1)));
    }

    // The chips keep the screen's margin on both sides, in the window: five a
    // row of (375 - 20) / 5 points, edge to edge, the first of a row 10 points
    // from the left edge and the fifth 10 points from the right one; the
    // subjects under the strip the same.
    void chipsKeepTheScreensMargin()
    {
        ScreenHarness h;
        auto *composer = open(h);
        QVERIFY(composer);
        QVERIFY(h.click("chooseGradeAndSubject"));
        h.render(QStringLiteral("composer-chip-margins"));
        constexpr qreal W = Window::kWidth;
        constexpr qreal margin = 10;
        const qreal chip = (W - 2 * margin) / 5;
        for (int section : {0, 1}) {
            const int count = int((section == 0 ? LKUtileClass::gradeDic() : LKUtileClass::subjectDic())->size());
            QVERIFY(count > 5);
            qreal rowTop = -1;
            for (int i = 0; i < count; ++i) {
                QQuickItem *item = h.findItem(QStringLiteral("askChip%1_%2").arg(section).arg(i));
                QVERIFY2(item, qPrintable(QStringLiteral("chip %1_%2").arg(section).arg(i)));
                const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
                QCOMPARE(r.left(), margin + (i % 5) * chip);
                QCOMPARE(r.width(), chip);
                QVERIFY(r.right() <= W - margin + 1e-6);
                if (i % 5 == 0)
                    rowTop = r.top();
                QCOMPARE(r.top(), rowTop);
                if (i % 5 == 4)
                    QCOMPARE(r.right(), W - margin);
            }
        }
    }

    void chipWidth_data()
    {
        QTest::addColumn<double>("collection");
        QTest::addColumn<double>("chip");
        QTest::newRow("320: four a row") << 320.0 << 80.0;
        QTest::newRow("wider: five a row") << 375.0 << 75.0;
        QTest::newRow("just over 320") << 321.0 << 64.2;
    }
    void chipWidth()
    {
        QFETCH(double, collection);
        QTEST(LKPostAskViewController::chipWidthIn(collection), "chip");
    }

    // The content is always taller than the view; it grows with the text view, never shrinks.
    void contentHeight()
    {
        ScreenHarness h;
        auto *composer = open(h);
        QVERIFY(composer);
        LKPostAskViewController fresh;
        fresh.updateViewConstraints(600, 375);
        QCOMPARE(fresh.contentViewConstraint(), 610.0);
        fresh.updateViewConstraints(600, 375);
        QCOMPARE(fresh.contentViewConstraint(), 375 * 9.0 / 16 + 320 + 100);
        fresh.textViewDidChange(QStringLiteral("很长的问题"), 180);
        QCOMPARE(fresh.postTextViewConstraint(), 180.0);
        fresh.textViewDidChange(QStringLiteral("短"), 40);
        QCOMPARE(fresh.postTextViewConstraint(), 180.0);
        fresh.updateViewConstraints(600, 375);
        QCOMPARE(fresh.contentViewConstraint(), 375 * 9.0 / 16 + 320 + 180);
        // In the window the page scrolls a little at least.
        QVERIFY(composer->contentViewConstraint() > h.findItem("scrollView")->height());
    }

    // The picture-source sheet; the camera where there is one, "这设备没有相机" where not;
    // the picked picture becomes the full-screen recipe, shown; a later pick replaces it.
    void picture()
    {
        ScreenHarness h;
        auto *composer = open(h);
        QVERIFY(composer);
        h.env->pickers->pictures = {photo(400, 300, Qt::green)};
        QVERIFY(h.click("chooseImage"));
        AlertView *sheet = h.shownSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->destructiveButtonTitle(), QStringLiteral("打开照相机"));
        QCOMPARE(sheet->buttonTitles(), QStringList{QStringLiteral("从手机相册选择")});
        sheet->clickButton(1);
        QCOMPARE(h.env->pickers->picks.size(), 1);
        QCOMPARE(h.env->pickers->picks.last().source, ImagePicker::PhotoLibrary);
        QCOMPARE(h.env->pickers->picks.last().maxCount, 1);
        QVERIFY(composer->chosenPicture());
        QCOMPARE(composer->chosenPicture()->width, 1080u);
        QCOMPARE(composer->chosenPicture()->height, 1920u);
        QCOMPARE(composer->chosenPicture()->picture.size(), QSize(1080, 1920));
        QCOMPARE(QColor(composer->chosenPicture()->picture.pixel(500, 900)), QColor(Qt::green));
        h.render(QStringLiteral("composer-picture"));

        // No camera: the alert, nothing picked.
        composer->chooseImage();
        sheet = h.shownSheet();
        QVERIFY(sheet);
        sheet->clickButton(0);
        QTRY_VERIFY(h.alertMessages().contains(QStringLiteral("这设备没有相机")));
        QCOMPARE(h.env->pickers->picks.size(), 1);

        // The camera replaces the picture; a cancelled pick keeps it.
        h.env->pickers->cameraAvailable = true;
        h.env->pickers->pictures = {photo(300, 400, Qt::blue)};
        composer->openCamera();
        QCOMPARE(h.env->pickers->picks.last().source, ImagePicker::Camera);
        QCOMPARE(QColor(composer->chosenPicture()->picture.pixel(500, 900)), QColor(Qt::blue));
        h.env->pickers->pictures = {};
        composer->chooseOnePhoto();
        QCOMPARE(QColor(composer->chosenPicture()->picture.pixel(500, 900)), QColor(Qt::blue));
    }

    // What a post needs, and what "ask_post" carries.
    //   text: null never edited, "" edited and emptied (or still being edited)
    void posting_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("editing");      // the text view still being edited at post
        QTest::addColumn<QString>("outcome");   // "login", "reminder" or "sent"
        QTest::newRow("signed out") << false << "为什么？" << false << false << "login";
        QTest::newRow("neither text nor picture") << true << QString() << false << false << "reminder";
        QTest::newRow("text emptied") << true << "" << false << false << "reminder";
        QTest::newRow("still editing, empty") << true << "" << false << true << "reminder";
        QTest::newRow("text only") << true << "为什么冰会浮在水面上？" << false << false << "sent";
        QTest::newRow("picture only") << true << QString() << true << false << "sent";
        QTest::newRow("text and picture") << true << "这是什么花？" << true << true << "sent";
    }
    void posting()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, text);
        QFETCH(bool, picture);
        QFETCH(bool, editing);
        QFETCH(QString, outcome);
        ScreenHarness h;
        auto *composer = open(h, signedIn);
        QVERIFY(composer);
        if (!text.isNull()) {
            composer->textViewDidBeginEditing();
            composer->textViewDidChange(text, 40);
            if (!editing)
                composer->textViewDidEndEditing();
        }
        if (picture)
            pick(h, composer, photo(640, 480));
        // (the composer closes and goes once the post is accepted)
        const QString max = picture ? composer->chosenPicture()->max : QString();
        composer->stepperNumberAddOrrRelease(1);
        composer->postAsk();
        if (outcome == "login") {
            QTRY_VERIFY(loginShown(h));
        } else if (outcome == "reminder") {
            QTRY_VERIFY(h.alertMessages().contains(QStringLiteral("必须包含图片或文字描述")));
            QCOMPARE(h.navigation()->topViewController(), composer);
        }
        if (outcome != "sent") {
            QCOMPARE(h.sent("ask_post"), 0);
            return;
        }
        QTRY_COMPARE(h.server.requestsFor("ask_post").size(), 1);
        const FixtureServer::Request request = h.server.requestsFor("ask_post").first();
        const QJsonObject body = sentMembers(request);
        QCOMPARE(body.keys(), (QStringList{"grade", "image", "image_min", "money", "subject", "text"}));
        QCOMPARE(body.value("text"), QJsonValue(text.isEmpty() ? QString() : text));
        QCOMPARE(body.value("grade"), QJsonValue("1"));
        QCOMPARE(body.value("subject"), QJsonValue("1"));
        QCOMPARE(body.value("money"), QJsonValue("2"));
        QCOMPARE(request.json.value("author"), QJsonValue(1001));
        if (!picture) {
            QCOMPARE(body.value("image"), QJsonValue(QJsonObject()));
            QCOMPARE(body.value("image_min"), QJsonValue(""));
            return;
        }
        const QJsonObject image = body.value("image").toObject();
        QCOMPARE(image.keys(), (QStringList{"height", "max", "min", "width"}));
        QCOMPARE(image.value("width"), QJsonValue(1080));
        QCOMPARE(image.value("height"), QJsonValue(1920));
        // Sent as whole numbers.
        QVERIFY(request.body.contains("\"width\":1080,") || request.body.contains("\"width\":1080}"));
        QVERIFY(request.body.contains("\"height\":1920,") || request.body.contains("\"height\":1920}"));
        QCOMPARE(body.value("image_min"), image.value("min"));
        QCOMPARE(image.value("max").toString(), max);
        const QImage large = QImage::fromData(QByteArray::fromBase64(image.value("max").toString().toLatin1()));
        const QImage small = QImage::fromData(QByteArray::fromBase64(image.value("min").toString().toLatin1()));
        QCOMPARE(large.size(), QSize(1080, 1920));
        QCOMPARE(small.size(), QSize(200, 200));
    }

    // Without a grade or subject list (no start-up answer stored) nothing can be sent.
    void noGradeOrSubjectList()
    {
        ScreenHarness h;
        ScreenHarness::forgetLookupLists();
        auto *composer = open(h, true, false);
        QVERIFY(composer);
        QVERIFY(composer->grades().isEmpty());
        QCOMPARE(composer->highlightedGradeRow(), 0);
        QCOMPARE(composer->gradeAndSubjectText(), QStringLiteral("-"));
        QVERIFY(!composer->postItem()->isEnabled());
        write(composer, QStringLiteral("为什么？"));
        composer->postAsk();
        composer->didSelectItemAtIndexPath(0, 0);  // no such chip
        composer->postAsk();
        QCOMPARE(h.sent("ask_post"), 0);
        QCOMPARE(h.navigation()->topViewController(), composer);
    }

    // The outcomes: closed on success without a message; a refused or failed
    // post keeps the composer with everything in it and says so; a second
    // tap while the post is under way sends nothing.
    void outcomes_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("message");  // the status bar's error ("": none)
        QTest::addColumn<bool>("closes");
        QTest::newRow("posted") << "ok" << "" << true;
        QTest::newRow("refused") << "refused" << "金币不足" << false;
        QTest::newRow("refused without a result") << "refused silently" << "发帖失败！！" << false;
        QTest::newRow("failed request") << "transport" << "发帖失败！！" << false;
        QTest::newRow("http 500") << "500" << "发帖失败！！" << false;
        QTest::newRow("no answer") << "empty" << "发帖失败！！" << false;
    }
    void outcomes()
    {
        QFETCH(QString, reply);
        QFETCH(QString, message);
        QFETCH(bool, closes);
        ScreenHarness h;
        auto *composer = open(h);
        QVERIFY(composer);
        QPointer<LKPostAskViewController> guard(composer);
        FixtureServer::Reply r = FixtureServer::json({{"state", 1}, {"result", "提问成功"}});
        if (reply == "transport")
            r.cutAfterBytes = 3;
        else if (reply == "500")
            r = FixtureServer::json({{"state", 1}}, 500);
        else if (reply == "refused")
            r = FixtureServer::json({{"state", 0}, {"result", "金币不足"}});
        else if (reply == "refused silently")
            r = FixtureServer::json({{"state", 0}});
        else if (reply == "empty")
            r.body.clear();
        r.hold = true;
        h.server.onAction("ask_post", r);
        write(composer, QStringLiteral("鸡兔同笼怎么算？"));
        pick(h, composer, photo(50, 50));
        composer->didSelectItemAtIndexPath(0, 2);
        composer->didSelectItemAtIndexPath(1, 1);
        composer->stepperNumberAddOrrRelease(1);
        const QString max = composer->chosenPicture()->max;

        composer->postAsk();
        QVERIFY(composer->isSending());
        QVERIFY(!composer->postItem()->isEnabled());
        // A second tap while the post is under way sends nothing.
        composer->postAsk();
        composer->postItem()->trigger();
        QTRY_COMPARE(h.server.heldCount(), 1);
        h.server.release();
        QTRY_VERIFY(!guard || !composer->isSending());
        QCOMPARE(h.server.requestsFor("ask_post").size(), 1);
        if (closes) {
            QTRY_VERIFY(guard.isNull() || h.navigation()->topViewController() != composer);
            QVERIFY(!status()->isShown());
            return;
        }
        QTRY_COMPARE(status()->text(), message);
        QCOMPARE(status()->kind(), StatusBarMessageView::Error);
        // Still open, with everything the pupil gave, and it can be sent again.
        QCOMPARE(h.navigation()->topViewController(), composer);
        QCOMPARE(composer->text(), QStringLiteral("鸡兔同笼怎么算？"));
        QCOMPARE(composer->chosenPicture()->max, max);
        QCOMPARE(composer->gradeAndSubjectText(), QStringLiteral("三年级-数学"));
        QCOMPARE(composer->steppernum(), 2u);
        QVERIFY(composer->postItem()->isEnabled());
        h.server.onAction("ask_post", FixtureServer::json({{"state", 1}, {"result", "提问成功"}}));
        composer->postAsk();
        QTRY_VERIFY(guard.isNull() || h.navigation()->topViewController() != composer);
        const auto requests = h.server.requestsFor("ask_post");
        QCOMPARE(requests.size(), 2);
        QCOMPARE(sentMembers(requests.last()), sentMembers(requests.first()));
    }

    // A composer left while its post is under way: nothing of it is called,
    // and a failure still shows.
    void leftWhileSending_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("accepted") << 200;
        QTest::newRow("failed") << 500;
    }
    void leftWhileSending()
    {
        QFETCH(int, status);
        ScreenHarness h;
        auto *composer = open(h);
        QVERIFY(composer);
        QPointer<LKPostAskViewController> guard(composer);
        FixtureServer::Reply r = FixtureServer::json({{"state", 1}}, status);
        r.hold = true;
        h.server.onAction("ask_post", r);
        write(composer, QStringLiteral("为什么？"));
        composer->postAsk();
        QTRY_COMPARE(h.server.heldCount(), 1);
        h.pop();
        QTRY_VERIFY(guard.isNull());
        h.server.release();
        QVERIFY(h.waitHandled("ask_post"));
        if (status != 200)
            QCOMPARE(::status()->text(), QStringLiteral("发帖失败！！"));
        QVERIFY(h.navigation()->topViewController());
    }
};

QTEST_MAIN(TestQuestionComposer)
#include "tst_questioncomposer.moc"
