// The me tab and a pupil's page (one screen, LKFourthTableViewController) in
// the real offscreen window (ScreenHarness) against the sample answers: the
// tab signed out and signed in, the level stars, the menu behind the sign-in
// gate, the avatar change (stored, shown again after a restart, never stored
// into another pupil's record), and a pupil's page for oneself, a friend, a
// non-friend, a signed-out reader and a failing "app_user_info", with its
// timeline rows and where they lead.
#include "ScreenHarness.h"
#include "SignedIn.h"
#include "StandInScreen.h"

#include "AllScreens.h"
#include "JsonValue.h"
#include "LKFourthTableViewController.h"
#include "LKUtileClass.h"
#include "NavigationController.h"
#include "PhotoBrowser.h"
#include "QmlAlertPresenter.h"
#include "Platform.h"
#include "Storyboard.h"
#include "TabBarController.h"
#include "Ui.h"
#include "UserDefaults.h"

#include <QJsonDocument>
#include <QJsonArray>
#include <QQuickItem>
#include <QtTest>

namespace {
const QString kMe = QStringLiteral("LKFourthTableViewController");
constexpr int kMeTab = 4;

// The sample pupil of the sign-in answer (1001, or 小红 for another id), signed in.
void signInSample(const QString &id = QStringLiteral("1001"), const QJsonValue &level = QStringLiteral("3"))
{
    signIn(id, {{"username", id == "1001" ? "小明同学" : "小红"},
                {"password", "E10ADC3949BA59ABBE56E057F20F883E"},
                {"face", "http://127.0.0.1:1/static/face1.png"},
                {"level", level},
                {"adopt_count", "5"},
                {"good_count", 28},
                {"exp_count", "320"},
                {"money_count", "150"}});
}

// The me tab, selected as a tap on the tab bar selects it.
LKFourthTableViewController *meTab(ScreenHarness &h)
{
    return h.openTab<LKFourthTableViewController>(kMeTab);
}

LKFourthTableViewController *openUserPage(ScreenHarness &h, const QString &userid)
{
    return h.openScreen<LKFourthTableViewController>(kMe, {{"userid", userid}});
}

// Whether the sign-in gate has shown the login screen (a stand-in here); it is closed again.
bool loginShown(ScreenHarness &h)
{
    auto *login = qobject_cast<StandInScreen *>(h.tabs()->presentedViewController());
    if (!login || login->identifier() != QLatin1String("LKLoginTableViewController"))
        return false;
    h.tabs()->dismissViewControllerAnimated(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !h.tabs()->presentedViewController();
}

// The answer of "app_user_info" for userid with its user's `friend` replaced,
// its addresses on the test's server.
FixtureServer::Reply pageWithFriend(ScreenHarness &h, const QString &userid, const QJsonValue &friendValue)
{
    FixtureServer::Request request{"POST", "/api", {}, {}, {{"action", "app_user_info"}, {"id", userid}}};
    FixtureServer::Reply reply = h.defaultReply(request);
    QJsonObject answer = QJsonDocument::fromJson(reply.body).object();
    QJsonObject user = answer.value("user").toObject();
    user.insert("friend", friendValue);
    answer.insert("user", user);
    return FixtureServer::json(answer);
}

QImage squarePicture()
{
    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(QColor("#3366cc"));
    return picture;
}
}

class TestMePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerAllScreens();
        for (const char *name :
             {"LKMyTiezTableViewController", "LKMyLikeListTableViewController", "LKMyMessageTableViewController",
              "LKMyFriendTableViewController", "LKSettingTableViewController", "LKFriendDiscussTableViewController",
              "LKTushuoDetailTableViewController", "LKWendaDetailTableViewController", "LKLoginTableViewController"})
            ScreenHarness::standIn(QString::fromLatin1(name));
        ScreenHarness::failOnQmlWarnings();
    }

    // The tab: signed out "未登录" with zero counters, no level and the
    // settings button; signed in the stored record, with no request made.
    void tab_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("signed out") << false;
        QTest::newRow("signed in") << true;
    }
    void tab()
    {
        QFETCH(bool, signedIn);
        ScreenHarness h;
        if (signedIn)
            signInSample();
        LKFourthTableViewController *tab = meTab(h);
        QVERIFY(tab);
        QVERIFY(tab->isTab());
        QCOMPARE(tab->title(), QStringLiteral("我的"));
        QVERIFY(h.navigation()->isNavigationBarHidden());
        QCOMPARE(tab->username(), signedIn ? QStringLiteral("小明同学") : QStringLiteral("未登录"));
        QCOMPARE(tab->isLevelShown(), signedIn);
        QCOMPARE(tab->face().isEmpty(), !signedIn);
        if (!signedIn)
            QCOMPARE(tab->faceImageName(), QStringLiteral("userheaderimage.png"));
        const QStringList counters{tab->cainashu(), tab->jinghuatie(), tab->jingyanzhi(), tab->jinbi()};
        QCOMPARE(counters, signedIn ? QStringList({"5", "28", "320", "150"}) : QStringList({"0", "0", "0", "0"}));
        if (signedIn)
            QCOMPARE(tab->levelImageName(), QStringLiteral("v3.png"));
        QVERIFY(!tab->isSetUpButtonHidden());
        QCOMPARE(tab->setUpButtonImageName(), QStringLiteral("icon_user_setting.png"));
        QVERIFY(tab->isBackButtonHidden());
        QVERIFY(h.findItem("myIcon0"));
        QVERIFY(!h.findItem("backButton"));
        QCOMPARE(h.sent("app_user_info"), 0);
        h.render("me-tab");

        // The settings button opens the settings, signed in or not.
        QVERIFY(h.click("setUpButton"));
        QVERIFY(h.topStandIn());
        QCOMPARE(h.topStandIn()->identifier(), QStringLiteral("LKSettingTableViewController"));
        QVERIFY(!h.navigation()->isNavigationBarHidden());  // the settings have their bar
        // Back on the tab, its bar is hidden again.
        h.pop();
        QCOMPARE(h.navigation()->topViewController(), tab);
        QVERIFY(h.navigation()->isNavigationBarHidden());
    }

    // The tab follows the sign-in state at every appearance: a sign-in on the
    // login screen its avatar opened shows the record once that screen closes,
    // and a sign-out the signed-out look when the tab comes back.
    void followsTheSignIn()
    {
        ScreenHarness h;
        LKFourthTableViewController *tab = meTab(h);
        QVERIFY(tab);
        QVERIFY(h.click("headerFaceimageView"));
        QVERIFY(h.tabs()->presentedViewController());
        signInSample();
        h.tabs()->dismissViewControllerAnimated(false);
        QTRY_COMPARE(tab->username(), QStringLiteral("小明同学"));
        QVERIFY(tab->isLevelShown());
        tab->seupButtonClicked();
        QVERIFY(h.topStandIn());
        LKUtileClass::clearLogin();
        h.pop();
        QTRY_COMPARE(tab->username(), QStringLiteral("未登录"));
        QVERIFY(!tab->isLevelShown());
        QCOMPARE(tab->jinbi(), QStringLiteral("0"));
    }

    // The level badge from the integer value, and the stars: full below L / 2,
    // a half star at L / 2 for odd L; text and numbers alike.
    void levelStars_data()
    {
        QTest::addColumn<QJsonValue>("level");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QStringList>("stars");
        const QString f = "icon_star_22.png", h = "icon_star_11.png", n;
        QTest::newRow("0") << QJsonValue("0") << "v0.png" << QStringList{n, n, n, n, n};
        QTest::newRow("1") << QJsonValue("1") << "v1.png" << QStringList{h, n, n, n, n};
        QTest::newRow("4 as text") << QJsonValue("4") << "v4.png" << QStringList{f, f, n, n, n};
        QTest::newRow("4 as number") << QJsonValue(4) << "v4.png" << QStringList{f, f, n, n, n};
        QTest::newRow("5") << QJsonValue(5) << "v5.png" << QStringList{f, f, h, n, n};
        QTest::newRow("7") << QJsonValue("7") << "v7.png" << QStringList{f, f, f, h, n};
        QTest::newRow("10") << QJsonValue("10") << "v10.png" << QStringList{f, f, f, f, f};
        QTest::newRow("13: more than the views") << QJsonValue("13") << "v13.png" << QStringList{f, f, f, f, f};
        QTest::newRow("text with a tail") << QJsonValue("4级") << "v4.png" << QStringList{f, f, n, n, n};
        QTest::newRow("a name, not a number") << QJsonValue("../x") << "v0.png" << QStringList{n, n, n, n, n};
        QTest::newRow("negative") << QJsonValue(-3) << "v-3.png" << QStringList{n, n, n, n, n};
        QTest::newRow("absent") << QJsonValue() << "v0.png" << QStringList{n, n, n, n, n};
    }
    void levelStars()
    {
        QFETCH(QJsonValue, level);
        QFETCH(QString, badge);
        QFETCH(QStringList, stars);
        QCOMPARE(LKFourthTableViewController::levelImageNameFor(level), badge);
        QCOMPARE(LKFourthTableViewController::starsFor(level), stars);
    }

    // Shown on the tab for the stored record.
    void levelOnTheTab()
    {
        ScreenHarness h;
        signInSample("1001", 7);
        LKFourthTableViewController *tab = meTab(h);
        QVERIFY(tab);
        QCOMPARE(tab->levelImageName(), QStringLiteral("v7.png"));
        QCOMPARE(tab->stars().count("icon_star_22.png"), 3);
        QCOMPARE(tab->stars().count("icon_star_11.png"), 1);
        QVERIFY(h.findItem("dengjiContentView"));
    }

    // Every menu entry is behind the sign-in gate; signed in each opens its screen.
    void menu_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("opens");
        QTest::addColumn<bool>("hidesTabBar");
        QTest::newRow("0 my posts") << 0 << "LKMyTiezTableViewController" << true;
        QTest::newRow("1 favourites") << 1 << "LKMyLikeListTableViewController" << true;
        QTest::newRow("2 messages") << 2 << "LKMyMessageTableViewController" << false;
        QTest::newRow("3 friends") << 3 << "LKMyFriendTableViewController" << false;
    }
    void menu()
    {
        QFETCH(int, tag);
        QFETCH(QString, opens);
        QFETCH(bool, hidesTabBar);
        ScreenHarness h;
        LKFourthTableViewController *tab = meTab(h);
        QVERIFY(tab);
        QVERIFY(h.click(QStringLiteral("myIcon%1").arg(tag)));
        QVERIFY(loginShown(h));
        QCOMPARE(h.navigation()->depth(), 1);

        signInSample();
        tab->touchedMyButtonWithtag(tag);
        QVERIFY(h.topStandIn());
        QCOMPARE(h.topStandIn()->identifier(), opens);
        QCOMPARE(h.topStandIn()->hidesBottomBarWhenPushed(), hidesTabBar);
    }

    // The avatar: signed out it opens the sign-in screen; signed in the sheet
    // "更换头像图片" picks a picture, sent as a 300 x 300 PNG in Base64; the
    // answer's face is shown at once, stored, and there after a restart.
    void avatarChange()
    {
        ScreenHarness h;
        LKFourthTableViewController *tab = meTab(h);
        QVERIFY(tab);
        QVERIFY(h.click("headerFaceimageView"));
        QVERIFY(loginShown(h));

        signInSample();
        tab->viewWillAppear(false);
        h.env->pickers->pictures = {squarePicture()};
        tab->headerButtonClicked();
        AlertView *sheet = h.shownSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->title(), QStringLiteral("更换头像图片"));
        sheet->clickButton(1);  // 从手机相册选择
        QCOMPARE(h.env->pickers->picks.size(), 1);
        QCOMPARE(h.env->pickers->picks.last().source, ImagePicker::PhotoLibrary);
        QTRY_COMPARE(h.server.requestsFor("user_set_face").size(), 1);
        const QString face = h.server.requestsFor("user_set_face").first().json.value("face").toString();
        QVERIFY(face.contains("\r\n"));
        QImage sent;
        QVERIFY(sent.loadFromData(QByteArray::fromBase64(face.toLatin1()), "PNG"));
        QCOMPARE(sent.size(), QSize(300, 300));

        const QString newFace = ScreenHarness::samples().answerFor({{"action", "user_set_face"}}).value("face").toString();
        QTRY_VERIFY(tab->face().endsWith("/static/face1.png") && LKUtileClass::UserInformation()->value("face").toString() != "http://127.0.0.1:1/static/face1.png");
        QVERIFY(newFace.endsWith("/static/face1.png"));
        QCOMPARE(tab->face(), LKUtileClass::UserInformation()->value("face").toString());
        QCOMPARE(LKUtileClass::UserInformation()->value("username").toString(), QStringLiteral("小明同学"));

        // A restart reads the stored record from the file again.
        h.env->defaults->sync();
        auto restarted = std::make_shared<UserDefaults>(h.env->defaults->filePath());
        Platform::setUserDefaults(restarted);
        h.env->defaults = restarted;
        QCOMPARE(LKUtileClass::UserInformation()->value("face").toString(), tab->face());
        auto *again = h.push<LKFourthTableViewController>(kMe, {}, false);
        QVERIFY(again && h.waitForView(again));
        QVERIFY(again->isTab());
        QCOMPARE(again->face(), tab->face());
    }

    // A refused change, and the camera on a machine without one.
    void avatarRefusedAndNoCamera()
    {
        ScreenHarness h;
        signInSample();
        LKFourthTableViewController *tab = meTab(h);
        QVERIFY(tab);
        const QString before = tab->face();
        h.server.onAction("user_set_face", FixtureServer::json({{"state", 0}, {"result", "失败"}, {"face", "http://x/y.png"}}));
        tab->avatarPicked(squarePicture());
        QTRY_COMPARE(h.server.requestsFor("user_set_face").size(), 1);
        h.render();
        QCOMPARE(tab->face(), before);
        QCOMPARE(LKUtileClass::UserInformation()->value("face").toString(), before);

        h.env->pickers->cameraAvailable = false;
        tab->headerButtonClicked();
        AlertView *sheet = h.shownSheet();
        QVERIFY(sheet);
        sheet->clickButton(0);  // 打开照相机
        QTRY_VERIFY(h.alertMessages().contains(QStringLiteral("这设备没有相机")));
        QVERIFY(h.env->pickers->picks.isEmpty());
    }

    // An avatar answer that comes after the pupil signed out (and maybe
    // another signed in) is stored into nobody's record.
    void lateAvatarAnswer_data()
    {
        QTest::addColumn<bool>("otherSignsIn");
        QTest::newRow("signed out") << false;
        QTest::newRow("another pupil signed in") << true;
    }
    void lateAvatarAnswer()
    {
        QFETCH(bool, otherSignsIn);
        ScreenHarness h;
        signInSample("1001");
        LKFourthTableViewController *tab = meTab(h);
        QVERIFY(tab);
        FixtureServer::Reply held = h.defaultReply({"POST", "/api", {}, {}, {{"action", "user_set_face"}}});
        held.hold = true;
        h.server.onAction("user_set_face", held);
        LogCapture log;
        tab->avatarPicked(squarePicture());
        QTRY_COMPARE(h.server.requestsFor("user_set_face").size(), 1);
        LKUtileClass::clearLogin();
        if (otherSignsIn)
            signInSample("1002");
        h.server.release();
        QTRY_VERIFY(log.contains("setFaceWithUid==success"));
        h.render();
        if (otherSignsIn) {
            QCOMPARE(LKUtileClass::UserInformation()->value("id").toString(), QStringLiteral("1002"));
            QCOMPARE(LKUtileClass::UserInformation()->value("face").toString(), QStringLiteral("http://127.0.0.1:1/static/face1.png"));
        } else {
            QVERIFY(!LKUtileClass::UserInformation());
        }
    }
    // A pupil's page: the head from "app_user_info", the back button, and the
    // top-right button by who reads it ("friend" read by its integer value).
    void userPage_data()
    {
        QTest::addColumn<QString>("reader");   // signed-in id ("" : nobody)
        QTest::addColumn<QString>("userid");
        QTest::addColumn<QJsonValue>("friendValue");  // scripted `friend` (undefined: the sample's)
        QTest::addColumn<QString>("button");   // the top-right picture ("" : hidden)
        QTest::newRow("self") << "1001" << "1001" << QJsonValue(QJsonValue::Undefined) << "";
        QTest::newRow("a friend") << "1001" << "1003" << QJsonValue(QJsonValue::Undefined) << "icon_user_chat.png";
        QTest::newRow("a non-friend") << "1001" << "1002" << QJsonValue(QJsonValue::Undefined) << "icon_user_add.png";
        QTest::newRow("signed out") << "" << "1003" << QJsonValue(QJsonValue::Undefined) << "";
        QTest::newRow("friend 1 as a number") << "1001" << "1002" << QJsonValue(1) << "icon_user_chat.png";
        QTest::newRow("friend \"1\"") << "1001" << "1002" << QJsonValue("1") << "icon_user_chat.png";
        QTest::newRow("friend \"01\"") << "1001" << "1002" << QJsonValue("01") << "icon_user_chat.png";
        QTest::newRow("friend 2") << "1001" << "1002" << QJsonValue(2) << "icon_user_add.png";
        QTest::newRow("friend of the wrong type") << "1001" << "1002" << QJsonValue(QJsonArray{1}) << "icon_user_add.png";
    }
    void userPage()
    {
        QFETCH(QString, reader);
        QFETCH(QString, userid);
        QFETCH(QJsonValue, friendValue);
        QFETCH(QString, button);
        ScreenHarness h;
        if (!reader.isEmpty())
            signInSample(reader);
        if (!friendValue.isUndefined())
            h.server.onAction("app_user_info", pageWithFriend(h, userid, friendValue));
        LKFourthTableViewController *page = openUserPage(h, userid);
        QVERIFY(page);
        QVERIFY(!page->isTab());
        QVERIFY(page->hidesBottomBarWhenPushed());
        QVERIFY(h.navigation()->isNavigationBarHidden());
        const QList<FixtureServer::Request> asked = h.server.requestsFor("app_user_info");
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().json.value("id"), QJsonValue(userid));
        const QJsonObject user = ScreenHarness::samples().answerFor({{"action", "app_user_info"}, {"id", userid}}).value("user").toObject();
        QCOMPARE(page->username(), user.value("username").toString());
        QCOMPARE(page->jingyanzhi(), user.value("exp_count").toString());
        QVERIFY(page->isLevelShown());
        QVERIFY(page->isLoaded());
        QVERIFY(!page->isBackButtonHidden());
        QVERIFY(h.findItem("backButton"));
        QCOMPARE(page->isSetUpButtonHidden(), button.isEmpty());
        QCOMPARE(bool(h.findItem("setUpButton")), !button.isEmpty());
        if (!button.isEmpty())
            QCOMPARE(page->setUpButtonImageName(), button);
        QCOMPARE(page->isFriend(), button == "icon_user_chat.png");
        h.render("user-page");

        if (button == "icon_user_chat.png") {
            QVERIFY(h.click("setUpButton"));
            QVERIFY(h.topStandIn());
            QCOMPARE(h.topStandIn()->identifier(), QStringLiteral("LKFriendDiscussTableViewController"));
            QCOMPARE(h.topStandIn()->given().value("friendid").toString(), userid);
            QCOMPARE(h.sent("my_friend_post"), 0);
        } else if (button == "icon_user_add.png") {
            QVERIFY(h.click("setUpButton"));
            QTRY_COMPARE(h.server.requestsFor("my_friend_post").size(), 1);
            QCOMPARE(h.server.requestsFor("my_friend_post").first().json.value("id"), QJsonValue(userid));
            QTRY_VERIFY(h.alertTitles().contains(QStringLiteral("好友请求已发送")));
            QCOMPARE(page->setUpButtonImageName(), button);
            QCOMPARE(h.navigation()->topViewController(), page);
        }
        // Back pops the page.
        while (h.navigation()->topViewController() != page)
            h.pop();
        QPointer<LKFourthTableViewController> gone(page);
        QVERIFY(h.click("backButton"));
        QTRY_VERIFY(!gone);
        QCOMPARE(h.navigation()->depth(), 1);
    }

    // Until the page has answered the top-right button is not there and does
    // nothing (a friend would otherwise be sent a request); the back button is
    // there from the start.
    void beforeThePageLoaded()
    {
        ScreenHarness h;
        signInSample();
        FixtureServer::Reply held = h.defaultReply({"POST", "/api", {}, {}, {{"action", "app_user_info"}, {"id", "1003"}}});
        held.hold = true;
        h.server.onAction("app_user_info", held);
        auto *page = h.push<LKFourthTableViewController>(kMe, {{"userid", "1003"}});
        QVERIFY(page && h.waitForView(page));
        QTRY_COMPARE(h.server.requestsFor("app_user_info").size(), 1);
        QVERIFY(!page->isLoaded());
        QVERIFY(page->isSetUpButtonHidden());
        QVERIFY(!page->isBackButtonHidden());
        QVERIFY(h.findItem("backButton"));
        page->seupButtonClicked();
        QCOMPARE(h.sent("my_friend_post"), 0);
        QCOMPARE(h.navigation()->topViewController(), page);
        h.server.release();
        QTRY_VERIFY(page->isLoaded());
        QCOMPARE(page->setUpButtonImageName(), QStringLiteral("icon_user_chat.png"));
    }

    // A failed or refused "app_user_info" leaves the page as it was built, but
    // the pupil can always go back.
    void pageFails_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("state");
        QTest::newRow("refused") << 200 << 0;
        QTest::newRow("server error") << 500 << 1;
    }
    void pageFails()
    {
        QFETCH(int, status);
        QFETCH(int, state);
        ScreenHarness h;
        signInSample();
        h.server.onAction("app_user_info", FixtureServer::json({{"state", state}, {"result", "没有这个用户"}}, status));
        LKFourthTableViewController *page = openUserPage(h, "1002");
        QVERIFY(page);
        QVERIFY(!page->isLoaded());
        QVERIFY(!page->list()->isHeaderRefreshing());
        QCOMPARE(page->entries().size(), 0);
        QVERIFY(!page->isLevelShown());
        QVERIFY(page->isSetUpButtonHidden());
        page->seupButtonClicked();
        QCOMPARE(h.sent("my_friend_post"), 0);
        QPointer<LKFourthTableViewController> gone(page);
        QVERIFY(h.click("backButton"));
        QTRY_VERIFY(!gone);
        QCOMPARE(h.navigation()->depth(), 1);
    }

    // The timeline: the head above the rows (no row of its own), then one row
    // per entry in the answer's order, newest first; row i opens entry i's
    // post or question; a question without a picture has no picture area.
    void timeline_data()
    {
        QTest::addColumn<QString>("userid");
        QTest::newRow("posts and questions") << "1002";
        QTest::newRow("a friend's") << "1003";
        QTest::newRow("nothing posted") << "1005";
    }
    void timeline()
    {
        QFETCH(QString, userid);
        ScreenHarness h;
        signInSample();
        LKFourthTableViewController *page = openUserPage(h, userid);
        QVERIFY(page);
        const QJsonObject answer = ScreenHarness::samples().answerFor({{"action", "app_user_info"}, {"id", userid}});
        const int n = int(answer.value("pic_list").toArray().size() + answer.value("ask_list").toArray().size());
        QCOMPARE(page->list()->model()->count(), n);
        QVERIFY(h.findItem("imageContentView"));
        QVERIFY(!h.findItem("myIcon0"));
        QStringList times;
        for (int row = 0; row < n; ++row) {
            const auto entry = page->entries().at(row);
            times << JsonValue::textForm(entry->timestamp);
            QCOMPARE(ScreenHarness::role(page->list()->model(), row, "rowHeight").toDouble(), 130.0);
            const bool pic = entry->type == "pic";
            QCOMPARE(ScreenHarness::role(page->list()->model(), row, "kindText").toString(),
                     pic ? QStringLiteral("发表了一篇图说") : QStringLiteral("发表了一篇问答"));
            QCOMPARE(ScreenHarness::role(page->list()->model(), row, "hasPicture").toBool(),
                     pic || !JsonValue::textForm(entry->ask->image_min).isEmpty());
            page->didSelectRowAtIndex(row);
            StandInScreen *detail = h.topStandIn();
            QVERIFY(detail);
            QCOMPARE(detail->identifier(), pic ? QStringLiteral("LKTushuoDetailTableViewController")
                                               : QStringLiteral("LKWendaDetailTableViewController"));
            QCOMPARE(detail->given().value(pic ? "picid" : "askid").toString(),
                     JsonValue::textForm(pic ? entry->pic->picid : entry->ask->askid));
            // Coming back asks for the page again.
            const int asked = int(h.server.requestsFor("app_user_info").size());
            h.pop();
            QTRY_COMPARE(h.server.requestsFor("app_user_info").size(), asked + 1);
            QVERIFY(ScreenHarness::settled(page->list()));
        }
        for (int i = 1; i < times.size(); ++i)
            QVERIFY(times.at(i - 1).toLongLong() >= times.at(i).toLongLong());
        page->didSelectRowAtIndex(n);
        page->didSelectRowAtIndex(-1);
        QCOMPARE(h.navigation()->topViewController(), page);
    }

    // A picture of a timeline row opens the photo browser over that picture.
    void timelinePicture()
    {
        ScreenHarness h;
        LKFourthTableViewController *page = openUserPage(h, "1002");
        QVERIFY(page);
        QVERIFY(page->entries().size() > 0);
        page->showPictureOfRow(0);
        auto *browser = qobject_cast<PhotoBrowser *>(h.tabs()->presentedViewController());
        QVERIFY(browser);
        QCOMPARE(browser->count(), 1);
    }
};

QTEST_MAIN(TestMePage)
#include "tst_mepage.moc"
