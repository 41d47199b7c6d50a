// The account screens in the real offscreen window (ScreenHarness, the sample
// answers over loopback, the virtual clock): the sign-in gate leads to the
// login screen; each flow's request with the password's MD5; the account
// answer rule (the user stored, then the push-link settings; a refusal, also
// state 1 without a user, shown and nothing stored; no "socket", settings and
// link left alone) and each flow's way of leaving; the platform sign-ins
// (the log line without the account's ids, the analytics sign-in, kit code
// 500 silent, "用户名已存在" leading to the user-name screen); the SMS-code
// countdown on both screens; the agreement page.
#include "ScreenHarness.h"

#include "AllScreens.h"
#include "Hash.h"
#include "Kits.h"
#include "LKFindPasswordTableViewController.h"
#include "LKLoginTableViewController.h"
#include "LKRegisterTableViewController.h"
#include "LKResetUserNameViewController.h"
#include "LKTopNotiView.h"
#include "LKUtileClass.h"
#include "LKWebView.h"
#include "LKXYViewController.h"
#include "Log.h"
#include "NavigationController.h"
#include "Platform.h"
#include "QmlAlertPresenter.h"
#include "SmsCodeCountdown.h"
#include "StandInScreen.h"
#include "Storyboard.h"
#include "TabBarController.h"
#include "UserDefaults.h"

#include <QtTest>

namespace {
const QString kUsid = QStringLiteral("QQ-UID-7f3a9c01");
const QString kToken = QStringLiteral("tok-5d2e8b");

// The social sign-in kit as a test sets it: the code it answers, the account it keeps.
class FakeSocialSignIn : public SocialSignInKit
{
public:
    void signIn(const QString &platform, QObject *, std::function<void(int)> done) override
    {
        asked << platform;
        if (code == 200)
            stored = SocialAccount{QStringLiteral("小明"), kUsid, QStringLiteral("http://127.0.0.1:9/face.png"), platform, kToken};
        done(code);
    }
    std::optional<SocialAccount> account(const QString &platform) const override
    {
        if (stored && stored->platformName == platform)
            return stored;
        return std::nullopt;
    }
    int code = 200;
    QStringList asked;
    std::optional<SocialAccount> stored;
};

// Records, when the link is told to connect, whether the user is stored already.
class OrderedPushLink : public RecordingPushLink
{
public:
    void socketConnectHost() override
    {
        RecordingPushLink::socketConnectHost();
        calls << QStringLiteral("signed in:%1").arg(LKUtileClass::userInformationExits());
    }
};

QString md5(const QString &text)
{
    return Hash::md5Upper(text);
}

FixtureServer::Reply refusal(const QString &result)
{
    return FixtureServer::json({{"state", 0}, {"result", result}});
}
}

class TestAccount : public QObject
{
    Q_OBJECT

    std::shared_ptr<FakeSocialSignIn> kit;
    std::shared_ptr<OrderedPushLink> push;

    void install(ScreenHarness &h)
    {
        kit = std::make_shared<FakeSocialSignIn>();
        Platform::setSocialSignIn(kit);
        push = std::make_shared<OrderedPushLink>();
        Platform::setPushLink(push);
        Q_UNUSED(h);
    }
    // The login screen as the sign-in gate shows it: presented, in a stack of its own.
    LKLoginTableViewController *openLogin(ScreenHarness &h)
    {
        install(h);
        LKUtileClass::showLoginView();
        auto *stack = qobject_cast<NavigationController *>(h.tabs()->presentedViewController());
        if (!stack)
            return nullptr;
        auto *login = qobject_cast<LKLoginTableViewController *>(stack->topViewController());
        if (!login || !h.waitForView(login))
            return nullptr;
        return login;
    }
    static NavigationController *stackOf(ScreenHarness &h)
    {
        return qobject_cast<NavigationController *>(h.tabs()->presentedViewController());
    }
    template <class T>
    static T *pushedBy(ScreenHarness &h, LKLoginTableViewController *login, void (LKLoginTableViewController::*open)())
    {
        (login->*open)();
        NavigationController *stack = stackOf(h);
        auto *screen = stack ? qobject_cast<T *>(stack->topViewController()) : nullptr;
        if (!screen || !h.waitForView(screen))
            return nullptr;
        return screen;
    }

private slots:
    void initTestCase()
    {
        registerAllScreens();
        // The screens a push banner opens.
        for (const char *id : {"LKWendaDetailTableViewController", "LKAskDiscussListTableViewController",
                               "LKTushuoDetailTableViewController", "LKNewsDetailTableViewController",
                               "LKFriendDiscussTableViewController", "LKFourthTableViewController"})
            ScreenHarness::standIn(QLatin1String(id));
        ScreenHarness::failOnQmlWarnings();
    }

    // Every sign-in gate leads here: the login screen, presented over the tabs in a stack of its own.
    void theGateShowsTheLoginScreen()
    {
        ScreenHarness h;
        auto *login = openLogin(h);
        QVERIFY(login);
        QCOMPARE(login->title(), QString("登录"));
        QCOMPARE(stackOf(h)->depth(), 1);
        QVERIFY(!stackOf(h)->isNavigationBarHidden());
        QCOMPARE(login->navigationItem()->leftBarButtonItems().size(), 1);
        h.render("login");
        // Its back item closes it.
        login->navigationItem()->leftBarButtonItems().first()->trigger();
        QTRY_VERIFY(!h.tabs()->presentedViewController());
    }

    // ---- each flow's request and the answer rule ---------------------------------------------

    // The own-account sign-in: the typed name and the password's digest; the
    // user stored before the push link is restarted with the answer's settings.
    void ownAccountSignIn()
    {
        ScreenHarness h;
        auto *login = openLogin(h);
        QVERIFY(login);
        login->setUserName("小明同学");
        login->setPassword("123456");
        login->loginButtonTouchupInside();
        QTRY_COMPARE(h.server.requestsFor("user_login").size(), 1);
        const QJsonObject body = h.server.requestsFor("user_login").first().json;
        QCOMPARE(body.value("username"), QJsonValue("小明同学"));
        QCOMPARE(body.value("password"), QJsonValue(md5("123456")));
        QCOMPARE(body.value("password").toString(), QString("E10ADC3949BA59ABBE56E057F20F883E"));
        QTRY_VERIFY(!h.tabs()->presentedViewController());  // it dismissed itself
        QCOMPARE(LKUtileClass::UserInformation()->value("id"), QJsonValue("1001"));
        QCOMPARE(push->calls, (QStringList{"host:127.0.0.1", "port:8322", "key:sample-push-key", "cut", "connect",
                                           "signed in:1"}));
    }

    // Neither the typed password nor its digest reaches the log, on the way
    // out or with the answer (a password no other test uses, so no earlier
    // record has made its digest a secret the log masks).
    void ownAccountSignInLogsNoPassword()
    {
        ScreenHarness h;
        auto *login = openLogin(h);
        QVERIFY(login);
        const QString password = QStringLiteral("kw-only-here-4711");
        const QString digest = md5(password);
        LogCapture log;
        login->setUserName("小明同学");
        login->setPassword(password);
        login->loginButtonTouchupInside();
        QCOMPARE(h.sent("user_login"), 1);
        QVERIFY(h.waitHandled("user_login"));
        QCOMPARE(h.server.requestsFor("user_login").first().json.value("password"), QJsonValue(digest));
        QVERIFY(log.contains("dengluWithUsername==success:"));
        for (const QString &line : std::as_const(log.lines))
            QVERIFY2(!line.contains(password) && !line.contains(digest, Qt::CaseInsensitive), qPrintable(line));
    }

    // Every flow's answer: refusals (also state 1 without a user) shown, nothing
    // stored; an answer without "socket" signs in and leaves the link alone.
    void answerRule_data()
    {
        QTest::addColumn<QString>("flow");
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("alert");  // the shared alert's text, empty: none
        const QJsonObject user{{"id", "1001"}, {"username", "小明同学"}, {"password", "E10ADC3949BA59ABBE56E057F20F883E"}};
        for (const char *flow : {"login", "platform", "register", "reset", "userName"}) {
            QTest::addRow("%s: refused", flow) << flow << QJsonObject{{"state", 0}, {"result", "密码错误"}} << false << "密码错误";
            QTest::addRow("%s: state 1 without a user", flow)
                << flow << QJsonObject{{"state", 1}, {"result", "登录失败"}, {"socket", QJsonObject{{"host", "h"}}}}
                << false << "登录失败";
            QTest::addRow("%s: state 1 with an empty user", flow)
                << flow << QJsonObject{{"state", 1}, {"result", "登录失败"}, {"user", QJsonObject()}} << false << "登录失败";
            QTest::addRow("%s: signed in without socket", flow)
                << flow << QJsonObject{{"state", 1}, {"result", "成功"}, {"id", "1001"}, {"user", user}} << true << "";
        }
    }
    void answerRule()
    {
        QFETCH(QString, flow);
        QFETCH(QJsonObject, answer);
        QFETCH(bool, signedIn);
        QFETCH(QString, alert);
        ScreenHarness h;
        // Settings of an earlier run, and the link they opened.
        LKUtileClass::saveSocketWithDic({{"host", "127.0.0.1"}, {"port", 7000}, {"key", "old-key"}});
        auto *login = openLogin(h);
        QVERIFY(login);
        for (const char *action : {"user_login", "user_login_ex", "user_reg", "user_reset"})
            h.server.onAction(action, FixtureServer::json(answer));
        ViewController *screen = login;
        if (flow == "login") {
            login->loginButtonTouchupInside();
        } else if (flow == "platform") {
            login->thirPartyLogin(1);
        } else if (flow == "register") {
            auto *reg = pushedBy<LKRegisterTableViewController>(h, login, &LKLoginTableViewController::registerButtonTouchupInside);
            QVERIFY(reg);
            screen = reg;
            reg->loginButtonTouchUpInside();
        } else if (flow == "reset") {
            auto *reset = pushedBy<LKFindPasswordTableViewController>(h, login, &LKLoginTableViewController::findPasswordButtonTouchupInside);
            QVERIFY(reset);
            screen = reset;
            reset->chongzhi();
        } else {
            auto *next = Storyboard::main().instantiateViewControllerWithIdentifier("LKResetUserNameViewController");
            stackOf(h)->pushViewController(next, false);
            QVERIFY(h.waitForView(next));
            screen = next;
            qobject_cast<LKResetUserNameViewController *>(next)->loginButtonTouchedUpinside();
        }
        const QString action = flow == "login"      ? QStringLiteral("user_login")
                              : flow == "register" ? QStringLiteral("user_reg")
                              : flow == "reset"    ? QStringLiteral("user_reset")
                                                   : QStringLiteral("user_login_ex");
        QCOMPARE(h.sent(action), 1);
        QVERIFY(h.waitHandled(action));
        if (signedIn) {
            // Every flow ends with the login stack closed (the login screen goes back itself).
            QTRY_VERIFY(!h.tabs()->presentedViewController());
            QVERIFY(LKUtileClass::userInformationExits());
            QVERIFY(push->calls.isEmpty());
            QCOMPARE(h.env->defaults->value("socket").toObject().value("port"), QJsonValue(7000));
            QVERIFY(h.env->credentials->read("socket.key").has_value());
        } else {
            QTRY_COMPARE(h.alertMessages(), QStringList{alert});
            QVERIFY(!LKUtileClass::userInformationExits());
            QVERIFY(push->calls.isEmpty());
            QCOMPARE(stackOf(h)->topViewController(), screen);  // it stays
        }
    }

    // The leaving rules when signed in with the sample answers: registration and
    // the reset go back to the login screen (which closes); a reset signs in
    // and restarts the link like a sign-in.
    void registrationAndResetSignIn_data()
    {
        QTest::addColumn<QString>("flow");
        QTest::newRow("registration") << "register";
        QTest::newRow("password reset") << "reset";
    }
    void registrationAndResetSignIn()
    {
        QFETCH(QString, flow);
        ScreenHarness h;
        auto *login = openLogin(h);
        QVERIFY(login);
        QList<ViewController *> seen;
        if (flow == "register") {
            auto *reg = pushedBy<LKRegisterTableViewController>(h, login, &LKLoginTableViewController::registerButtonTouchupInside);
            QVERIFY(reg);
            reg->setUserName("新同学");
            reg->setPassword("abc123");
            reg->setCellNum("13800000000");
            reg->setCode("4321");
            reg->loginButtonTouchUpInside();
            QCOMPARE(h.sent("user_reg"), 1);
            QTRY_COMPARE(h.server.requestsFor("user_reg").size(), 1);
            const QJsonObject body = h.server.requestsFor("user_reg").last().json;
            QCOMPARE(body.value("action"), QJsonValue("user_reg"));
            QCOMPARE(body.value("username"), QJsonValue("新同学"));
            QCOMPARE(body.value("password"), QJsonValue(md5("abc123")));
            QCOMPARE(body.value("mobile"), QJsonValue("13800000000"));
            QCOMPARE(body.value("code"), QJsonValue("4321"));
        } else {
            auto *reset = pushedBy<LKFindPasswordTableViewController>(h, login, &LKLoginTableViewController::findPasswordButtonTouchupInside);
            QVERIFY(reset);
            reset->setPhoneNumber("13800000000");
            reset->setCode("4321");
            reset->setPassword("新密码1");
            reset->chongzhi();
            QCOMPARE(h.sent("user_reset"), 1);
            QTRY_COMPARE(h.server.requestsFor("user_reset").size(), 1);
            const QJsonObject body = h.server.requestsFor("user_reset").last().json;
            QCOMPARE(body.value("action"), QJsonValue("user_reset"));
            QCOMPARE(body.value("mobile"), QJsonValue("13800000000"));
            QCOMPARE(body.value("code"), QJsonValue("4321"));
            QCOMPARE(body.value("password"), QJsonValue(md5("新密码1")));
        }
        // Back to the first screen of the stack, and the login screen goes too.
        QTRY_VERIFY(!h.tabs()->presentedViewController());
        QCOMPARE(LKUtileClass::UserInformation()->value("username"), QJsonValue("小明同学"));
        QCOMPARE(push->calls, (QStringList{"host:127.0.0.1", "port:8322", "key:sample-push-key", "cut", "connect",
                                           "signed in:1"}));
    }

    // ---- platform sign-in --------------------------------------------------------------------
    void platformSignIn_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("WeChat") << 0 << "wxsession" << "微信登录";
        QTest::newRow("QQ") << 1 << "qq" << "QQ登录";
        QTest::newRow("Weibo") << 2 << "sina" << "微博登录";
    }
    void platformSignIn()
    {
        QFETCH(int, tag);
        QFETCH(QString, platform);
        QFETCH(QString, logLine);
        ScreenHarness h;
        auto *login = openLogin(h);
        QVERIFY(login);
        LogCapture log;
        login->thirPartyLogin(tag);
        QTRY_COMPARE(h.server.requestsFor("user_login_ex").size(), 1);
        QCOMPARE(kit->asked, QStringList{platform});
        const QJsonObject body = h.server.requestsFor("user_login_ex").first().json;
        QCOMPARE(body.value("username"), QJsonValue("小明"));
        QCOMPARE(body.value("password"), QJsonValue(md5(kUsid)));
        QCOMPARE(body.value("province"), QJsonValue(""));
        QCOMPARE(body.value("city"), QJsonValue(""));
        QCOMPARE(body.value("gender"), QJsonValue(""));
        QCOMPARE(body.value("face"), QJsonValue("http://127.0.0.1:9/face.png"));
        QTRY_VERIFY(!h.tabs()->presentedViewController());
        QCOMPARE(h.env->analytics->users, (QList<QStringList>{{"1001", platform}}));
        QVERIFY(log.lines.contains(logLine));
        QVERIFY(log.lines.contains("QQsnnAccount:{userName: 小明, platformName: " + platform + "}"));
        // The platform's user id (the password sent) and its token never reach the log.
        for (const QString &line : log.lines)
            QVERIFY2(!line.contains(kUsid) && !line.contains(kToken) && !line.contains(md5(kUsid)), qPrintable(line));
    }

    // A sign-in the kit reports as failed (500) or cancelled: nothing is sent or shown.
    void failedPlatformSignInIsSilent_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("500") << 500;
        QTest::newRow("cancelled") << 0;
    }
    void failedPlatformSignInIsSilent()
    {
        QFETCH(int, code);
        ScreenHarness h;
        auto *login = openLogin(h);
        QVERIFY(login);
        kit->code = code;
        login->thirPartyLogin(0);
        login->thirPartyLogin(7);  // no platform has this tag
        QCOMPARE(kit->asked, QStringList{"wxsession"});
        h.render();
        QCOMPARE(h.sent("user_login_ex"), 0);
        QVERIFY(h.alertMessages().isEmpty());
        QCOMPARE(stackOf(h)->topViewController(), login);
    }

    // "用户名已存在": the alert, and the user-name screen with the display name;
    // a free name signs in (no analytics sign-in on this path), back to the
    // login screen, which closes.
    void takenNameLeadsToTheUserNameScreen()
    {
        ScreenHarness h;
        auto *login = openLogin(h);
        QVERIFY(login);
        h.server.onAction("user_login_ex", refusal("用户名已存在"));
        login->thirPartyLogin(1);
        QTRY_COMPARE(h.alertMessages(), QStringList{"用户名已存在"});
        QTRY_COMPARE(stackOf(h)->depth(), 2);
        auto *name = qobject_cast<LKResetUserNameViewController *>(stackOf(h)->topViewController());
        QVERIFY(name);
        QVERIFY(h.waitForView(name));
        QCOMPARE(name->userName(), QString("小明"));
        QCOMPARE(name->snsAccount().usid, kUsid);
        h.render("user-name");

        h.server.onAction("user_login_ex", [](const FixtureServer::Request &r) { return ScreenHarness::sampleReply(r); });
        name->setUserName("小明2013");
        name->loginButtonTouchedUpinside();
        QCOMPARE(h.sent("user_login_ex"), 2);
        QTRY_COMPARE(h.server.requestsFor("user_login_ex").size(), 2);
        const QJsonObject body = h.server.requestsFor("user_login_ex").last().json;
        QCOMPARE(body.value("username"), QJsonValue("小明2013"));
        QCOMPARE(body.value("password"), QJsonValue(md5(kUsid)));
        QCOMPARE(body.value("face"), QJsonValue("http://127.0.0.1:9/face.png"));
        QTRY_VERIFY(!h.tabs()->presentedViewController());
        QVERIFY(LKUtileClass::userInformationExits());
        QVERIFY(h.env->analytics->users.isEmpty());
    }

    // Pushed onto a tab's stack, the login screen's back item goes back, and
    // coming back on screen with a pupil signed in it goes back one screen.
    void pushedLoginGoesBack()
    {
        ScreenHarness h;
        install(h);
        NavigationController *nav = h.navigation();
        auto *first = new LKLoginTableViewController;
        nav->pushViewController(first, false);
        QVERIFY(h.waitForView(first));
        first->navigationItem()->leftBarButtonItems().first()->trigger();
        QCOMPARE(nav->depth(), 1);
        auto *login = new LKLoginTableViewController;
        nav->pushViewController(login, false);
        QVERIFY(h.waitForView(login));
        auto *next = new ViewController;
        nav->pushViewController(next, false);
        LKUtileClass::saveUserInformationWithUserDic({{"id", "1"}, {"password", "P"}});
        nav->popViewControllerAnimated(false);
        QTRY_COMPARE(nav->depth(), 1);
    }

    // ---- a push banner over the login screen ----------------------------------------------------

    // A banner tap while the login screen is in front (presented in its stack
    // of its own, also with the registration screen pushed onto it) opens
    // nothing: neither on that stack nor on the tab's below it. Once the login
    // screen has gone, the same tap opens the event's screen on the tab.
    void aBannerTapOverTheLoginOpensNothing_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("opens");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("registration");
        QTest::newRow("1: a question") << 1 << "LKWendaDetailTableViewController" << "askid" << false;
        QTest::newRow("2: an answer's discussion") << 2 << "LKAskDiscussListTableViewController" << "replyid" << false;
        QTest::newRow("3: a picture post") << 3 << "LKTushuoDetailTableViewController" << "picid" << false;
        QTest::newRow("4: a news article") << 4 << "LKNewsDetailTableViewController" << "newsid" << false;
        QTest::newRow("5: a chat") << 5 << "LKFriendDiscussTableViewController" << "friendid" << false;
        QTest::newRow("8: a pupil's page") << 8 << "LKFourthTableViewController" << "userid" << false;
        QTest::newRow("4, over the registration") << 4 << "LKNewsDetailTableViewController" << "newsid" << true;
    }
    void aBannerTapOverTheLoginOpensNothing()
    {
        QFETCH(int, action);
        QFETCH(QString, opens);
        QFETCH(QString, key);
        QFETCH(bool, registration);
        ScreenHarness h;
        auto *login = openLogin(h);
        QVERIFY(login);
        ViewController *front = login;
        if (registration) {
            front = pushedBy<LKRegisterTableViewController>(h, login, &LKLoginTableViewController::registerButtonTouchupInside);
            QVERIFY(front);
        }
        NavigationController *stack = stackOf(h);
        const int depth = stack->depth();
        QCOMPARE(LKUtileClass::parentController(), front);

        const QList<StandInScreen *> before = h.tabs()->findChildren<StandInScreen *>();  // tab roots among them
        LKTopNotiView banner;
        banner.setMessage({{"id", "901"}, {"action", action}, {"parent", "77"},
                           {"author", QJsonObject{{"name", "雨后彩虹"}}}, {"item", QJsonObject{{"text", "你好"}}}});
        LogCapture log;
        banner.selectedTheNoti();
        QVERIFY(log.contains("clickedTheNoti"));
        QCOMPARE(stack->depth(), depth);
        QCOMPARE(stack->topViewController(), front);
        QCOMPARE(h.navigation()->depth(), 1);
        QVERIFY(!stack->presentedViewController());
        QCOMPARE(h.tabs()->findChildren<StandInScreen *>(), before);

        // The login screen gone, the tap opens the screen on the tab.
        login->navigationItem()->leftBarButtonItems().first()->trigger();
        QTRY_VERIFY(!h.tabs()->presentedViewController());
        banner.selectedTheNoti();
        QCOMPARE(h.navigation()->depth(), 2);
        auto *opened = qobject_cast<StandInScreen *>(h.navigation()->topViewController());
        QVERIFY(opened);
        QCOMPARE(opened->identifier(), opens);
        QCOMPARE(opened->given().value(key).toString(), QStringLiteral("77"));
    }

    // ---- the SMS code -------------------------------------------------------------------------
    void countdown_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("type");
        QTest::newRow("registration") << "register" << "reg";
        QTest::newRow("password reset") << "reset" << "reset";
    }
    void countdown()
    {
        QFETCH(QString, screen);
        QFETCH(QString, type);
        ScreenHarness h;
        auto *login = openLogin(h);
        QVERIFY(login);
        SmsCodeCountdown *button = nullptr;
        std::function<void()> tap;
        if (screen == "register") {
            auto *reg = pushedBy<LKRegisterTableViewController>(h, login, &LKLoginTableViewController::registerButtonTouchupInside);
            QVERIFY(reg);
            button = reg->sendCodeButton();
            tap = [reg] { reg->sendCodeButtonTouchupInside(); };
        } else {
            auto *reset = pushedBy<LKFindPasswordTableViewController>(h, login, &LKLoginTableViewController::findPasswordButtonTouchupInside);
            QVERIFY(reset);
            button = reset->sendCodeButton();
            tap = [reset] { reset->sendCode(); };
        }
        QCOMPARE(button->title(), QString("获取验证码"));
        QVERIFY(button->isEnabled());

        // The empty mobile field is sent as it is; the button waits from the tap.
        tap();
        QVERIFY(!button->isEnabled());
        tap();  // a second tap while it waits sends nothing
        QCOMPARE(h.sent("send_code"), 1);
        QTRY_VERIFY(button->isCounting());
        QCOMPARE(h.server.requestsFor("send_code").size(), 1);
        const QJsonObject body = h.server.requestsFor("send_code").first().json;
        QCOMPARE(body.value("action"), QJsonValue("send_code"));
        QCOMPARE(body.value("mobile"), QJsonValue(""));
        QCOMPARE(body.value("type"), QJsonValue(type));
        QCOMPARE(button->title(), QString("获取验证码"));  // unchanged until the first tick
        QCOMPARE(button->jishimiao(), 60u);

        QStringList titles;
        connect(button, &SmsCodeCountdown::changed, this, [&] { titles << button->title(); });
        for (int second = 1; second <= 60; ++second) {
            h.env->clock->advance(1000);
            if (second == 10)
                button->start();  // a second successful answer while counting: no second timer
            if (second < 60)
                QVERIFY(!button->isEnabled());
        }
        QStringList expected;
        for (int n = 59; n >= 1; --n)
            expected << QString::number(n) + "s";
        expected << "获取验证码";
        QCOMPARE(titles, expected);
        QVERIFY(button->isEnabled());
        QCOMPARE(button->jishimiao(), 0u);
        h.env->clock->advance(5000);
        QCOMPARE(titles.size(), 60);  // no tick after the end
    }

    // A tick asked for by hand while counting (a second source of ticks) is
    // one second less, and the countdown keeps its pace: one second less per
    // second on the clock from then on, never two.
    void aTickByHandKeepsThePace()
    {
        TestEnvironment env;
        SmsCodeCountdown button;
        button.start();
        QStringList titles;
        connect(&button, &SmsCodeCountdown::changed, this, [&] { titles << button.title(); });
        env.clock->advance(10000);
        QCOMPARE(button.title(), QString("50s"));
        env.clock->advance(400);
        button.daojishi();
        QCOMPARE(button.title(), QString("49s"));
        for (int second = 48; second >= 40; --second) {
            titles.clear();
            env.clock->advance(1000);
            QCOMPARE(titles, QStringList{QString::number(second) + "s"});
        }
        env.clock->advance(39000);
        QCOMPARE(button.title(), QString("1s"));
        QVERIFY(!button.isEnabled());
        env.clock->advance(1000);
        QCOMPARE(button.title(), QString("获取验证码"));
        QVERIFY(button.isEnabled());
        QCOMPARE(env.clock->pendingCount(), 0);
    }

    // A refused code request shows the server's text, a failed one nothing; either way the button works again.
    void codeRequestRefusedOrFailed_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("refused") << true;
        QTest::newRow("transport failure") << false;
    }
    void codeRequestRefusedOrFailed()
    {
        QFETCH(bool, refused);
        ScreenHarness h;
        auto *login = openLogin(h);
        QVERIFY(login);
        auto *reg = pushedBy<LKRegisterTableViewController>(h, login, &LKLoginTableViewController::registerButtonTouchupInside);
        QVERIFY(reg);
        h.server.onAction("send_code", refused ? refusal("手机号已注册") : FixtureServer::text("oops", "text/plain", 500));
        reg->setCellNum("13800000000");
        reg->sendCodeButtonTouchupInside();
        QVERIFY(!reg->sendCodeButton()->isEnabled());
        QTRY_VERIFY(reg->sendCodeButton()->isEnabled());
        QVERIFY(!reg->sendCodeButton()->isCounting());
        QCOMPARE(reg->sendCodeButton()->title(), QString("获取验证码"));
        QCOMPARE(h.alertMessages(), refused ? QStringList{"手机号已注册"} : QStringList());
    }

    // A new registration screen after leaving one that counts starts idle.
    void aNewScreenStartsIdle()
    {
        ScreenHarness h;
        auto *login = openLogin(h);
        QVERIFY(login);
        auto *reg = pushedBy<LKRegisterTableViewController>(h, login, &LKLoginTableViewController::registerButtonTouchupInside);
        QVERIFY(reg);
        reg->sendCodeButtonTouchupInside();
        QTRY_VERIFY(reg->sendCodeButton()->isCounting());
        stackOf(h)->popViewControllerAnimated(false);
        h.env->clock->advance(5000);
        auto *again = pushedBy<LKRegisterTableViewController>(h, login, &LKLoginTableViewController::registerButtonTouchupInside);
        QVERIFY(again);
        QVERIFY(again->sendCodeButton()->isEnabled());
        QCOMPARE(again->sendCodeButton()->title(), QString("获取验证码"));
        h.render("register");
        h.env->clock->advance(60000);
    }

    // ---- the agreement ---------------------------------------------------------------------------
    void agreementPage()
    {
        ScreenHarness h;
        auto *login = openLogin(h);
        QVERIFY(login);
        auto *xy = pushedBy<LKXYViewController>(h, login, &LKLoginTableViewController::agreementButtonTouchupInside);
        QVERIFY(xy);
        const QString html = xy->webView()->html();
        for (const char *part : {"<h3>注册协议：</h3>", "<h4>一．总则</h4>", "<h4>二．帐户</h4>", "<h4>三．使用</h4>",
                                 "“版主”、“超级版主”、“管理员”", "——恶意发布他人联系方式"})
            QVERIFY2(html.contains(QString::fromUtf8(part)), part);
        QVERIFY(html.contains("Kwendalor") && html.contains("Orvensk"));
        QCOMPARE(xy->webView()->htmlLoads(), 1);
    }
};

QTEST_MAIN(TestAccount)
#include "tst_account.moc"
