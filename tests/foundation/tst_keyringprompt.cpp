// The credential store while the desktop's keyring asks the person for a
// password: a secret service of the test's own (FakeSecretService) on a session
// bus of the test's own, which holds its answers until the test lets them go.
// The application's window (the shell with its five tabs) is shown meanwhile.
// The program runs itself again under dbus-run-session, which ends the bus
// after it (the secret service library ends a process whose session bus goes).
// A case that needs the application's own start and end runs the program once
// more as a child (KW_KEYRING_TEST_APP): UIApplicationMain, as main calls it,
// on the same bus.
#include "FakeSecretService.h"
#include "TestEnvironment.h"
#include "TestWindow.h"

#include "AllScreens.h"
#include "AppScreens.h"
#include "Application.h"
#include "Clock.h"
#include "CredentialStore.h"
#include "LKFirstViewController.h"
#include "LKTabBarController.h"
#include "LKUtileClass.h"
#include "LKWebView.h"
#include "Platform.h"
#include "ScreenHarness.h"
#include "Storyboard.h"
#include "UserDefaults.h"
#include "Window.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>
#include <QUuid>
#include <QtTest>

#include <atomic>
#include <cstdio>

namespace {
const QString kPasswordAccount = QStringLiteral("userInfomation.password");
const QString kKeyAccount = QStringLiteral("socket.key");

// A start-up answer that signs pupil in (with the push link's key), as the
// server client hands it to the store on the main thread.
QJsonObject startUpAnswer(const QString &pupil)
{
    return {{"state", 1},
            {"socket", QJsonObject{{"host", "127.0.0.1"}, {"port", "1"}, {"key", "key-" + pupil}}},
            {"user", QJsonObject{{"id", pupil}, {"username", pupil}, {"password", "pw-" + pupil}}}};
}
// What a read answered, as text: "(nothing)" for no secret.
QString answer(const std::optional<QString> &secret)
{
    return secret.value_or(QStringLiteral("(nothing)"));
}
// How the store keeps a text secret in the keyring.
QString kept(const QString &text)
{
    return text.isEmpty() ? QString() : "[\"" + text + "\"]";
}

// Work on a thread of its own, as the application's launch read or a pool
// thread meets the store while the test's main thread answers for the keyring
// and moves the clock. When the work has not ended, what the keyring holds is
// let go before the thread is joined, so a case that fails half-way still ends.
class Aside
{
public:
    Aside(FakeSecretService &keyring, std::function<void()> work)
        : m_keyring(keyring),
          m_thread(QThread::create([this, work = std::move(work)] {
              work();
              m_done = true;
          }))
    {
        m_thread->start();
    }
    ~Aside()
    {
        if (!m_done)
            m_keyring.release();
        m_thread->wait();
    }
    bool done() const { return m_done; }

private:
    FakeSecretService &m_keyring;
    std::atomic<bool> m_done{false};
    std::unique_ptr<QThread> m_thread;
};

// ---- the child run: the application's own start and end ----------------------

// The store as the application meets it: notes whether the application had
// made its screens when the pupil's password was first read on the main thread.
class WatchedStore : public CredentialStore
{
public:
    explicit WatchedStore(std::shared_ptr<CredentialStore> inner) : m_inner(std::move(inner)) {}
    void write(const QString &account, const QString &secret) override { m_inner->write(account, secret); }
    void remove(const QString &account) override { m_inner->remove(account); }
    std::optional<QString> read(const QString &account) override
    {
        const QCoreApplication *app = QCoreApplication::instance();
        if (account == kPasswordAccount && m_firstRead.isEmpty() && app && QThread::currentThread() == app->thread())
            m_firstRead = m_screensMade ? "after the first screen" : "before the first screen";
        return m_inner->read(account);
    }
    void screensMade() { m_screensMade = true; }  // on the main thread
    QString firstPasswordRead() const { return m_firstRead; }

private:
    std::shared_ptr<CredentialStore> m_inner;
    bool m_screensMade = false;
    QString m_firstRead;
};

// What the child does once its window shows: "launch" tells what the start read
// and when; "exit" signs a pupil in and leaves at once, saying when its
// application object has begun to go (before the store settles its queue).
class ChildDriver : public ApplicationDriver
{
public:
    ChildDriver(std::shared_ptr<WatchedStore> store, QString mode) : m_store(std::move(store)), m_mode(std::move(mode)) {}
    int drive(Window &) override
    {
        if (m_mode == QLatin1String("launch")) {
            std::printf("first password read: %s\n", qPrintable(m_store->firstPasswordRead()));
            std::printf("signed in: %s\n", LKUtileClass::userInformationExits() ? "yes" : "no");
        } else if (m_mode == QLatin1String("exit")) {
            LKUtileClass::saveUserInformationWithUserDic({{"id", "12"}, {"password", "pw-at-exit"}});
            // Post routines run newest first: this one before the store's own.
            qAddPostRoutine([] {
                std::puts("leaving");
                std::fflush(stdout);
            });
        }
        std::fflush(stdout);
        return 0;
    }

private:
    std::shared_ptr<WatchedStore> m_store;
    QString m_mode;
};

// The child: the application with the parent's case's store and user defaults.
int runTheApplication()
{
    auto store = std::make_shared<WatchedStore>(
        std::make_shared<KeychainCredentialStore>(qEnvironmentVariable("KW_KEYRING_TEST_SERVICE")));
    Platform::setCredentials(store);
    Platform::setUserDefaults(std::make_shared<UserDefaults>(qEnvironmentVariable("KW_KEYRING_TEST_DEFAULTS")));
    registerAllScreens();
    // The first tab's root, as registered, noting that the screens are being
    // made (the tab bar, the initial screen, makes its tab roots with it).
    Storyboard::main().registerFactory(QStringLiteral("LKFirstViewController"), [store] {
        store->screensMade();
        return new LKFirstViewController;
    });
    ChildDriver driver(store, qEnvironmentVariable("KW_KEYRING_TEST_APP"));
    QByteArray name("kwendalor");
    char *argv[] = {name.data(), nullptr};
    int argc = 1;
    return UIApplicationMain(argc, argv, &driver);
}
}

class TestKeyringPrompt : public QObject
{
    Q_OBJECT
    std::unique_ptr<FakeSecretService> keyring;
    QString service;
    std::unique_ptr<TestEnvironment> env;
    std::shared_ptr<KeychainCredentialStore> store;
    TestWindow shown;

    LKTabBarController *tabs() const
    {
        return qobject_cast<LKTabBarController *>(shown.window->rootViewController());
    }
    // A tap on the tab bar's title of a tab, in the window.
    bool tapTab(const QString &title)
    {
        QList<QQuickItem *> items{shown.quickWindow()->contentItem()};
        while (!items.isEmpty()) {
            QQuickItem *item = items.takeFirst();
            if (!item->isVisible())
                continue;
            if (item->property("text").toString() == title) {
                const QPointF middle = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
                QTest::mouseClick(shown.quickWindow(), Qt::LeftButton, {}, middle.toPoint());
                return true;
            }
            items << item->childItems();
        }
        return false;
    }

    // The pupil's password kept by an earlier run (unlocked), and a fresh store
    // for this one, as a launch meets them.
    void aRunBefore(const QString &password)
    {
        KeychainCredentialStore(service).write(kPasswordAccount, password);
        QVERIFY(KeychainCredentialStore::settle(ScreenHarness::kWaitMs));
        QCOMPARE(keyring->secretOf(service, kPasswordAccount), password);
        store = std::make_shared<KeychainCredentialStore>(service);
        Platform::setCredentials(store);
    }

    // The application run as a child (runTheApplication) with this case's
    // service and user defaults; its standard output comes back to the test.
    std::unique_ptr<QProcess> startApplication(const QString &mode)
    {
        auto app = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KW_KEYRING_TEST_APP"), mode);
        environment.insert(QStringLiteral("KW_KEYRING_TEST_SERVICE"), service);
        environment.insert(QStringLiteral("KW_KEYRING_TEST_DEFAULTS"), env->defaults->filePath());
        app->setProcessEnvironment(environment);
        app->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        app->start(QCoreApplication::applicationFilePath(), {});
        return app;
    }
    // Until the child has ended (it may have already); false when it does not.
    static bool ended(QProcess &app)
    {
        return app.state() == QProcess::NotRunning || app.waitForFinished(2 * ScreenHarness::kWaitMs);
    }

public:
    static void initMain()
    {
        if (qEnvironmentVariable("KW_KEYRING_TEST_BUS") != QLatin1String("own")) {
            qputenv("KW_KEYRING_TEST_BUS", "own");
            QFile cmdline(QStringLiteral("/proc/self/cmdline"));
            cmdline.open(QIODevice::ReadOnly);
            QStringList args{QStringLiteral("--"), QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()};
            const QList<QByteArray> given = cmdline.readAll().split('\0');
            for (qsizetype i = 1; i < given.size(); ++i)
                if (!given.at(i).isEmpty())
                    args << QString::fromLocal8Bit(given.at(i));
            std::exit(QProcess::execute(QStringLiteral("dbus-run-session"), args));
        }
        if (qEnvironmentVariableIsSet("KW_KEYRING_TEST_APP"))
            std::exit(runTheApplication());
        LKWebView::initializeBeforeApplication();
    }

private slots:
    void initTestCase()
    {
        registerAppScreens();
        // The keyring on the bus, before anything asks for the secret service (its
        // library connects once per process).
        const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
        QVERIFY(!address.isEmpty());
        for (const char *desktop : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "GNOME_DESKTOP_SESSION_ID",
                                    "KDE_FULL_SESSION", "KDE_SESSION_VERSION"})
            qunsetenv(desktop);
        keyring = std::make_unique<FakeSecretService>();
        QString error;
        QVERIFY2(keyring->start(address, &error), qPrintable(error));
    }
    void cleanupTestCase()
    {
        keyring.reset();
    }
    void init()
    {
        ScreenHarness::failOnQmlWarnings();
        env = std::make_unique<TestEnvironment>();
        // A service name of each case, so that cases never see one another's entries.
        service = "KwendalorTest-" + QUuid::createUuid().toString(QUuid::Id128);
        store = std::make_shared<KeychainCredentialStore>(service);
        Platform::setCredentials(store);
    }
    void cleanup()
    {
        keyring->release();
        keyring->unlock();
        QVERIFY(KeychainCredentialStore::settle(ScreenHarness::kWaitMs));
        shown.close();
        store.reset();
        env.reset();
    }

    // The first start: the start-up answer's key and the pupil's password go to
    // a keyring that asks for its new password. Until the person answers, the
    // window draws and takes taps, and the run has both secrets; afterwards the
    // keyring holds them.
    void theWindowGoesOnWhileTheKeyringAsks()
    {
        LogCapture log;
        keyring->hold();
        shown.open();
        QVERIFY(shown.render());
        LKUtileClass::saveAppInitWithInitDic(startUpAnswer("77"));
        QTRY_COMPARE(keyring->heldItems(), 1);

        QVERIFY(shown.render());
        QCOMPARE(tabs()->selectedIndex(), 1);
        QVERIFY(tapTab("资讯"));
        QCOMPARE(tabs()->selectedIndex(), 3);
        QVERIFY(shown.render());
        QVERIFY(LKUtileClass::userInformationExits());
        QCOMPARE(LKUtileClass::UserInformation()->value("password"), QJsonValue("pw-77"));
        QVERIFY(env->push->calls.contains("key:key-77"));
        QVERIFY(store->serviceAvailable());  // the store still counts on the keyring
        QCOMPARE(keyring->heldItems(), 1);   // all of it while the keyring still asked
        QVERIFY(keyring->secretOf(service, kKeyAccount).isEmpty());

        keyring->release();
        QTRY_COMPARE(keyring->secretOf(service, kKeyAccount), kept("key-77"));
        QTRY_COMPARE(keyring->secretOf(service, kPasswordAccount), kept("pw-77"));
        QVERIFY(store->serviceAvailable());
        QVERIFY(!log.contains("credential store unavailable"));
    }

    // Sign-ins and sign-outs while the keyring holds the first change: the run
    // sees each at once, and the keyring ends as the last of them left it (a
    // sign-out is not overtaken by the write before it; nothing of one pupil
    // stays for the next).
    void changesReachTheKeyringInTheirOrder_data()
    {
        QTest::addColumn<QStringList>("steps");  // "in:<pupil>" (a start-up answer) or "out" (sign-out)
        QTest::addColumn<QString>("pupil");      // signed in at the end ("" for nobody)
        QTest::newRow("signed out before the keyring answered") << QStringList{"in:a", "out"} << "";
        QTest::newRow("the next pupil after a sign-out") << QStringList{"in:a", "out", "in:b"} << "b";
        QTest::newRow("a new answer for the same place") << QStringList{"in:a", "in:b"} << "b";
        QTest::newRow("signed out twice") << QStringList{"in:a", "out", "in:b", "out"} << "";
    }
    void changesReachTheKeyringInTheirOrder()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, pupil);
        keyring->hold();
        for (const QString &step : steps) {
            if (step == "out")
                LKUtileClass::clearLogin();
            else
                LKUtileClass::saveAppInitWithInitDic(startUpAnswer(step.mid(3)));
        }
        QTRY_COMPARE(keyring->heldItems(), 1);
        QCOMPARE(LKUtileClass::userInformationExits(), !pupil.isEmpty());

        keyring->release();
        QVERIFY(KeychainCredentialStore::settle(ScreenHarness::kWaitMs));
        QCOMPARE(keyring->secretOf(service, kPasswordAccount), kept(pupil.isEmpty() ? "" : "pw-" + pupil));
        QCOMPARE(keyring->secretOf(service, kKeyAccount), kept(pupil.isEmpty() ? "" : "key-" + pupil));
        // The next run reads the same.
        KeychainCredentialStore next(service);
        QCOMPARE(next.read(kPasswordAccount).value_or(""), kept(pupil.isEmpty() ? "" : "pw-" + pupil));
        QVERIFY(store->serviceAvailable());
    }

    // A pupil signed in on an earlier run: the launch reads the password once,
    // before the window shows; the window and what it asks of the store later
    // never wait for the keyring.
    void aSignedInPupilIsReadBeforeTheWindowShows()
    {
        LKUtileClass::saveAppInitWithInitDic(startUpAnswer("5"));
        QVERIFY(KeychainCredentialStore::settle(ScreenHarness::kWaitMs));
        QCOMPARE(keyring->secretOf(service, kPasswordAccount), kept("pw-5"));
        // The next run.
        store = std::make_shared<KeychainCredentialStore>(service);
        Platform::setCredentials(store);
        LKUtileClass::loadStoredCredentials();
        const int searches = keyring->searches();
        QVERIFY(searches > 0);

        shown.open();
        QVERIFY(shown.render());
        QVERIFY(LKUtileClass::userInformationExits());
        QCOMPARE(LKUtileClass::UserInformation()->value("password"), QJsonValue("pw-5"));
        QVERIFY(tapTab("我的"));
        QCOMPARE(tabs()->selectedIndex(), 4);
        QVERIFY(shown.render());
        QCOMPARE(keyring->searches(), searches);
    }

    // The launch's read while the keyring asks the person to unlock it: the
    // read waits for the answer up to 120 s of the platform clock. An answer
    // within them is taken; past them the run keeps to memory, and later
    // reads answer from it without asking the keyring again.
    void theLaunchReadWaitsForTheKeyringUpToItsLimit_data()
    {
        QTest::addColumn<int>("waitedMs");  // platform time before the person answers
        QTest::addColumn<bool>("taken");
        QTest::newRow("answered after a minute") << 60000 << true;
        QTest::newRow("answered just before the limit") << 119000 << true;
        QTest::newRow("the limit passes first") << 121000 << false;
    }
    void theLaunchReadWaitsForTheKeyringUpToItsLimit()
    {
        QFETCH(int, waitedMs);
        QFETCH(bool, taken);
        aRunBefore("pw-kept");
        keyring->lock();
        keyring->hold();
        std::optional<QString> got;
        Aside launch(*keyring, [&] { got = store->read(kPasswordAccount); });
        QTRY_COMPARE(keyring->waitingPrompts(), 1);

        env->clock->advance(waitedMs);
        if (!taken)
            QTRY_VERIFY(launch.done());  // it gave up by itself
        keyring->release();
        QTRY_VERIFY(launch.done());
        QCOMPARE(answer(got), taken ? "pw-kept" : "(nothing)");
        QCOMPARE(store->serviceAvailable(), taken);

        // The keyring has answered by now; a read of this run still answers
        // from what the run keeps.
        QVERIFY(KeychainCredentialStore::settle(ScreenHarness::kWaitMs));
        const int searches = keyring->searches();
        QCOMPARE(answer(store->read(kPasswordAccount)), answer(got));
        QCOMPARE(keyring->searches(), searches);
    }

    // A sign-out or a new sign-in while the launch's read waits for the
    // keyring: the run keeps what was changed, not what the read then brings
    // back, and the keyring ends as the change left it.
    void aChangeBesideTheLaunchReadWinsOverItsAnswer_data()
    {
        QTest::addColumn<QString>("change");  // "" signs out (a removal), else the new password
        QTest::newRow("signed out beside the read") << "";
        QTest::newRow("signed in again beside the read") << "pw-new";
    }
    void aChangeBesideTheLaunchReadWinsOverItsAnswer()
    {
        QFETCH(QString, change);
        aRunBefore("pw-old");
        keyring->lock();
        keyring->hold();
        std::optional<QString> got;
        Aside launch(*keyring, [&] { got = store->read(kPasswordAccount); });
        QTRY_COMPARE(keyring->waitingPrompts(), 1);

        if (change.isEmpty())
            store->remove(kPasswordAccount);
        else
            store->write(kPasswordAccount, change);
        keyring->release();
        QTRY_VERIFY(launch.done());
        const QString expected = change.isEmpty() ? "(nothing)" : change;
        QCOMPARE(answer(got), expected);
        QCOMPARE(answer(store->read(kPasswordAccount)), expected);
        QVERIFY(KeychainCredentialStore::settle(ScreenHarness::kWaitMs));
        QCOMPARE(keyring->secretOf(service, kPasswordAccount), change);
        QVERIFY(store->serviceAvailable());
    }

    // A write or a removal returns to its caller while the keyring still holds
    // the answer (it asks the person): the call only queues the change.
    void aChangeReturnsWhileTheKeyringHoldsItsAnswer_data()
    {
        QTest::addColumn<bool>("removed");
        QTest::newRow("a write") << false;
        QTest::newRow("a removal behind a held write") << true;
    }
    void aChangeReturnsWhileTheKeyringHoldsItsAnswer()
    {
        QFETCH(bool, removed);
        keyring->hold();
        Aside caller(*keyring, [&] {
            store->write(kKeyAccount, "key-1");
            if (removed)
                store->remove(kKeyAccount);
        });
        QTRY_VERIFY(caller.done());
        QTRY_COMPARE(keyring->heldItems(), 1);  // the keyring still holds the write
        QVERIFY(keyring->secretOf(service, kKeyAccount).isEmpty());
        QCOMPARE(answer(store->read(kKeyAccount)), removed ? "(nothing)" : "key-1");

        keyring->release();
        QVERIFY(KeychainCredentialStore::settle(ScreenHarness::kWaitMs));
        QCOMPARE(keyring->secretOf(service, kKeyAccount), removed ? QString() : QString("key-1"));
    }

    // The keyring is locked (its daemon started again) and the person
    // dismisses its unlock prompt: at the launch's read (also after the read
    // gave up waiting, with a sign-in queued behind it) or at a sign-in's
    // write. The run goes on signed out (or with the new sign-in kept for the
    // run), and the person is not asked again: nothing more of this run
    // reaches the keyring, neither the changes queued behind the refused one
    // nor any made later.
    void aRefusedUnlockIsNotAskedForAgain_data()
    {
        QTest::addColumn<QString>("refused");  // what met the locked keyring first
        QTest::newRow("the launch's read") << "read";
        QTest::newRow("the launch's read, after its limit") << "late read";
        QTest::newRow("a sign-in's writes") << "sign-in";
    }
    void aRefusedUnlockIsNotAskedForAgain()
    {
        QFETCH(QString, refused);
        LogCapture log;
        const bool launched = refused != "sign-in";
        if (launched) {
            LKUtileClass::saveAppInitWithInitDic(startUpAnswer("5"));
            aRunBefore(kept("pw-5"));
        }
        const int shown = keyring->promptsShown();
        keyring->lock();
        if (refused == "read") {
            keyring->refuse();
            LKUtileClass::loadStoredCredentials();
            QVERIFY(!LKUtileClass::userInformationExits());  // the window shows signed out
        } else if (refused == "late read") {
            keyring->hold();
            Aside launch(*keyring, [] { LKUtileClass::loadStoredCredentials(); });
            QTRY_COMPARE(keyring->waitingPrompts(), 1);
            env->clock->advance(121000);
            QTRY_VERIFY(launch.done());
            QVERIFY(!LKUtileClass::userInformationExits());
            LKUtileClass::saveAppInitWithInitDic(startUpAnswer("6"));  // queued behind the read
            keyring->refuse();
        } else {
            keyring->refuse();
            LKUtileClass::saveAppInitWithInitDic(startUpAnswer("6"));  // the password, then the push link's key
            QVERIFY(LKUtileClass::userInformationExits());
        }
        QVERIFY(KeychainCredentialStore::settle(ScreenHarness::kWaitMs));
        QCOMPARE(keyring->promptsShown(), shown + 1);
        QVERIFY(!store->serviceAvailable());
        QVERIFY(log.contains("keyring not unlocked"));

        // The rest of the run: the start-up answer signs a pupil in, who signs
        // out, and the next one in.
        const int calls = keyring->calls();
        LKUtileClass::saveAppInitWithInitDic(startUpAnswer("7"));
        LKUtileClass::clearLogin();
        LKUtileClass::saveAppInitWithInitDic(startUpAnswer("8"));
        QVERIFY(KeychainCredentialStore::settle(ScreenHarness::kWaitMs));
        QCOMPARE(keyring->calls(), calls);
        QCOMPARE(keyring->promptsShown(), shown + 1);
        QCOMPARE(LKUtileClass::UserInformation()->value("password"), QJsonValue("pw-8"));
        QVERIFY(env->push->calls.contains("key:key-8"));
        // The keyring keeps what it had: the earlier run's, or nothing.
        QCOMPARE(keyring->secretOf(service, kPasswordAccount), launched ? kept("pw-5") : QString());
        QCOMPARE(keyring->secretOf(service, kKeyAccount), launched ? kept("key-5") : QString());
    }

    // The application's own start (UIApplicationMain, as main calls it) reads
    // the stored pupil's password before it makes its screens: they find the
    // pupil signed in without waiting for the keyring.
    void theApplicationReadsThePasswordBeforeItMakesItsScreens()
    {
        LKUtileClass::saveAppInitWithInitDic(startUpAnswer("9"));
        QVERIFY(KeychainCredentialStore::settle(ScreenHarness::kWaitMs));
        QCOMPARE(keyring->secretOf(service, kPasswordAccount), kept("pw-9"));

        auto app = startApplication("launch");
        QVERIFY(ended(*app));
        QCOMPARE(app->exitStatus(), QProcess::NormalExit);
        QCOMPARE(app->exitCode(), 0);
        const QString out = QString::fromUtf8(app->readAllStandardOutput());
        QVERIFY2(out.contains("first password read: before the first screen"), qPrintable(out));
        QVERIFY2(out.contains("signed in: yes"), qPrintable(out));
    }

    // A pupil signs in and the application ends at once, while the keyring
    // asks the person to unlock it: the end of the run waits for the answer,
    // and the next run finds the password in the keyring.
    void aChangeAtTheEndOfTheRunReachesTheKeyring()
    {
        keyring->lock();
        keyring->hold();
        auto app = startApplication("exit");
        QByteArray out;
        QTRY_VERIFY2((out += app->readAllStandardOutput()).contains("leaving"), out.constData());
        // Only now does the person unlock the keyring; the rest of the sign-in's
        // write is the leaving application's own work.
        keyring->release();
        QVERIFY(ended(*app));
        QCOMPARE(app->exitStatus(), QProcess::NormalExit);
        QCOMPARE(app->exitCode(), 0);
        QCOMPARE(keyring->secretOf(service, kPasswordAccount), kept("pw-at-exit"));
    }
};

QTEST_MAIN(TestKeyringPrompt)
#include "tst_keyringprompt.moc"
