/*
 * Exercises the local share, social sign-in, push and application kits and the QML alert presenter
 * through their public calls, checking the sheets they show, the lines they log and what they keep
 * between runs. Each test gets a fresh TestEnvironment from init, and cleanup drops it, so the
 * alerts it records and its directory start empty for every test. The alert presenter test
 * installs its own presenter on Platform and removes it before returning.
 */
#include "TestEnvironment.h"

#include "LocalKits.h"
#include "Platform.h"
#include "QmlAlertPresenter.h"
#include "Settings.h"

#include <QtTest>

class TestKits : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;

private slots:
    // A new environment per test is what lets the share test expect exactly one recorded alert.
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup() { env.reset(); }

    void shareSheetOffersInstalledTargetsAndLogsTheChosenShare_data()
    {
        // shared: the log line of a share to the first target offered.
        QTest::addColumn<QJsonArray>("installed");
        // The buttons listed here are the platform names in the order of the request's targets.
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("shared");
        // With no clients installed, the four targets passed to hideNotInstalledPlatforms are
        // dropped, so sina alone is offered. With nothing to link, the expected line ends in a
        // space after the text.
        QTest::newRow("no client installed: Weibo only") << QJsonArray() << QStringList{"新浪微博"}
                                                         << "share to sina: 分享的话 ";
        // The request's own link wins over the set-up's.
        QTest::newRow("WeChat installed") << QJsonArray{"wxsession", "wxtimeline"}
                                          << QStringList{"微信好友", "微信朋友圈", "新浪微博"}
                                          << "share to wxsession: 分享的话 http://127.0.0.1:9/download";
    }
    void shareSheetOffersInstalledTargetsAndLogsTheChosenShare()
    {
        QFETCH(QJsonArray, installed);
        QFETCH(QStringList, offered);
        QFETCH(QString, shared);
        Settings::instance().set("shareClientsInstalled", installed);
        LocalShareKit kit;
        kit.setWXAppId("wxid", "secret", "http://127.0.0.1:9/wx");
        kit.setQQData("qqid", "key", "http://127.0.0.1:9/qq");
        // sina is not in this list, and both rows still offer 新浪微博.
        kit.hideNotInstalledPlatforms({"qq", "qzone", "wxsession", "wxtimeline"});
        kit.setShareTitle("Kwendalor");
        ShareRequest request;
        request.text = "分享的话";
        request.targets = {"qq", "qzone", "wxsession", "wxtimeline", "sina"};
        request.links.insert("wxsession", "http://127.0.0.1:9/download");
        kit.presentShareSheet(nullptr, request);

        QCOMPARE(env->alerts->shown.size(), 1);
        const auto &sheet = env->alerts->shown.first();
        QVERIFY(sheet.actionSheet);
        QCOMPARE(sheet.title, QString("Kwendalor"));
        QCOMPARE(sheet.buttons, offered);
        QCOMPARE(sheet.alert->cancelButtonTitle(), QString("取消"));

        LogCapture log;
        // Index 0 is the first offered target, which the data row's shared line describes.
        sheet.alert->clickButton(0);
        QCOMPARE(log.lines.filter("share to"), QStringList{shared});
        log.lines.clear();
        // The cancel button comes after every target: index 1 with one target, 3 with three.
        sheet.alert->clickButton(offered.size());  // cancel
        QVERIFY(log.lines.filter("share to").isEmpty());
    }

    void shareKitHandlesOnlyItsPlatformsAddresses()
    {
        LocalShareKit kit;
        kit.setWXAppId("wx123", "s", "u");
        kit.setQQData("456", "k", "u");
        kit.openNewSinaSSO("789", "s", "r");
        // Each accepted scheme is built from the configured id: the WeChat id as given, "tencent"
        // plus the QQ id, "wb" plus the Weibo id. An http address is not claimed.
        QVERIFY(kit.handleOpenURL(QUrl("wx123://platformId=wechat")));
        QVERIFY(kit.handleOpenURL(QUrl("tencent456://qzapp")));
        QVERIFY(kit.handleOpenURL(QUrl("wb789://response")));
        QVERIFY(!kit.handleOpenURL(QUrl("http://127.0.0.1/")));
    }

    void permissionRequestIsRememberedAcrossRuns()
    {
        const QString file = env->dir.filePath("application.ini");
        {
            // The scope ends before the second instance opens the same file, so the first must
            // have written the types it registered.
            LocalApplication app(file);
            QCOMPARE(app.currentUserNotificationTypes(), SystemApplication::NotificationTypes());
            app.registerUserNotificationSettings(SystemApplication::Badge | SystemApplication::Alert);
        }
        LocalApplication next(file);
        QCOMPARE(next.currentUserNotificationTypes(), SystemApplication::Badge | SystemApplication::Alert);
        next.setApplicationIconBadgeNumber(0);
        QCOMPARE(next.applicationIconBadgeNumber(), 0);
    }

    void socialSignInAnswersFromTheConfiguredAccounts()
    {
        // Only qq is configured, so qq answers 200, sina answers 0 and has no account.
        Settings::instance().set("socialAccounts",
                                 QJsonObject{{"qq", QJsonObject{{"userName", "小明"}, {"usid", "QQ42"},
                                                               {"iconURL", "http://127.0.0.1:9/a.png"},
                                                               {"accessToken", "tok-secret"}}}});
        LocalSocialSignInKit kit;
        LogCapture log;
        int qq = -1, weibo = -1;
        kit.signIn("qq", nullptr, [&](int code) { qq = code; });
        kit.signIn("sina", nullptr, [&](int code) { weibo = code; });
        QTRY_COMPARE(qq, 200);
        QTRY_COMPARE(weibo, 0);
        QCOMPARE(kit.account("qq")->userName, QString("小明"));
        QCOMPARE(kit.account("qq")->platformName, QString("qq"));
        QVERIFY(!kit.account("sina"));
        // The access token must never appear in the log.
        QVERIFY(!log.contains("tok-secret"));

        // A sign-in over a screen that is gone answers nobody.
        auto *screen = new QObject;
        bool called = false;
        kit.signIn("qq", screen, [&](int) { called = true; });
        // The screen is deleted before the event loop runs, so a callback tied to it must not
        // fire.
        delete screen;
        QCoreApplication::processEvents();
        QVERIFY(!called);
    }

    void pushKitBindsTheAliasOnceStarted()
    {
        LocalPushKit kit;
        QString error;
        QJsonObject response;
        kit.setAlias("alias", "kwendalor", [&](const QJsonObject &r, const QString &e) { response = r, error = e; });
        // Before start the kit reports an error for setAlias.
        QTRY_VERIFY(!error.isEmpty());
        kit.start("KEY", {});
        // Setting a non-empty error first means the next check passes only once the new callback
        // has run.
        error = "x";
        kit.setAlias("alias", "kwendalor", [&](const QJsonObject &r, const QString &e) { response = r, error = e; });
        QTRY_VERIFY(error.isEmpty());
        QCOMPARE(response.value("alias").toString(), QString("alias"));
    }

    // ---- the alert presenter's buttons, in the platform's index order ------------------------

    void actionSheetButtonsInIndexOrder()
    {
        QmlAlertPresenter presenter;
        AlertView sheet(AlertView::ActionSheet);
        sheet.setDestructiveButtonTitle("打开照相机");
        sheet.setButtonTitles({"从手机相册选择"});
        sheet.setCancelButtonTitle("取消");
        int tapped = -1;
        sheet.setHandler([&](int i) { tapped = i; });
        // The no-op deleter matters because the presenter lives on the stack; setAlerts(nullptr)
        // at the end clears it before it is destroyed.
        Platform::setAlerts(std::shared_ptr<AlertPresenter>(&presenter, [](AlertPresenter *) {}));
        sheet.show();
        QCOMPARE(presenter.entries().size(), 1);
        AlertEntry *entry = presenter.entries().first();
        // The destructive button comes first and cancel last, so tapping 2 is cancel.
        QCOMPARE(entry->buttons(), QStringList({"打开照相机", "从手机相册选择", "取消"}));
        QCOMPARE(entry->roles(), QStringList({"destructive", "default", "cancel"}));
        entry->tap(2);
        QCOMPARE(tapped, 2);
        QVERIFY(presenter.entries().isEmpty());  // dismissed with the tap

        // The shared alert shown again with a new text stays one entry.
        AlertView alert;
        alert.setButtonTitles({"确定"});
        alert.setMessage("一");
        alert.show();
        // Showing the same alert again updates its entry rather than adding a second one.
        alert.setMessage("二");
        alert.show();
        QCOMPARE(presenter.entries().size(), 1);
        QCOMPARE(presenter.entries().first()->buttons(), QStringList{"确定"});
        Platform::setAlerts(nullptr);
    }
};

QTEST_MAIN(TestKits)
#include "tst_kits.moc"
