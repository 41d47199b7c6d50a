#include "TestEnvironment.h"
#include "TestWindow.h"

#include "AppScreens.h"
#include "LKTabBarController.h"
#include "LKWebView.h"
#include "NavigationController.h"
#include "ScreenHarness.h"
#include "Storyboard.h"
#include "Window.h"

#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

// The shell in the real offscreen window with none of the screen libraries
// registered: it makes no tab root of its own, so every tab is an empty
// stack under its own title, and the window still shows, chooses and turns
// to each tab.
class TestShellAlone : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    TestWindow shown;

    LKTabBarController *tabs() const
    {
        return shown.window ? qobject_cast<LKTabBarController *>(shown.window->rootViewController()) : nullptr;
    }

public:
    static void initMain() { LKWebView::initializeBeforeApplication(); }

private slots:
    void initTestCase() { registerAppScreens(); }
    void init()
    {
        ScreenHarness::failOnQmlWarnings();
        env = std::make_unique<TestEnvironment>();
    }
    void cleanup()
    {
        shown.close();
        env.reset();
    }

    void theWindowShowsFiveEmptyTabs()
    {
        for (const QString &id : tabRootIdentifiers())
            QVERIFY2(!Storyboard::main().contains(id), qPrintable(id));
        LogCapture log;
        shown.open();
        QVERIFY(shown.render());
        LKTabBarController *bar = tabs();
        QVERIFY(bar);
        QCOMPARE(bar->viewControllers().size(), 5);
        QCOMPARE(bar->selectedIndex(), 1);
        QStringList titles;
        const QQmlListReference items(bar, "tabBarItems");
        for (qsizetype i = 0; i < items.count(); ++i)
            titles << items.at(i)->property("title").toString();
        QCOMPARE(titles, QStringList({"首页", "课程", "交流", "资讯", "我的"}));
        for (int i = 0; i < 5; ++i) {
            auto *nav = qobject_cast<NavigationController *>(bar->viewControllers().at(i));
            QVERIFY(nav);
            QVERIFY(nav->viewControllers().isEmpty());
            QVERIFY(log.contains("identifier '" + tabRootIdentifiers().at(i) + "'"));
        }
        // The tab bar is drawn with its five titles.
        QStringList drawn;
        QList<QQuickItem *> shownItems = {shown.quickWindow()->contentItem()};
        while (!shownItems.isEmpty()) {
            QQuickItem *item = shownItems.takeFirst();
            if (!item->isVisible())
                continue;
            if (titles.contains(item->property("text").toString()))
                drawn << item->property("text").toString();
            shownItems << item->childItems();
        }
        for (const QString &title : titles)
            QVERIFY2(drawn.contains(title), qPrintable(title));
    }

    void everyEmptyTabCanBeChosenAndTurnedTo()
    {
        shown.open();
        QVERIFY(shown.render());
        LKTabBarController *bar = tabs();
        QVERIFY(bar);
        for (int i : {0, 2, 3, 4}) {
            bar->tabBarItemTapped(i);
            QVERIFY(shown.render());
            QCOMPARE(bar->selectedIndex(), i);
            QVERIFY(bar->viewControllers().at(i)->isOnScreen());
            bar->tabBarItemTapped(i);  // again: to the root of an empty stack
            QVERIFY(shown.render());
        }
        // The cube turns onto an empty tab and ends there.
        bar->SwipeSetSelectedViewController(bar->viewControllers().at(1));
        QVERIFY(bar->isRotating());
        QVERIFY(shown.render());
        env->clock->advance(LKTabBarController::rotationDuration());
        QVERIFY(shown.render());
        QCOMPARE(bar->selectedIndex(), 1);
        QVERIFY(!bar->isRotating());
    }
};

QTEST_MAIN(TestShellAlone)
#include "tst_shellalone.moc"
