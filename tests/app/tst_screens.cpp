#include "TestEnvironment.h"

#include "LKNavigationController.h"
#include "LKTabBarController.h"
#include "LKTableViewController.h"
#include "LKViewController.h"
#include "ShellScreens.h"
#include "AppScreens.h"
#include "Storyboard.h"
#include "Window.h"
#include "NotificationCenter.h"

#include <QQmlListReference>
#include <cmath>
#include <QtTest>

namespace {
// Every life-cycle call of every probe, in order ("name:event").
QStringList g_calls;

class Probe : public ViewController
{
    Q_OBJECT
public:
    explicit Probe(const QString &name = QStringLiteral("probe"), QObject *parent = nullptr)
        : ViewController(parent), name(name)
    {
    }
    void awakeFromNib() override { g_calls << name + ":awake"; }
    void viewDidLoad() override { g_calls << name + ":load"; }
    void viewWillAppear(bool) override { g_calls << name + ":willAppear"; }
    void viewDidAppear(bool) override { g_calls << name + ":didAppear"; }
    void viewWillDisappear(bool) override { g_calls << name + ":willDisappear"; }
    void viewDidDisappear(bool) override { g_calls << name + ":didDisappear"; }
    void prepareForSegue(StoryboardSegue &segue, QObject *sender) override
    {
        g_calls << name + ":prepare:" + segue.identifier + ":" + segue.destination->className()
                + (sender ? ":" + sender->objectName() : QString());
    }
    QString name;
};

// Records the navigation controller it sees in each life-cycle call.
class NavigationProbe : public ViewController
{
    Q_OBJECT
public:
    QList<NavigationController *> seen;
    void viewDidLoad() override { seen << navigationController(); }
    void viewWillAppear(bool) override { seen << navigationController(); }
    void viewDidAppear(bool) override { seen << navigationController(); }
};

class OtherProbe : public Probe
{
    Q_OBJECT
public:
    OtherProbe() : Probe(QStringLiteral("other")) {}
};

// A screen opened by one key property, and reacting to a notification while on screen.
class KeyedScreen : public ViewController
{
    Q_OBJECT
    Q_PROPERTY(QString userid MEMBER userid)
    Q_PROPERTY(int start MEMBER start)
public:
    QString userid;
    int start = 0;
    QStringList heard;
    void viewDidLoad() override
    {
        observeWhileOnScreen("reloadAction", [this](const QVariant &o) { heard << "reload:" + o.toString(); });
    }
};

// A tab root of the application, as the tab roots' own classes are.
class TabRoot : public LKViewController
{
    Q_OBJECT
public:
    explicit TabRoot(const QString &title = {}) : m_title(title) {}
    void awakeFromNib() override
    {
        setTabbarItemImageName(m_title);
        LKViewController::awakeFromNib();
    }
    QString m_title;
};

class TableTabRoot : public LKTableViewController
{
    Q_OBJECT
public:
    explicit TableTabRoot(const QString &title = {}) : m_title(title) {}
    void awakeFromNib() override
    {
        setTabbarItemImageName(m_title);
        LKTableViewController::awakeFromNib();
    }
    QString m_title;
};

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

const QStringList kTitles{"首页", "课程", "交流", "资讯", "我的"};
}

class TestScreens : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<Window> window;

    // The application's tab bar, five tab roots in navigation controllers, on screen.
    LKTabBarController *makeTabs(int selected = 0)
    {
        auto *tabs = new LKTabBarController;
        QList<ViewController *> navs;
        for (const QString &t : kTitles) {
            auto *root = new TabRoot(t);
            root->awakeFromNib();
            navs << new LKNavigationController(root);
        }
        tabs->setViewControllers(navs);
        tabs->awakeFromNib();
        tabs->setSelectedIndex(selected);
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        return tabs;
    }
    static ViewController *rootOf(TabBarController *tabs, int i)
    {
        return static_cast<NavigationController *>(tabs->viewControllers().at(i))->viewControllers().first();
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        window = std::make_unique<Window>();
        g_calls.clear();
    }
    void cleanup()
    {
        window.reset();
        flushDeletes();
        env.reset();
    }

    // ---- navigation ------------------------------------------------------------------

    void pushAndPopRunTheLifeCycleInOrderAndReleaseThePoppedScreen()
    {
        auto *a = new Probe("a");
        auto *nav = new NavigationController(a);
        window->setRootViewController(nav);
        QVERIFY(g_calls.isEmpty());  // nothing loads before the window shows
        window->makeKeyAndVisible();
        QCOMPARE(g_calls, QStringList({"a:load", "a:willAppear", "a:didAppear"}));

        g_calls.clear();
        QPointer<Probe> b = new Probe("b");
        nav->pushViewController(b);
        QCOMPARE(g_calls, QStringList({"a:willDisappear", "b:load", "b:willAppear", "a:didDisappear", "b:didAppear"}));
        QCOMPARE(b->navigationController(), nav);
        QCOMPARE(nav->topViewController(), b.data());

        g_calls.clear();
        QCOMPARE(nav->popViewControllerAnimated(), b.data());
        QCOMPARE(g_calls, QStringList({"b:willDisappear", "a:willAppear", "b:didDisappear", "a:didAppear"}));
        flushDeletes();
        QVERIFY(!b);  // popped screens go; what is tied to them is dropped
        QVERIFY(!nav->popViewControllerAnimated());  // the root stays

        nav->pushViewController(new Probe("c"));
        nav->pushViewController(new Probe("d"));
        g_calls.clear();
        QCOMPARE(nav->popToRootViewControllerAnimated().size(), 2);
        QCOMPARE(g_calls, QStringList({"d:willDisappear", "a:willAppear", "d:didDisappear", "a:didAppear"}));
        QCOMPARE(nav->depth(), 1);
    }

    // A pushed screen finds its navigation controller already in viewDidLoad
    // and viewWillAppear (a screen adds shared views to its navigation view there).
    void pushedScreenKnowsItsNavigationControllerFromItsFirstCall()
    {
        auto *nav = new NavigationController(new Probe("a"));
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        auto *pushed = new NavigationProbe;
        nav->pushViewController(pushed);
        QCOMPARE(pushed->seen, QList<NavigationController *>({nav, nav, nav}));
    }

    void tabSelectionMovesAppearanceAndHidesTheBarForPushedScreensThatAskIt()
    {
        auto *tabs = new TabBarController;
        auto *one = new NavigationController(new Probe("one"));
        auto *two = new NavigationController(new Probe("two"));
        tabs->setViewControllers({one, two});
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        QCOMPARE(g_calls, QStringList({"one:load", "one:willAppear", "one:didAppear"}));

        g_calls.clear();
        tabs->tabBarItemTapped(1);  // ordinary selection: at once, no rotation
        QCOMPARE(tabs->selectedIndex(), 1);
        QCOMPARE(g_calls, QStringList({"one:willDisappear", "two:load", "two:willAppear", "one:didDisappear",
                                       "two:didAppear"}));

        QSignalSpy hidden(tabs, &TabBarController::tabBarHiddenChanged);
        auto *pushed = new Probe("pushed");
        pushed->setHidesBottomBarWhenPushed(true);
        two->pushViewController(pushed);
        QVERIFY(tabs->isTabBarHidden());
        QVERIFY(hidden.count() >= 1);
        two->popViewControllerAnimated();
        QVERIFY(!tabs->isTabBarHidden());

        // A tap on the selected tab takes its stack back to the root.
        two->pushViewController(new Probe("deep"));
        tabs->tabBarItemTapped(1);
        QCOMPARE(two->depth(), 1);
    }

    void presentingCoversTheWindowAndDismissingRestoresIt()
    {
        auto *nav = new NavigationController(new Probe("a"));
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        g_calls.clear();
        QSignalSpy chain(window.get(), &Window::presentationChanged);

        // Presented from a child: the presentation belongs to the root of its hierarchy.
        QPointer<Probe> modal = new Probe("modal");
        nav->topViewController()->presentViewController(modal);
        QCOMPARE(modal->presentingViewController(), nav);
        QCOMPARE(window->presentedViewControllers(), QList<ViewController *>{modal.data()});
        QCOMPARE(chain.count(), 1);
        QCOMPARE(g_calls, QStringList({"a:willDisappear", "modal:load", "modal:willAppear", "a:didDisappear",
                                       "modal:didAppear"}));

        // A second presentation from the same root is refused, as the platform does.
        LogCapture log;
        auto *second = new Probe("second");
        nav->presentViewController(second);
        QVERIFY(!second->presentingViewController());
        QVERIFY(log.contains("which is already presenting"));
        delete second;

        g_calls.clear();
        bool completed = false;
        modal->dismissViewControllerAnimated(true, [&] { completed = true; });
        QVERIFY(completed);
        QCOMPARE(g_calls, QStringList({"modal:willDisappear", "a:willAppear", "modal:didDisappear", "a:didAppear"}));
        QVERIFY(window->presentedViewControllers().isEmpty());
        flushDeletes();
        QVERIFY(!modal);

        // A screen inside a presented navigation controller dismisses the whole presentation.
        auto *inner = new Probe("inner");
        QPointer<NavigationController> sheet = new NavigationController(inner);
        nav->topViewController()->presentViewController(sheet);
        QCOMPARE(inner->presentingViewController(), nav);
        QCOMPARE(nav->topViewController()->presentedViewController(), sheet.data());
        inner->dismissViewControllerAnimated();
        QVERIFY(!nav->presentedViewController());
        flushDeletes();
        QVERIFY(!sheet);
    }

    void storyboardMakesScreensAndRunsSegues()
    {
        Storyboard &sb = Storyboard::main();
        sb.registerScreen<Probe>("Kwendalor/Test");
        sb.registerScreen<OtherProbe>("Kwendalor/Test");
        sb.registerSegue("Probe", "showOther", "OtherProbe");
        sb.registerSegue("Probe", "presentOther", "OtherProbe", Storyboard::SegueKind::Present);

        ViewController *made = sb.instantiateViewControllerWithIdentifier("Probe");
        QVERIFY(made);
        QCOMPARE(g_calls, QStringList({"probe:awake"}));
        QCOMPARE(ScreenViews::urlFor(made->metaObject()), QUrl("qrc:/Kwendalor/Test/ProbeView.qml"));
        {
            LogCapture log;
            QVERIFY(!sb.instantiateViewControllerWithIdentifier("NoSuchScreen"));
            QVERIFY(log.contains("identifier 'NoSuchScreen'"));
        }

        auto *nav = new NavigationController(made);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        g_calls.clear();
        QObject sender;
        sender.setObjectName("button");
        made->performSegueWithIdentifier("showOther", &sender);
        QCOMPARE(g_calls.first(), QString("other:awake"));
        QCOMPARE(g_calls.at(1), QString("probe:prepare:showOther:OtherProbe:button"));
        QCOMPARE(nav->depth(), 2);  // shown: pushed on the navigation controller

        // A subclass uses the segues of its base class.
        auto *other = static_cast<Probe *>(nav->topViewController());
        other->performSegueWithIdentifier("presentOther");
        QVERIFY(nav->presentedViewController());
        QCOMPARE(nav->presentedViewController()->className(), QString("OtherProbe"));

        LogCapture log;
        made->performSegueWithIdentifier("missing");
        QVERIFY(log.contains("has no segue with identifier 'missing'"));
    }

    void instantiateSetsTheKeyProperties_data()
    {
        QTest::addColumn<QVariantMap>("properties");
        QTest::addColumn<bool>("made");
        QTest::addColumn<QString>("userid");
        QTest::newRow("none") << QVariantMap{} << true << QString();
        QTest::newRow("text id") << QVariantMap{{"userid", "42"}} << true << QString("42");
        QTest::newRow("numeric id") << QVariantMap{{"userid", 42}} << true << QString("42");
        QTest::newRow("two keys") << QVariantMap{{"userid", "7"}, {"start", 10}} << true << QString("7");
        QTest::newRow("misspelled key") << QVariantMap{{"userId", "42"}} << false << QString();
        QTest::newRow("value it cannot take") << QVariantMap{{"start", QVariant::fromValue(QObject().thread())}}
                                              << false << QString();
    }
    void instantiateSetsTheKeyProperties()
    {
        QFETCH(QVariantMap, properties);
        QFETCH(bool, made);
        QFETCH(QString, userid);
        Storyboard::main().registerFactory("KeyedScreen", [] { return new KeyedScreen; });
        LogCapture log;
        std::unique_ptr<ViewController> vc(Storyboard::main().instantiate("KeyedScreen", properties));
        QCOMPARE(vc != nullptr, made);
        if (!made) {
            QVERIFY(log.contains("KeyedScreen cannot take the property"));
            return;
        }
        QCOMPARE(static_cast<KeyedScreen *>(vc.get())->userid, userid);
        QVERIFY(!Storyboard::main().instantiate("NoSuchScreen", properties));
    }

    // Only the screen in front hears an observed notification; it hears it again
    // once it is back in front, and never after it has gone.
    void screensObserveWhileOnScreen()
    {
        NavigationController nav(new ViewController);
        auto *first = new KeyedScreen;
        nav.pushViewController(first, false);
        NotificationCenter::defaultCenter().post("reloadAction", "loaded, not shown");
        nav.beginAppearanceTransition(true, false);
        nav.endAppearanceTransition();
        NotificationCenter::defaultCenter().post("reloadAction", "1");
        auto *second = new KeyedScreen;
        nav.pushViewController(second, false);
        NotificationCenter::defaultCenter().post("reloadAction", "2");
        nav.popViewControllerAnimated(false);
        NotificationCenter::defaultCenter().post("reloadAction", "3");
        QCOMPARE(first->heard, QStringList({"reload:1", "reload:3"}));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(NotificationCenter::defaultCenter().observerCount("reloadAction"), 1);
    }

    // The shell registers no tab root: each comes from its library (here only
    // the Courses tab's). A tab whose library is missing keeps its place in the
    // tab bar, empty, under its own title and pictures; the storyboard logs
    // the identifier it does not know.
    void tabRootsComeOnlyFromTheirLibraries()
    {
        Storyboard &sb = Storyboard::main();
        sb.registerFactory("LKSecondViewController", [] { return new TabRoot("课程"); });
        registerAppScreens();  // keeps what a library registered
        std::unique_ptr<ViewController> courses(sb.instantiateViewControllerWithIdentifier("LKSecondViewController"));
        QVERIFY(qobject_cast<TabRoot *>(courses.get()));
        for (const QString &id : tabRootIdentifiers())
            QCOMPARE(sb.contains(id), id == "LKSecondViewController");

        LogCapture log;
        // The storyboard's tab bar: five tabs in order, the Courses tab first shown.
        std::unique_ptr<ViewController> initial(sb.instantiateInitialViewController());
        auto *tabs = qobject_cast<LKTabBarController *>(initial.get());
        QVERIFY(tabs);
        QStringList titles, pictures;
        const QQmlListReference items(tabs, "tabBarItems");
        for (qsizetype i = 0; i < items.count(); ++i) {
            titles << items.at(i)->property("title").toString();
            pictures << items.at(i)->property("imageName").toString() + "|"
                    + items.at(i)->property("selectedImageName").toString();
        }
        QCOMPARE(titles, kTitles);
        QCOMPARE(pictures, QStringList({"首页2|首页", "课程2|课程", "交流2|交流", "资讯2|资讯", "我的2|我的"}));
        QCOMPARE(tabs->selectedIndex(), 1);
        QCOMPARE(tabs->tabBar()->tintColor(), QColor(0x1C, 0xAE, 0x49));
        QVERIFY(!tabs->tabBar()->isTranslucent());
        for (int i = 0; i < tabs->viewControllers().size(); ++i) {
            auto *nav = qobject_cast<NavigationController *>(tabs->viewControllers().at(i));
            QVERIFY(nav);
            if (i == 1) {
                QVERIFY(qobject_cast<TabRoot *>(nav->topViewController()));
                continue;
            }
            QVERIFY(nav->viewControllers().isEmpty());
            const QString missing = tabRootIdentifiers().at(i);
            QVERIFY2(log.contains("doesn't contain a view controller with identifier '" + missing + "'"),
                     qPrintable(missing));
        }

        // On screen, every tab can be chosen, the empty ones too.
        window->setRootViewController(initial.release());
        window->makeKeyAndVisible();
        for (int i : {0, 2, 3, 4, 1}) {
            tabs->tabBarItemTapped(i);
            QCOMPARE(tabs->selectedIndex(), i);
            tabs->tabBarItemTapped(i);  // again: back to the root of an empty stack
            QCOMPARE(tabs->isTabBarHidden(), false);
        }
    }

    // ---- the screen in front and the login screen ------------------------------------------

    void screenHostFindsTheScreensAndPresentsTheLoginScreen()
    {
        registerAppScreens();
        // The login screen as the storyboard gives it (the account library's is a screen in a stack of its own).
        Storyboard::main().registerFactory("LKLoginTableViewController", [] {
            auto *stack = new NavigationController(new Probe("login"));
            stack->setObjectName("loginStack");
            return stack;
        });
        WindowScreenHost host;
        QVERIFY(!host.currentViewController());  // no key window yet
        LKTabBarController *tabs = makeTabs(2);
        auto *nav = static_cast<NavigationController *>(tabs->viewControllers().at(2));
        auto *pushed = new Probe("pushed");
        nav->pushViewController(pushed);
        QCOMPARE(host.currentViewController(), tabs);
        QCOMPARE(host.visibleViewController(), pushed);

        host.showLoginView();
        ViewController *login = tabs->presentedViewController();
        QVERIFY(login);
        QCOMPARE(login->objectName(), QString("loginStack"));
        QCOMPARE(window->presentedViewControllers().size(), 1);
        // The screen the user sees is now the presented stack's top screen.
        QCOMPARE(host.visibleViewController(), static_cast<NavigationController *>(login)->topViewController());
        QCOMPARE(host.currentViewController(), tabs);
        // Asked again while it is shown: refused, nothing stacks up.
        host.showLoginView();
        QCOMPARE(window->presentedViewControllers().size(), 1);
        static_cast<NavigationController *>(login)->topViewController()->navigateBack();
        QVERIFY(!tabs->presentedViewController());
        QCOMPARE(host.visibleViewController(), pushed);
    }

    // ---- the base screens --------------------------------------------------------------------------

    void baseScreenDecoration_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("LKViewController") << "plain";
        QTest::newRow("LKTableViewController") << "table";
    }
    void baseScreenDecoration()
    {
        QFETCH(QString, kind);
        std::unique_ptr<ViewController> screen;
        if (kind == "plain")
            screen.reset(new TabRoot("资讯"));
        else
            screen.reset(new TableTabRoot("资讯"));
        screen->awakeFromNib();

        QCOMPARE(screen->title(), QString("资讯"));
        QCOMPARE(screen->navigationItem()->title(), QString("资讯"));
        TabBarItem *tab = screen->tabBarItem();
        QCOMPARE(tab->title(), QString("资讯"));
        QCOMPARE(tab->imageName(), QString("资讯2"));
        QCOMPARE(tab->selectedImageName(), QString("资讯"));
        QVERIFY(tab->originalRendering());
        QCOMPARE(tab->fontPixelSize(), 12);

        const QList<BarButtonItem *> right = screen->navigationItem()->rightBarButtonItems();
        QCOMPARE(right.size(), 2);
        QVERIFY(right.at(0)->isFixedSpace());
        QCOMPARE(right.at(0)->width(), -10.0);
        BarButtonItem *share = right.at(1);
        QCOMPARE(share->title(), QString("分享"));
        QCOMPARE(share->imageName(), QString("icon_share"));
        QCOMPARE(share->width(), 60.0);
        QCOMPARE(share->height(), 20.0);
        QCOMPARE(share->fontPixelSize(), 14);

        // "分享": the share sheet over the screen in front, counted once per sheet.
        auto *front = new QObject(this);
        env->screens->current = front;
        share->trigger();
        QCOMPARE(env->share->sheets.size(), 1);
        QCOMPARE(env->share->screens.first().data(), front);
        QCOMPARE(env->share->titles, QStringList{"Kwendalor"});
        QCOMPARE(env->share->sheets.first().targets, QStringList({"qq", "qzone", "wxsession", "wxtimeline", "sina"}));
        QCOMPARE(env->analytics->events, QStringList{"event_fenxiang"});
        share->trigger();
        QCOMPARE(env->analytics->events.count("event_fenxiang"), 2);

        // The swipes come with the loaded view.
        QVERIFY(!screen->hasSwipeRecognizers());
        screen->loadViewIfNeeded();
        QVERIFY(screen->hasSwipeRecognizers());
    }

    // ---- swipes between tabs ---------------------------------------------------------------------------

    void swipeDirection_data()
    {
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<int>("direction");
        QTest::newRow("leftward") << -120.0 << 10.0 << int(ViewController::SwipeLeft);
        QTest::newRow("rightward") << 80.0 << -20.0 << int(ViewController::SwipeRight);
        QTest::newRow("too short") << -30.0 << 0.0 << 0;
        QTest::newRow("diagonal") << -100.0 << 60.0 << 0;
        QTest::newRow("upward") << 5.0 << -90.0 << int(ViewController::SwipeUp);
    }
    void swipeDirection()
    {
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(int, direction);
        QCOMPARE(ViewController::swipeDirectionOf(dx, dy), direction);
    }

    void swipeBetweenTabs_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<double>("dx");
        QTest::addColumn<int>("to");  // -1: nothing happens
        QTest::newRow("first tab, leftward: forward to the second") << 0 << -100.0 << 1;
        QTest::newRow("first tab, rightward: nothing") << 0 << 100.0 << -1;
        QTest::newRow("middle tab, leftward: forward") << 2 << -100.0 << 3;
        QTest::newRow("middle tab, rightward: back") << 2 << 100.0 << 1;
        QTest::newRow("last tab, leftward: nothing") << 4 << -100.0 << -1;
        QTest::newRow("last tab, rightward: back to the fourth") << 4 << 100.0 << 3;
    }
    void swipeBetweenTabs()
    {
        QFETCH(int, from);
        QFETCH(double, dx);
        QFETCH(int, to);
        LKTabBarController *tabs = makeTabs(from);
        ViewController *shown = rootOf(tabs, from);
        QVERIFY(shown->swipeFinished(dx, 0));
        if (to < 0) {
            QVERIFY(!tabs->isRotating());
            QCOMPARE(env->clock->pendingCount(), 0);
            QCOMPARE(tabs->selectedIndex(), from);
            return;
        }
        // The cube turns for 0.6 s; touches wait, the selection follows at its end.
        QVERIFY(tabs->isRotating());
        QCOMPARE(tabs->isRotationForward(), to > from);
        QCOMPARE(tabs->rotationTarget(), tabs->viewControllers().at(to));
        QVERIFY(rootOf(tabs, to)->isViewLoaded());
        QVERIFY(!tabs->isUserInteractionEnabled());
        QCOMPARE(tabs->superviewColor(), QColor(Qt::white));
        QCOMPARE(tabs->selectedIndex(), from);
        QVERIFY(!shown->swipeFinished(dx, 0));  // blocked while turning
        QVERIFY(!rootOf(tabs, to)->isOnScreen());
        env->clock->advance(599);
        QCOMPARE(tabs->selectedIndex(), from);
        env->clock->advance(1);
        QCOMPARE(tabs->selectedIndex(), to);
        QVERIFY(!tabs->isRotating());
        QVERIFY(tabs->isUserInteractionEnabled());
        QCOMPARE(tabs->superviewColor(), QColor(Qt::transparent));
        QVERIFY(rootOf(tabs, to)->isOnScreen());
        QVERIFY(!shown->isOnScreen());
        QCOMPARE(tabs->animation(), 1u);
    }

    void swipeTargetingTheShownTabDoesNothing()
    {
        LKTabBarController *tabs = makeTabs(1);
        tabs->SwipeSetSelectedViewController(tabs->selectedViewController());
        tabs->SwipeSetSelectedViewController(nullptr);
        QVERIFY(!tabs->isRotating());
        QCOMPARE(env->clock->pendingCount(), 0);
        QCOMPARE(tabs->backgroundColor(), QColor(Qt::white));
    }

    void pushedTabRootSwipesTheTabBarItIsPushedOn()
    {
        LKTabBarController *tabs = makeTabs(1);
        auto *nav = static_cast<NavigationController *>(tabs->selectedViewController());
        auto *page = new TabRoot("我的");  // the me tab's class, pushed as a user's page
        page->awakeFromNib();
        page->setHidesBottomBarWhenPushed(true);
        nav->pushViewController(page);
        QCOMPARE(page->navigationItem()->rightBarButtonItems().size(), 2);  // still has "分享"
        QVERIFY(page->swipeFinished(-100, 0));
        QCOMPARE(tabs->rotationTarget(), tabs->viewControllers().at(2));
        env->clock->advance(600);
        QCOMPARE(tabs->selectedIndex(), 2);
    }

    void cubeFacesMeetAtTheEdgeAndEndFacingTheUser_data()
    {
        QTest::addColumn<bool>("forward");
        QTest::newRow("forward") << true;
        QTest::newRow("backward") << false;
    }
    void cubeFacesMeetAtTheEdgeAndEndFacingTheUser()
    {
        QFETCH(bool, forward);
        LKTabBarController *tabs = makeTabs(2);
        tabs->SwipeSetSelectedViewController(tabs->viewControllers().at(forward ? 3 : 1));
        const double w = 375, h = 554;
        auto near = [](QPointF a, QPointF b) { return std::abs(a.x() - b.x()) < 0.01 && std::abs(a.y() - b.y()) < 0.01; };
        // At the start the current face is in place, and the target's near edge
        // touches the current face's far edge (right when forward, left when back).
        const QMatrix4x4 current0 = tabs->cubeFaceMatrix(0, false, w, h);
        const QMatrix4x4 target0 = tabs->cubeFaceMatrix(0, true, w, h);
        QVERIFY(near(current0.map(QPointF(100, 200)), QPointF(100, 200)));
        const double edge = forward ? w : 0;
        const QPointF targetNearEdge = target0.map(QPointF(forward ? 0 : w, h / 2));
        QVERIFY2(near(targetNearEdge, QPointF(edge, h / 2)), qPrintable(QString::number(targetNearEdge.x())));
        // At the end the target faces the user exactly where the current face was.
        const QMatrix4x4 target1 = tabs->cubeFaceMatrix(1, true, w, h);
        QVERIFY(near(target1.map(QPointF(10, 20)), QPointF(10, 20)));
        QVERIFY(near(target1.map(QPointF(w, h)), QPointF(w, h)));
        // Half way the shared edge stands in the middle of the screen, nearer than the screen plane.
        const QPointF mid = tabs->cubeFaceMatrix(0.5, false, w, h).map(QPointF(forward ? w : 0, h / 4));
        QVERIFY(near(QPointF(mid.x(), 0), QPointF(w / 2, 0)));
        QVERIFY(mid.y() < h / 4);
        env->clock->advance(600);
    }

    // A real window clips the depth of what it draws to a thin range, so the
    // faces must come flat: the depth row of each face's matrix is zero, while
    // every point still lands where the turned cube seen in perspective puts it.
    void cubeFacesAreFlatAndProjectAsTheTurnedCube_data()
    {
        QTest::addColumn<bool>("forward");
        QTest::addColumn<double>("progress");
        for (bool forward : {true, false})
            for (double progress : {0.0, 0.1, 0.25, 0.5, 0.75, 0.9, 1.0})
                QTest::addRow("%s %.2f", forward ? "forward" : "backward", progress) << forward << progress;
    }
    void cubeFacesAreFlatAndProjectAsTheTurnedCube()
    {
        QFETCH(bool, forward);
        QFETCH(double, progress);
        LKTabBarController *tabs = makeTabs(2);
        tabs->SwipeSetSelectedViewController(tabs->viewControllers().at(forward ? 3 : 1));
        const double w = 375, h = 554;
        // The cube: faces w wide, its vertical axis w / 2 behind the screen;
        // the eye 1000 in front of the screen. The current face has turned by
        // 90 degrees times progress (to the left when forward), the target
        // stands on the neighbouring face.
        auto cubePoint = [&](bool targetFace, double x, double y) {
            const double pi = 3.14159265358979323846;
            const double f = w / 2, eye = 1000;
            const double sign = forward ? -1 : 1;
            const double angle = (sign * 90 * progress - (targetFace ? sign * 90 : 0)) * pi / 180;
            const double u = x - w / 2;  // across the face, from its middle
            const double across = u * std::cos(angle) + f * std::sin(angle);
            const double depth = -u * std::sin(angle) + f * std::cos(angle) - f;  // towards the eye
            const double scale = eye / (eye - depth);
            return QPointF(w / 2 + across * scale, h / 2 + (y - h / 2) * scale);
        };
        const QList<QPointF> points{{0, 0}, {w, 0}, {0, h}, {w, h}, {w / 2, h / 2}, {w / 4, h / 3}};
        for (bool targetFace : {false, true}) {
            const QMatrix4x4 m = tabs->cubeFaceMatrix(progress, targetFace, w, h);
            QCOMPARE(m.row(2), QVector4D(0, 0, 0, 0));
            for (const QPointF &p : points) {
                const QVector4D image = m * QVector4D(float(p.x()), float(p.y()), 0, 1);
                QCOMPARE(image.z(), 0.0f);
                QVERIFY(image.w() > 0);
                const QPointF projected(image.x() / image.w(), image.y() / image.w());
                const QPointF expected = cubePoint(targetFace, p.x(), p.y());
                QVERIFY2(std::abs(projected.x() - expected.x()) < 0.05 && std::abs(projected.y() - expected.y()) < 0.05,
                         qPrintable(QStringLiteral("%1 face (%2, %3): (%4, %5), the cube puts it at (%6, %7)")
                                        .arg(targetFace ? "target" : "current")
                                        .arg(p.x()).arg(p.y())
                                        .arg(projected.x()).arg(projected.y())
                                        .arg(expected.x()).arg(expected.y())));
            }
        }
        env->clock->advance(600);
    }
};

QTEST_MAIN(TestScreens)
#include "tst_screens.moc"
