/*
 * Checks what AppDelegate does at launch and afterwards. Each test installs recording kits through
 * Platform, and they all append to the shared g_steps log. init builds a fresh TestEnvironment
 * from launchSettings, installs a new kit of each kind, clears g_steps and sets the local version
 * to 1.9, so every test starts from an empty log. Launch is expected to issue the store read first
 * and to run every other step only once StepStore::answer delivers a result. The version rows call
 * checkVersion directly with record() texts. Two tests go through NetworkStoreVersionSource
 * against a FixtureServer, one of them held until the time-out.
 */
#include "TestEnvironment.h"

#include "AppDelegate.h"
#include "FixtureServer.h"
#include "HttpTransport.h"
#include "Kits.h"
#include "LocalKits.h"
#include "Platform.h"
#include "Settings.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Every launch step of every kit, in order.
QStringList g_steps;

// Logs each setup call as colon-joined fields, so a single string comparison checks both the order
// of the calls and their arguments; handleOpenURL instead keeps the URL in opened and returns
// whatever answer holds.
class StepShareKit : public RecordingShareKit
{
public:
    void setAppKey(const QString &k) override { g_steps << "share:appKey:" + k; }
    void setWXAppId(const QString &id, const QString &secret, const QString &url) override
    {
        // Joining with ':' gives strings such as "share:wx:wxid:wxsecret:<url>", the form the
        // launch test compares against.
        g_steps << QStringList{"share:wx", id, secret, url}.join(':');
    }
    void setQQData(const QString &id, const QString &key, const QString &url) override
    {
        g_steps << QStringList{"share:qq", id, key, url}.join(':');
    }
    void openNewSinaSSO(const QString &key, const QString &secret, const QString &url) override
    {
        g_steps << QStringList{"share:sina", key, secret, url}.join(':');
    }
    // The targets are joined with ',' so the hidden platforms appear as one step, for example
    // "share:hide:qq,qzone,wxsession,wxtimeline".
    void hideNotInstalledPlatforms(const QStringList &targets) override { g_steps << "share:hide:" + targets.join(','); }
    // Not logged to g_steps, because URL handling comes after launch; applicationEvents checks it
    // through opened and the answer it sets.
    bool handleOpenURL(const QUrl &url) override
    {
        opened << url;
        return answer;
    }
    QList<QUrl> opened;
    // Starts false; applicationEvents switches it to show that application_openURL passes on the
    // kit's result.
    bool answer = false;
};

// Logs the start step and then forwards to RecordingAnalytics::start, so whatever the base class
// records is kept too.
class StepAnalytics : public RecordingAnalytics
{
public:
    void start(const QString &key, const QString &channel, const QString &version) override
    {
        g_steps << QStringList{"analytics:start", key, channel, version}.join(':');
        RecordingAnalytics::start(key, channel, version);
    }
};

class StepPushKit : public PushKit
{
public:
    void start(const QString &key, const QVariantMap &options) override
    {
        // Only the option keys are logged, joined with ','; the launch test passes {"remote": 1}
        // and so expects "push:start:KITKEY:remote".
        g_steps << "push:start:" + key + ":" + options.keys().join(',');
    }
    void registerForRemoteNotifications() override { g_steps << "push:register"; }
    // QString::arg(bool) prints 1 or 0, so enabled logging shows as "push:log:1".
    void setLogEnabled(bool on) override { g_steps << QString("push:log:%1").arg(on); }
    // Payloads are kept aside instead of being logged, so the launch order in g_steps stays free
    // of them.
    void handleRemoteNotification(const QJsonObject &payload) override { payloads << payload; }
    void setAlias(const QString &, const QString &, AliasCompletion) override { g_steps << "push:alias"; }
    QList<QJsonObject> payloads;
};

class StepApplication : public SystemApplication
{
public:
    // Reading the granted types is itself logged as a step, so the launch log shows "app:types"
    // just before any registration.
    NotificationTypes currentUserNotificationTypes() const override
    {
        g_steps << "app:types";
        return granted;
    }
    void registerUserNotificationSettings(NotificationTypes types) override
    {
        // The flags are logged as their integer value, which the launch test expects to be 7 when
        // nothing is granted.
        g_steps << QString("app:register:%1").arg(int(types));
    }
    void setApplicationIconBadgeNumber(int n) override { badge = n; }
    int applicationIconBadgeNumber() const override { return badge; }
    bool openURL(const QUrl &url) override
    {
        opened << url;
        return true;
    }
    NotificationTypes granted;
    // Starts at 5 so that applicationEvents can see applicationWillEnterForeground reset it to 0.
    int badge = 5;
    QList<QUrl> opened;
};

// Answers the store read when the test says so.
class StepStore : public StoreVersionSource
{
public:
    // Logs the URL and the time-out, then keeps the completion without calling it, so the launch
    // stays suspended until the test calls answer.
    void read(const QUrl &url, int timeoutMs, std::function<void(std::optional<QString>)> done) override
    {
        g_steps << QString("store:read:%1:%2").arg(url.toString()).arg(timeoutMs);
        pending = std::move(done);
    }
    // std::exchange empties pending before the completion runs, so each stored completion is
    // called once, and a completion that starts a new read can store its own.
    void answer(std::optional<QString> text) { std::exchange(pending, {})(std::move(text)); }
    std::function<void(std::optional<QString>)> pending;
};

// Records every request the application would send to its server.
class RecordingHttp : public HttpTransport
{
public:
    // Keeps only the URL and never calls the completion; an empty posted list shows that launch
    // sends no server request.
    void post(const QUrl &url, const QByteArray &, const QByteArray &, Completion) override { posted << url; }
    QList<QUrl> posted;
};

// The settings launch reads: the kit keys and app ids plus the store lookup and store page
// addresses, all on 127.0.0.1.
QJsonObject launchSettings()
{
    return QJsonObject{
        {"shareAppKey", "KITKEY"},
        {"wechatAppId", "wxid"},
        {"wechatSecret", "wxsecret"},
        {"qqAppId", "qqid"},
        {"qqAppKey", "qqkey"},
        {"weiboAppKey", "wbkey"},
        {"weiboSecret", "wbsecret"},
        {"weiboRedirectUrl", "http://127.0.0.1:9/weibo"},
        {"storeLookupUrl", "http://127.0.0.1:9/lookup"},
        {"storePageUrl", "http://127.0.0.1:9/store/page"},
    };
}

// Builds a store lookup reply with one result carrying the given version; record("2.0") gives
// {"resultCount":1,"results":[{"version":"2.0","trackViewUrl":"x"}]}.
QString record(const QString &version)
{
    return QString(R"({"resultCount":1,"results":[{"version":"%1","trackViewUrl":"x"}]})").arg(version);
}
}

// The shared_ptr members keep the test's own handle on each object registered in Platform, so a
// test can read what it recorded or drive StepStore.
class TestLaunch : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    std::shared_ptr<StepShareKit> share;
    std::shared_ptr<StepAnalytics> analytics;
    std::shared_ptr<StepPushKit> push;
    std::shared_ptr<StepApplication> app;
    std::shared_ptr<StepStore> store;
    std::shared_ptr<RecordingHttp> http;

private slots:
    void init()
    {
        // Each test's TestEnvironment is built from launchSettings, and cleanup destroys it.
        env = std::make_unique<TestEnvironment>(launchSettings());
        share = std::make_shared<StepShareKit>();
        analytics = std::make_shared<StepAnalytics>();
        push = std::make_shared<StepPushKit>();
        app = std::make_shared<StepApplication>();
        store = std::make_shared<StepStore>();
        http = std::make_shared<RecordingHttp>();
        Platform::setShareKit(share);
        Platform::setAnalytics(analytics);
        Platform::setPushKit(push);
        Platform::setApplication(app);
        Platform::setStoreVersion(store);
        Platform::setHttp(http);
        // Cleared here so that steps from an earlier test never reach this test's comparisons.
        g_steps.clear();
        // Every test starts with 1.9 as the local version; versionCheck overrides it per row.
        AppDelegate::setBundleShortVersionString("1.9");
    }
    void cleanup() { env.reset(); }

    void launchRunsItsStepsInOrderAfterTheVersionCheck()
    {
        AppDelegate delegate;
        QSignalSpy launched(&delegate, &AppDelegate::launched);
        // The options map has the one key "remote", which then appears as the key list of the push
        // start step.
        QVERIFY(delegate.application_didFinishLaunchingWithOptions({{"remote", QVariant(1)}}));
        // The version check runs to its end first.
        QCOMPARE(g_steps, QStringList{"store:read:http://127.0.0.1:9/lookup:3000"});
        // The launched signal must wait for the store answer.
        QCOMPARE(launched.count(), 0);

        // Answering 1.9 against the local 1.9 means no update alert, and the comparison right
        // after shows that all the remaining steps run synchronously inside answer.
        store->answer(record("1.9"));
        QCOMPARE(launched.count(), 1);
        QCOMPARE(g_steps, QStringList({
                              "store:read:http://127.0.0.1:9/lookup:3000",
                              "share:appKey:KITKEY",
                              "share:wx:wxid:wxsecret:http://127.0.0.1:9/download",
                              "share:qq:qqid:qqkey:http://127.0.0.1:9/download",
                              "share:sina:wbkey:wbsecret:http://127.0.0.1:9/weibo",
                              "share:hide:qq,qzone,wxsession,wxtimeline",
                              "analytics:start:KITKEY:App Store:1.9",
                              "push:start:KITKEY:remote",
                              "push:register",
                              "push:log:1",
                              "app:types",
                              "app:register:7",
                          }));
        // No server data and no push link at launch: the Courses tab starts those.
        QVERIFY(http->posted.isEmpty());
        QVERIFY(env->push->calls.isEmpty());
        QVERIFY(env->alerts->shown.isEmpty());
    }

    void permissionIsAskedOnlyWhenNothingIsGranted_data()
    {
        QTest::addColumn<int>("granted");
        QTest::addColumn<bool>("asked");
        // Only the row with nothing granted expects a registration request.
        QTest::newRow("nothing granted") << int(SystemApplication::None) << true;
        QTest::newRow("sound granted") << int(SystemApplication::Sound) << false;
        QTest::newRow("all granted") << int(SystemApplication::Badge | SystemApplication::Sound | SystemApplication::Alert)
                                     << false;
    }
    void permissionIsAskedOnlyWhenNothingIsGranted()
    {
        QFETCH(int, granted);
        QFETCH(bool, asked);
        app->granted = SystemApplication::NotificationTypes(granted);
        AppDelegate delegate;
        delegate.application_didFinishLaunchingWithOptions({});
        store->answer(std::nullopt);  // an unreadable record: launch goes on
        QVERIFY(delegate.hasLaunched());
        // Taken together, the two checks demand exactly one registration, with the value 7, and
        // none as soon as any type is granted.
        QCOMPARE(g_steps.contains("app:register:7"), asked);
        QCOMPARE(g_steps.filter("app:register").size(), asked ? 1 : 0);
    }

    void launchWithoutAStoreAddressSkipsTheCheck()
    {
        // An empty storeLookupUrl must make launch finish at once without calling the store source
        // at all.
        Settings::instance().set("storeLookupUrl", QJsonValue(""));
        AppDelegate delegate;
        delegate.application_didFinishLaunchingWithOptions({});
        // No answer is ever given, so hasLaunched being true shows that launch did not wait.
        QVERIFY(delegate.hasLaunched());
        QVERIFY(g_steps.filter("store:").isEmpty());
    }

    // ---- the version check ----------------------------------------------------------------

    void versionCheck_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("local");
        QTest::addColumn<bool>("alert");
        QTest::addColumn<QString>("logLine");  // empty: none
        // logLine is the remote and local versions joined by "----", as the delegate is expected
        // to log them.
        QTest::newRow("2.0 against 1.9") << record("2.0") << "1.9" << true << "2.0----1.9";
        // Versions are compared numerically, part by part, so 1.10 is newer than 1.9 although it
        // sorts lower as text.
        QTest::newRow("1.10 against 1.9: part by part") << record("1.10") << "1.9" << true << "1.10----1.9";
        QTest::newRow("1.9 against 1.10") << record("1.9") << "1.10" << false << "1.9----1.10";
        QTest::newRow("equal") << record("1.9") << "1.9" << false << "1.9----1.9";
        // An extra part makes the remote version newer: 1.2.3 is greater than 1.2.
        QTest::newRow("1.2.3 against 1.2") << record("1.2.3") << "1.2" << true << "1.2.3----1.2";
        // A trailing zero adds nothing: 1.2 is not newer than 1.2.0.
        QTest::newRow("1.2 against 1.2.0") << record("1.2") << "1.2.0" << false << "1.2----1.2.0";
        // The logged remote version keeps its blanks, and the expected line even begins with two
        // spaces, while the comparison still finds 3.0 newer than 1.9.
        QTest::newRow("blanks around") << R"({"version": " 3.0 ", "x":1})" << "1.9" << true << "  3.0 ----1.9";
        // A part that does not parse counts as 0, so "abc" is older than 1.9, yet the log line is
        // still written.
        QTest::newRow("unparsable counts as 0") << record("abc") << "1.9" << false << "abc----1.9";
        // The version is only found in the exact form "version":"…" followed by a comma; a space
        // before the colon, or no comma after the value, means no log line and no alert.
        QTest::newRow("version without the colon") << R"({"version" : "9.0", "x":1})" << "1.9" << false << "";
        QTest::newRow("no comma after it") << R"({"version":"9.0"})" << "1.9" << false << "";
        QTest::newRow("no version at all") << R"({"resultCount":0,"results":[]})" << "1.9" << false << "";
        // Empty text, like a record without a version, yields neither an alert nor a log line.
        QTest::newRow("empty text") << "" << "1.9" << false << "";
    }
    // Calls checkVersion directly, without a launch, so parsing and comparison are tested alone.
    void versionCheck()
    {
        QFETCH(QString, text);
        QFETCH(QString, local);
        QFETCH(bool, alert);
        QFETCH(QString, logLine);
        AppDelegate::setBundleShortVersionString(local);
        // Created before the delegate so that every line checkVersion writes is captured.
        LogCapture log;
        AppDelegate delegate;
        delegate.checkVersion(text);
        QCOMPARE(env->alerts->shown.size(), alert ? 1 : 0);
        if (alert) {
            const auto &shown = env->alerts->shown.first();
            QCOMPARE(shown.title, QString());
            QCOMPARE(shown.message, QString("AppStore有新版本，请前往更新"));
            QCOMPARE(shown.buttons, QStringList({"稍后再去", "前往更新"}));
            QCOMPARE(shown.alert->property("tag").toInt(), 20);
        }
        // An empty logLine means that no line containing "----" may be written at all.
        if (logLine.isEmpty())
            QVERIFY(log.lines.filter("----").isEmpty());
        else
            QVERIFY2(log.lines.contains(logLine), qPrintable(log.lines.join('|')));
    }

    void updateAlertOpensTheStorePageOnlyForItsSecondButton()
    {
        AppDelegate delegate;
        delegate.checkVersion(record("5.0"));
        QPointer<AlertView> alert = env->alerts->shown.first().alert;
        // Button 0 is the "later" button and must open nothing.
        alert->clickButton(0);
        QVERIFY(app->opened.isEmpty());

        AppDelegate again;
        again.checkVersion(record("5.0"));
        // Button 1 must open storePageUrl from the settings, exactly once.
        env->alerts->shown.last().alert->clickButton(1);
        QCOMPARE(app->opened, QList<QUrl>{QUrl("http://127.0.0.1:9/store/page")});
        // Another alert's answer is not the update alert's.
        AlertView other;
        // Called directly with an AlertView that is not the delegate's update alert; button 1 on
        // it must open nothing more.
        again.alertView_didDismissWithButtonIndex(&other, 1);
        QCOMPARE(app->opened.size(), 1);
    }

    // ---- the store record over HTTP, bounded by its time-out ----------------------------------

    void storeReadOverHttp_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("alert");
        QTest::newRow("newer") << 200 << "2.0" << true;
        QTest::newRow("same") << 200 << "1.9" << false;
        QTest::newRow("not found") << 404 << "2.0" << false;
        QTest::newRow("server error") << 500 << "2.0" << false;
    }
    // Goes through NetworkStoreVersionSource and a local server instead of StepStore; the 404 and
    // 500 rows serve a newer version yet expect no alert, so a failed status must not be read as a
    // record.
    void storeReadOverHttp()
    {
        QFETCH(int, status);
        QFETCH(QString, version);
        QFETCH(bool, alert);
        FixtureServer server;
        QVERIFY(server.start());
        server.onPath("/lookup", FixtureServer::text(record(version).toUtf8(), "text/javascript", status));
        Settings::instance().set("storeLookupUrl", server.url("/lookup").toString());
        Platform::setStoreVersion(std::make_shared<NetworkStoreVersionSource>());
        AppDelegate delegate;
        delegate.application_didFinishLaunchingWithOptions({});
        // QTRY_VERIFY keeps the event loop running, because the HTTP answer arrives
        // asynchronously.
        QTRY_VERIFY(delegate.hasLaunched());
        QCOMPARE(env->alerts->shown.size(), alert ? 1 : 0);
        // Exactly one request is sent, and it is a GET.
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests().first().method, QByteArray("GET"));
    }

    void storeReadThatHangsEndsAtItsTimeOut()
    {
        FixtureServer server;
        QVERIFY(server.start());
        FixtureServer::Reply held = FixtureServer::text(record("9.0").toUtf8());
        // hold keeps the request open, without an answer, until release is called.
        held.hold = true;
        server.onPath("/lookup", held);
        Settings::instance().set("storeLookupUrl", server.url("/lookup").toString());
        // A network manager owned by the test, so finished can be watched for the single read.
        QNetworkAccessManager network;
        QSignalSpy readEnded(&network, &QNetworkAccessManager::finished);
        Platform::setStoreVersion(std::make_shared<NetworkStoreVersionSource>(&network));
        AppDelegate delegate;
        QSignalSpy launched(&delegate, &AppDelegate::launched);
        LogCapture log;
        delegate.application_didFinishLaunchingWithOptions({});
        QVERIFY(server.waitForRequests(1));
        // The test clock, not wall time, drives the time-out: one millisecond short of
        // kStoreLookupTimeoutMs the launch has not happened, and the last millisecond triggers it.
        env->clock->advance(AppDelegate::kStoreLookupTimeoutMs - 1);
        QVERIFY(!delegate.hasLaunched());
        env->clock->advance(1);
        QVERIFY(delegate.hasLaunched());
        QCOMPARE(launched.size(), 1);
        // The late answer changes nothing: once the read has ended, however it
        // ended, the launch happened once and no update alert is shown.
        server.release();
        // The spy may already hold the signal if the read ended at the time-out; otherwise the
        // test waits for the read to end after the release.
        QVERIFY(readEnded.size() == 1 || readEnded.wait());
        // Only one finished signal, whether the read ended at the time-out or with the late
        // answer.
        QCOMPARE(readEnded.size(), 1);
        QCOMPARE(launched.size(), 1);
        QVERIFY(env->alerts->shown.isEmpty());
        // The time-out is logged exactly once.
        QCOMPARE(log.lines.filter("store lookup timed out").size(), 1);
    }

    // ---- application events -----------------------------------------------------------------------

    void applicationEvents()
    {
        AppDelegate delegate;
        delegate.applicationWillEnterForeground();
        // Entering the foreground must reset the badge from its starting 5 to 0.
        QCOMPARE(app->badge, 0);

        // application_openURL returns the share kit's answer unchanged, and both URLs reach the
        // kit whatever it answers.
        share->answer = true;
        QVERIFY(delegate.application_openURL(QUrl("wxid://oauth?code=1"), "com.example"));
        share->answer = false;
        QVERIFY(!delegate.application_openURL(QUrl("other://x")));
        QCOMPARE(share->opened.size(), 2);

        LogCapture log;
        const QJsonObject payload{{"aps", QJsonObject{{"alert", "你好"}}}};
        // The payload is handed to the push kit and logged as compact JSON.
        delegate.application_didReceiveRemoteNotification(payload);
        QCOMPARE(push->payloads, QList<QJsonObject>{payload});
        QVERIFY(log.lines.contains(R"({"aps":{"alert":"你好"}})"));
    }
};

QTEST_MAIN(TestLaunch)
#include "tst_launch.moc"
