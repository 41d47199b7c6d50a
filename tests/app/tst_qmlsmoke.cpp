#include "TestEnvironment.h"

#include "AllScreens.h"
#include "LKTabBarController.h"
#include "LKUtileClass.h"
#include "LocalKits.h"
#include "NavigationController.h"
#include "Platform.h"
#include "QmlAlertPresenter.h"
#include "QmlUi.h"
#include "Storyboard.h"
#include "Window.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtTest>

namespace {
// Every QML warning or error while the test runs.
QStringList g_qmlProblems;
QtMessageHandler g_previous = nullptr;

void catchQmlMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QString category = QString::fromLatin1(context.category ? context.category : "");
    const bool fromQml = category.startsWith("qml") || category.startsWith("js") || category.startsWith("qt.qml")
        || QString::fromLatin1(context.file ? context.file : "").endsWith(".qml") || message.contains(".qml")
        || message.contains("QML ");
    if (type >= QtWarningMsg && fromQml)
        g_qmlProblems << message;
    if (g_previous)
        g_previous(type, context, message);
}

// Draws the window once, so every binding of what it shows is evaluated.
void render(Window &window)
{
    QQuickWindow *w = window.quickWindow();
    QVERIFY(w);
    QCoreApplication::processEvents();
    const QImage frame = w->grabWindow();
    QVERIFY(!frame.isNull());
}
}

class TestQmlSmoke : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    std::shared_ptr<QmlAlertPresenter> alerts;
    std::shared_ptr<QmlUi> ui;
    std::unique_ptr<Window> window;

private slots:
    void initTestCase()
    {
        g_previous = qInstallMessageHandler(catchQmlMessages);
        registerAllScreens();
    }
    void cleanupTestCase() { qInstallMessageHandler(g_previous); }

    void init()
    {
        g_qmlProblems.clear();
        env = std::make_unique<TestEnvironment>();
        alerts = std::make_shared<QmlAlertPresenter>();
        Platform::setAlerts(alerts);
        Platform::setScreens(std::make_shared<WindowScreenHost>());
        ui = std::make_shared<QmlUi>(alerts.get());
        ScreenViews::setFactory(ui);
        window = std::make_unique<Window>();
        window->setRootViewController(Storyboard::main().instantiateInitialViewController());
        window->makeKeyAndVisible();
    }
    void cleanup()
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ScreenViews::setFactory(nullptr);
        ui.reset();
        env.reset();
        alerts.reset();
    }

    void everyRegisteredViewCompiles()
    {
        const QMap<QString, QUrl> views = ScreenViews::all();
        QVERIFY(views.contains("LKTabBarController"));
        QVERIFY(views.contains("LKNavigationController"));
        for (auto it = views.cbegin(); it != views.cend(); ++it) {
            QQmlComponent c(ui->engine(), it.value(), QQmlComponent::PreferSynchronous);
            QVERIFY2(c.isReady(), qPrintable(it.key() + ": " + c.errorString()));
        }
        QVERIFY2(g_qmlProblems.isEmpty(), qPrintable(g_qmlProblems.join('\n')));
    }

    void theWindowShowsTheTabsAndTurnsTheCube()
    {
        render(*window);
        auto *tabs = qobject_cast<LKTabBarController *>(window->rootViewController());
        QVERIFY(tabs);
        QCOMPARE(window->quickWindow()->size(), QSize(375, 667));
        for (int i = 0; i < tabs->viewControllers().size(); ++i) {
            tabs->tabBarItemTapped(i);
            render(*window);
        }
        // Half a turn drawn, then the end.
        tabs->SwipeSetSelectedViewController(tabs->viewControllers().at(1));
        render(*window);
        env->clock->advance(LKTabBarController::rotationDuration());
        render(*window);
        QCOMPARE(tabs->selectedIndex(), 1);
        QVERIFY2(g_qmlProblems.isEmpty(), qPrintable(g_qmlProblems.join('\n')));
    }

    // Every screen of the storyboard, pushed onto the shown tab and presented.
    void everyStoryboardScreenLoads_data()
    {
        QTest::addColumn<QString>("identifier");
        for (const QString &id : Storyboard::main().identifiers())
            QTest::newRow(qPrintable(id)) << id;
    }
    void everyStoryboardScreenLoads()
    {
        QFETCH(QString, identifier);
        auto *tabs = qobject_cast<TabBarController *>(window->rootViewController());
        QVERIFY(tabs);
        auto *nav = qobject_cast<NavigationController *>(tabs->selectedViewController());
        QVERIFY(nav);
        ViewController *screen = Storyboard::main().instantiateViewControllerWithIdentifier(identifier);
        QVERIFY(screen);
        if (qobject_cast<TabBarController *>(screen) || qobject_cast<NavigationController *>(screen)) {
            tabs->presentViewController(screen, false);
        } else {
            screen->setHidesBottomBarWhenPushed(true);
            nav->pushViewController(screen, false);
        }
        render(*window);
        QVERIFY2(screen->isViewLoaded() && screen->viewIfLoaded(), qPrintable(identifier + " has no view"));
        QVERIFY2(g_qmlProblems.isEmpty(), qPrintable(g_qmlProblems.join('\n')));
    }

    void alertsOfEveryKindDraw()
    {
        LKUtileClass::defaultAlertViewWithMessage("网络不通，请检查网络", [](AlertView *a) { a->show(); });
        render(*window);
        LKUtileClass::defaultNobuttonAlertWithMessage("已发送好友请求");
        render(*window);
        env->clock->advance(3000);  // half faded
        render(*window);
        LKUtileClass::chooseImageActionSheetWithCallback([](AlertView *a) {
            a->setTitle("选择图片");
            a->show();
        });
        render(*window);
        QCOMPARE(alerts->entries().size(), 3);
        env->clock->advance(1000);  // the fading alert has gone
        QCOMPARE(alerts->entries().size(), 2);
        for (AlertEntry *e : alerts->entries())
            e->tap(0);
        render(*window);
        QVERIFY(alerts->entries().isEmpty());
        // The share sheet of the "分享" button.
        Platform::setShareKit(std::make_shared<LocalShareKit>());
        LKUtileClass::shareApp();
        QCOMPARE(alerts->entries().size(), 1);
        render(*window);
        QVERIFY2(g_qmlProblems.isEmpty(), qPrintable(g_qmlProblems.join('\n')));
    }
};

QTEST_MAIN(TestQmlSmoke)
#include "tst_qmlsmoke.moc"
