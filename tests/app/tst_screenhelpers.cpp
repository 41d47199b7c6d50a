// The screen helpers every screen uses to open another (ScreenHelpers: a
// screen by identifier with its key properties, a pupil's page, the sign-in
// gate) in a window without QML, and the registration of a screen library
// (ScreenLibrary): its types once, after what it builds on, its pictures, its
// screens, views and segues.
#include "SignedIn.h"
#include "TestEnvironment.h"

#include "LKUtileClass.h"
#include "NavigationController.h"
#include "Platform.h"
#include "ScreenHelpers.h"
#include "ScreenLibrary.h"
#include "ScreenViews.h"
#include "Storyboard.h"
#include "TabBarController.h"
#include "UIImage.h"
#include "ViewController.h"
#include "Window.h"

#include <QtTest>
#include <memory>

// A screen with one key property; counts the screens of its kind alive.
class KeyedScreen : public ViewController
{
    Q_OBJECT
    Q_PROPERTY(QString userid MEMBER userid)
public:
    explicit KeyedScreen(const QString &identifier) : identifier(identifier) { ++alive; }
    ~KeyedScreen() override { --alive; }
    static inline int alive = 0;
    QString identifier, userid;
};

class LibraryScreen : public ViewController
{
    Q_OBJECT
};

namespace {
const QString kKeyed = QStringLiteral("HelperKeyedScreen");
// A detail screen that hides the tab bar itself, when it is made.
const QString kSelfHiding = QStringLiteral("HelperSelfHidingScreen");

// The window's root: a navigation controller around a plain screen (in a tab
// bar, as in the application, or alone), or the plain screen alone;
// optionally presenting a screen already.
struct Screens {
    TestEnvironment env;
    Window window;
    ViewController *front = new ViewController;

    explicit Screens(bool withNavigation, bool presenting = false, bool inTabs = false)
    {
        ViewController *root = withNavigation ? new NavigationController(front) : front;
        if (inTabs) {
            auto *tabs = new TabBarController;
            tabs->setViewControllers({root});
            root = tabs;
        }
        window.setRootViewController(root);
        window.makeKeyAndVisible();
        if (presenting)
            front->presentViewController(new ViewController, false);
    }
    NavigationController *nav() const { return front->navigationController(); }
    ~Screens() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

// The registration calls of a test library, in order.
QStringList g_registered;
void registerBaseTypes() { g_registered << QStringLiteral("base"); }
void registerTestTypes() { g_registered << QStringLiteral("types"); }
}

class TestScreenHelpers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Storyboard::main().registerFactory(kKeyed, [] { return new KeyedScreen(kKeyed); });
        Storyboard::main().registerFactory(kSelfHiding, [] {
            auto *screen = new KeyedScreen(kSelfHiding);
            screen->setHidesBottomBarWhenPushed(true);
            return screen;
        });
        Storyboard::main().registerFactory(ScreenHelpers::kUserPage,
                                           [] { return new KeyedScreen(ScreenHelpers::kUserPage); });
        Storyboard::main().registerFactory(QStringLiteral("LKLoginTableViewController"),
                                           [] { return new KeyedScreen(QStringLiteral("LKLoginTableViewController")); });
    }

    // A screen that hides the tab bar itself hides it however it is opened:
    // an opener can add the hiding, never take it away.
    void aScreenHidingTheTabBarItself_data()
    {
        QTest::addColumn<bool>("openerHides");
        QTest::newRow("opened keeping the tab bar") << false;
        QTest::newRow("opened hiding it") << true;
    }
    void aScreenHidingTheTabBarItself()
    {
        QFETCH(bool, openerHides);
        Screens s(true, false, true);
        auto *tabs = qobject_cast<TabBarController *>(s.window.rootViewController());
        QVERIFY(tabs);
        QVERIFY(!tabs->isTabBarHidden());
        ViewController *screen = ScreenHelpers::show(s.front, kSelfHiding, {{"userid", "1002"}},
                                                     openerHides ? ScreenHelpers::HidesTabBar : ScreenHelpers::KeepsTabBar);
        QVERIFY(screen);
        QCOMPARE(s.nav()->topViewController(), screen);
        QVERIFY(screen->hidesBottomBarWhenPushed());
        QVERIFY(tabs->isTabBarHidden());
    }

    // show(): pushed onto the navigation controller (tab bar hidden or kept),
    // presented without one, nothing (and nothing left over) when the screen
    // cannot be made or shown.
    void show_data()
    {
        QTest::addColumn<bool>("withNavigation");
        QTest::addColumn<bool>("presenting");  // the root presents a screen already
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QVariantMap>("properties");
        QTest::addColumn<bool>("hidesTabBar");
        QTest::addColumn<QString>("shown");  // "pushed", "presented" or "nothing"
        QTest::addColumn<QString>("log");    // a line written ("" none asked for)

        const QVariantMap user{{"userid", "1002"}};
        QTest::newRow("pushed, the tab bar kept") << true << false << kKeyed << user << false << "pushed" << "";
        QTest::newRow("pushed, the tab bar hidden") << true << false << kKeyed << user << true << "pushed" << "";
        QTest::newRow("no navigation controller: presented") << false << false << kKeyed << user << true << "presented"
                                                             << "";
        QTest::newRow("unknown identifier") << true << false << "NoSuchScreen" << user << false << "nothing"
                                            << "Storyboard doesn't contain a view controller with identifier 'NoSuchScreen'";
        QTest::newRow("unknown identifier, no navigation controller")
            << false << false << "NoSuchScreen" << QVariantMap() << false << "nothing"
            << "Storyboard doesn't contain a view controller with identifier 'NoSuchScreen'";
        QTest::newRow("a key property it does not have")
            << true << false << kKeyed << QVariantMap{{"askid", "7"}} << false << "nothing"
            << "HelperKeyedScreen cannot take the property 'askid'";
        QTest::newRow("a presentation already up") << false << true << kKeyed << user << false << "nothing"
                                                   << "Warning: Attempt to present";
    }
    void show()
    {
        QFETCH(bool, withNavigation);
        QFETCH(bool, presenting);
        QFETCH(QString, identifier);
        QFETCH(QVariantMap, properties);
        QFETCH(bool, hidesTabBar);
        QFETCH(QString, shown);
        QFETCH(QString, log);
        Screens s(withNavigation, presenting);
        LogCapture lines;
        ViewController *screen = ScreenHelpers::show(s.front, identifier, properties,
                                                     hidesTabBar ? ScreenHelpers::HidesTabBar : ScreenHelpers::KeepsTabBar);
        if (!log.isEmpty())
            QVERIFY2(lines.contains(log), qPrintable(lines.lines.join('\n')));
        if (shown == "nothing") {
            QVERIFY(!screen);
            QCOMPARE(KeyedScreen::alive, 0);
            QCOMPARE(s.nav() ? s.nav()->depth() : 1, 1);
            if (!presenting)
                QVERIFY(!s.front->presentedViewController());
            return;
        }
        auto *keyed = qobject_cast<KeyedScreen *>(screen);
        QVERIFY(keyed);
        QCOMPARE(keyed->userid, properties.value("userid").toString());
        QCOMPARE(keyed->hidesBottomBarWhenPushed(), hidesTabBar);
        QVERIFY(keyed->isOnScreen());
        if (shown == "pushed") {
            QCOMPARE(s.nav()->topViewController(), screen);
            QVERIFY(!s.front->presentedViewController());
        } else {
            QCOMPARE(s.front->presentedViewController(), screen);
        }
    }

    void showFromNothing()
    {
        Screens s(true);
        LogCapture lines;
        QVERIFY(!ScreenHelpers::show(nullptr, kKeyed));
        QVERIFY(lines.contains("HelperKeyedScreen has no screen to be shown from"));
        QCOMPARE(KeyedScreen::alive, 0);
    }

    // A pupil's page: the user page with `userid`, the tab bar hidden; pushed,
    // or presented where there is no navigation controller.
    void userPage_data()
    {
        QTest::addColumn<bool>("withNavigation");
        QTest::newRow("pushed") << true;
        QTest::newRow("presented") << false;
    }
    void userPage()
    {
        QFETCH(bool, withNavigation);
        Screens s(withNavigation);
        auto *page = qobject_cast<KeyedScreen *>(ScreenHelpers::showUserPage(s.front, QStringLiteral("1003")));
        QVERIFY(page);
        QCOMPARE(page->identifier, QStringLiteral("LKFourthTableViewController"));
        QCOMPARE(page->userid, QStringLiteral("1003"));
        QVERIFY(page->hidesBottomBarWhenPushed());
        QCOMPARE(withNavigation ? s.nav()->topViewController() : s.front->presentedViewController(),
                 static_cast<ViewController *>(page));
    }

    // The gate, in the application's window (a tab bar at the root): signed
    // in, go on; signed out, the login screen over everything and nothing
    // else; a second tap while it is up shows no second one.
    void requireSignIn_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("signed in") << true;
        QTest::newRow("signed out") << false;
    }
    void requireSignIn()
    {
        QFETCH(bool, signedIn);
        Screens s(true, false, true);
        Platform::setScreens(std::make_shared<WindowScreenHost>());
        if (signedIn)
            signIn(7);
        QCOMPARE(ScreenHelpers::requireSignIn(), signedIn);
        auto *login = qobject_cast<KeyedScreen *>(s.window.rootViewController()->presentedViewController());
        if (signedIn) {
            QVERIFY(!login);
            QCOMPARE(KeyedScreen::alive, 0);
            return;
        }
        QVERIFY(login);
        QCOMPARE(login->identifier, QStringLiteral("LKLoginTableViewController"));
        QCOMPARE(ScreenHelpers::requireSignIn(), false);
        QCOMPARE(KeyedScreen::alive, 1);
        // Signed in on it: the gate lets the next tap through.
        signIn(7);
        QVERIFY(ScreenHelpers::requireSignIn());
    }

    // A library: what it builds on, then its types, once, with its pictures;
    // its screens, views and segues on every registerScreens.
    void screenLibrary()
    {
        g_registered.clear();
        const ScreenLibrary library = ScreenLibrary("Kwendalor/HelperTests", registerTestTypes)
                                          .buildsOn(registerBaseTypes)
                                          .pictures({"helper_icon"})
                                          .picture(QStringLiteral("helper.png"), QStringLiteral("helper_file.svg"))
                                          .screen<LibraryScreen>()
                                          .screen<LibraryScreen>(QStringLiteral("HelperLibraryOther"))
                                          .view(QStringLiteral("HelperCodeScreen"))
                                          .segue(QStringLiteral("LibraryScreen"), QStringLiteral("showOther"),
                                                 QStringLiteral("HelperLibraryOther"));
        library.registerQmlTypes();
        library.registerQmlTypes();
        QCOMPARE(g_registered, (QStringList{"base", "types"}));
        QCOMPARE(UIImage::imageNamed("helper_icon"), QUrl("qrc:/Kwendalor/HelperTests/images/helper_icon.svg"));
        QCOMPARE(UIImage::imageNamed("helper.png"), QUrl("qrc:/Kwendalor/HelperTests/images/helper_file.svg"));
        QVERIFY(!Storyboard::main().contains("LibraryScreen"));

        library.registerScreens();
        QCOMPARE(g_registered, (QStringList{"base", "types"}));
        for (const char *id : {"LibraryScreen", "HelperLibraryOther"}) {
            std::unique_ptr<ViewController> made(Storyboard::main().instantiateViewControllerWithIdentifier(id));
            QVERIFY(qobject_cast<LibraryScreen *>(made.get()));
        }
        QCOMPARE(ScreenViews::urlForClass("LibraryScreen"), QUrl("qrc:/Kwendalor/HelperTests/LibraryScreenView.qml"));
        QCOMPARE(ScreenViews::urlForClass("HelperCodeScreen"),
                 QUrl("qrc:/Kwendalor/HelperTests/HelperCodeScreenView.qml"));
        const Storyboard::Segue *segue = Storyboard::main().segueFor(&LibraryScreen::staticMetaObject, "showOther");
        QVERIFY(segue);
        QCOMPARE(segue->destination, QStringLiteral("HelperLibraryOther"));

        // Registered again, its screens take back an identifier another registration took.
        Storyboard::main().registerFactory("HelperLibraryOther", [] { return new KeyedScreen("HelperLibraryOther"); });
        library.registerScreens();
        std::unique_ptr<ViewController> made(Storyboard::main().instantiateViewControllerWithIdentifier("HelperLibraryOther"));
        QVERIFY(qobject_cast<LibraryScreen *>(made.get()));
    }
};

QTEST_MAIN(TestScreenHelpers)
#include "tst_screenhelpers.moc"
