// The credential store while the desktop's keyring asks the person for a
// password: a secret service of the test's own (FakeSecretService) on a session
// bus of the test's own, which holds its answers until the test lets them go.
// The application's window (the shell with its five tabs) is shown meanwhile.
// The program runs itself again under dbus-run-session, which ends the bus
// after it (the secret service library ends a process whose session bus goes).
#include "FakeSecretService.h"
#include "TestEnvironment.h"
#include "TestWindow.h"

#include "AppScreens.h"
#include "CredentialStore.h"
#include "LKTabBarController.h"
#include "LKUtileClass.h"
#include "LKWebView.h"
#include "Platform.h"
#include "ScreenHarness.h"
#include "Window.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUuid>
#include <QtTest>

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
// How the store keeps a text secret in the keyring.
QString kept(const QString &text)
{
    return text.isEmpty() ? QString() : "[\"" + text + "\"]";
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
};

QTEST_MAIN(TestKeyringPrompt)
#include "tst_keyringprompt.moc"
