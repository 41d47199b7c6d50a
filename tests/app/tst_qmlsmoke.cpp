/*
 * Loads the QML interface in a test window and checks that views, modules, the banner, alerts, the
 * tab rotation and the storyboard screens compile and draw without any QML warning.
 * catchQmlMessages is installed for the whole run and collects QML messages at or above warning
 * level into g_qmlProblems; init clears that list, and each test checks it at its end. init builds
 * a fresh TestEnvironment and then opens the TestWindow, and cleanup closes the window before it
 * resets the environment. Animations and fades are moved on with env->clock, and render draws a
 * frame so that bindings are evaluated before items are inspected.
 */
#include "TestEnvironment.h"
#include "TestWindow.h"

#include "AllScreens.h"
#include "LKTabBarController.h"
#include "LKTopNotiView.h"
#include "LKUtileClass.h"
#include "LKWebView.h"
#include "LocalKits.h"
#include "NavigationController.h"
#include "Platform.h"
#include "QmlAlertPresenter.h"
#include "QmlUi.h"
#include "Storyboard.h"
#include "Window.h"

#include <QDirIterator>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtTest>

namespace {
// Every QML warning or error while the test runs.
QStringList g_qmlProblems;
// The handler installed before this one; every message is passed on to it, so normal output still
// appears.
QtMessageHandler g_previous = nullptr;

// A message counts as coming from QML when its category starts with qml, js or qt.qml, its source
// file ends in .qml, or its text mentions ".qml" or "QML ".
void catchQmlMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QString category = QString::fromLatin1(context.category ? context.category : "");
    const bool fromQml = category.startsWith("qml") || category.startsWith("js") || category.startsWith("qt.qml")
        || QString::fromLatin1(context.file ? context.file : "").endsWith(".qml") || message.contains(".qml")
        || message.contains("QML ");
    // Messages whose type compares at or above QtWarningMsg are kept, except the notice that
    // LKWebView recognises.
    if (type >= QtWarningMsg && fromQml && !LKWebView::isWebEngineRegistrationNotice(message))
        g_qmlProblems << message;
    if (g_previous)
        g_previous(type, context, message);
}
}

class TestQmlSmoke : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    // The window: alerts, ui, window. With KW_SMOKE_GRAB_DIR set, named frames are saved there to be looked at.
    TestWindow shown{"KW_SMOKE_GRAB_DIR"};
    // References into shown, so the tests reach the window's alerts, ui and window directly; they
    // follow whatever shown holds at the time.
    std::shared_ptr<QmlAlertPresenter> &alerts = shown.alerts;
    std::shared_ptr<QmlUi> &ui = shown.ui;
    std::unique_ptr<Window> &window = shown.window;

    // Draws the window once, so every binding of what it shows is evaluated.
    void render(const QString &name = {}) { QVERIFY(shown.render(name)); }

public:
    // Before the application object, as the application does (web views).
    static void initMain() { LKWebView::initializeBeforeApplication(); }

private slots:
    void initTestCase()
    {
        // Installed once for the whole run, and the screens are registered once, before any test
        // looks them up.
        g_previous = qInstallMessageHandler(catchQmlMessages);
        registerAllScreens();
    }
    void cleanupTestCase() { qInstallMessageHandler(g_previous); }

    void init()
    {
        g_qmlProblems.clear();
        env = std::make_unique<TestEnvironment>();
        // Opened after the environment exists, and closed before the environment is reset in
        // cleanup.
        shown.open();
    }
    void cleanup()
    {
        shown.close();
        env.reset();
    }

    // Each registered view is compiled synchronously, and a failure names the view's key.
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

    // Shared components too: every QML file of every library's module.
    void everyQmlFileOfTheModulesCompiles()
    {
        int files = 0;
        // Walks :/Kwendalor recursively; each path gets a "qrc" prefix, so ":/Kwendalor/A.qml"
        // becomes "qrc:/Kwendalor/A.qml".
        QDirIterator it(":/Kwendalor", {"*.qml"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QUrl url("qrc" + it.next());
            QQmlComponent c(ui->engine(), url, QQmlComponent::PreferSynchronous);
            QVERIFY2(c.isReady(), qPrintable(c.errorString()));
            ++files;
        }
        // At least ten files, so an empty or misplaced resource tree fails instead of passing with
        // nothing checked.
        QVERIFY(files >= 10);
        QVERIFY2(g_qmlProblems.isEmpty(), qPrintable(g_qmlProblems.join('\n')));
    }

    void sharedPiecesDraw()
    {
        QQmlComponent c(ui->engine());
        // Inline QML that uses the shared pieces; the image address is on the loopback interface,
        // and whatever its load does, no QML warning may appear.
        c.setData("import QtQuick\n"
                  "import Kwendalor.Ui\n"
                  "import Kwendalor.App\n"
                  "Item {\n"
                  "    width: 200; height: 100\n"
                  "    RemoteImage { width: 120; height: 90; source: 'http://127.0.0.1:9/none.png' }\n"
                  "    LKSanjiaoxingView { x: 150; width: 10; height: 6 }\n"
                  "    Rectangle { width: 10; height: 10; color: LKColor.colorWithHexString('#FF1CAE49') }\n"
                  "}\n",
                  QUrl("qrc:/smoke/Shared.qml"));
        std::unique_ptr<QObject> object(c.create());
        QVERIFY2(object, qPrintable(c.errorString()));
        // Parented to the window's content item so that render draws it.
        qobject_cast<QQuickItem *>(object.get())->setParentItem(window->quickWindow()->contentItem());
        render("shared");
        // Destroyed before the messages are checked, so warnings raised during teardown are
        // counted too.
        object.reset();
        QVERIFY2(g_qmlProblems.isEmpty(), qPrintable(g_qmlProblems.join('\n')));
    }

    // The push banner is a view of the key window, over the screens; it draws its event.
    void theBannerDrawsOverTheScreens()
    {
        LKTopNotiView *banner = LKTopNotiView::shareTopNoti();
        // The shared banner must already be a subview of the key window.
        QVERIFY(window->subviews().contains(banner));
        banner->setMessage({{"id", "1"}, {"action", 5}, {"author", QJsonObject{{"name", "雨后彩虹"}}},
                            {"item", QJsonObject{{"text", "明天一起去图书馆吗？"}}}});
        banner->show();
        // Advancing by kShowDelayMs must bring the banner's frame to y 0.
        env->clock->advance(LKTopNotiView::kShowDelayMs);
        QCOMPARE(banner->frameY(), 0.0);
        QVERIFY(banner->viewIfLoaded());
        auto *strip = banner->viewIfLoaded()->findChild<QQuickItem *>("topNoti");
        QVERIFY(strip);
        QTRY_COMPARE(strip->y(), 0.0);  // the slide drawn
        render("banner");
        // The strip spans the full 375-pixel width of the window.
        QCOMPARE(strip->width(), 375.0);
        QVERIFY2(g_qmlProblems.isEmpty(), qPrintable(g_qmlProblems.join('\n')));
    }

    // Texts from the server (a pushed event's name and text, a refusal's
    // "result" in an alert or a fading alert) are shown as they came, as plain
    // text: markup in them is never read, and no address in them is fetched.
    void serverTextsInTheBannerAndAlertsArePlainText()
    {
        // Name and text carry markup and an image address, and they must come out unchanged in
        // plain-text items.
        const QString name = QStringLiteral("<b>雨后</b>彩虹");
        const QString text = QStringLiteral("1 < 2 & <img src='http://127.0.0.1:9/x.png'>");
        LKTopNotiView *banner = LKTopNotiView::shareTopNoti();
        banner->setMessage({{"id", "1"}, {"action", 1}, {"author", QJsonObject{{"name", name}}},
                            {"item", QJsonObject{{"text", text}}}});
        banner->show();
        env->clock->advance(LKTopNotiView::kShowDelayMs);
        auto *strip = banner->viewIfLoaded() ? banner->viewIfLoaded()->findChild<QQuickItem *>("topNoti") : nullptr;
        QVERIFY(strip);
        QTRY_COMPARE(strip->y(), 0.0);
        // An alert and a fading alert whose messages contain markup.
        LKUtileClass::defaultAlertViewWithMessage(QStringLiteral("<i>发帖失败</i> &amp; 再试"), [](AlertView *a) { a->show(); });
        LKUtileClass::defaultNobuttonAlertWithMessage(QStringLiteral("<font color='red'>已发送</font>"));
        render("server-texts");
        // Every text item showing one of them.
        QMap<QString, int> formats;  // shown text -> textFormat
        // Walks every visible text item and records the textFormat of each shown text that
        // contains '<'; only those texts are compared, so ordinary labels do not matter.
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (item->isVisible() && item->inherits("QQuickText")) {
                const QString shown = item->property("text").toString();
                if (shown.contains('<'))
                    formats.insert(shown, item->property("textFormat").toInt());
            }
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(window->quickWindow()->contentItem());
        // The banner shows the name followed by a fixed phrase; the walk must find exactly these
        // four texts, each with format 0.
        const QMap<QString, int> plain{{name + QStringLiteral("回复了你的帖子："), 0},
                                       {text, 0},
                                       {QStringLiteral("<i>发帖失败</i> &amp; 再试"), 0},
                                       {QStringLiteral("<font color='red'>已发送</font>"), 0}};
        QCOMPARE(formats, plain);  // 0: Text.PlainText
        QVERIFY2(g_qmlProblems.isEmpty(), qPrintable(g_qmlProblems.join('\n')));
    }

    void theWindowShowsTheTabsAndTurnsTheCube()
    {
        render();
        auto *tabs = qobject_cast<LKTabBarController *>(window->rootViewController());
        QVERIFY(tabs);
        QCOMPARE(window->quickWindow()->size(), QSize(375, 667));
        // Each tab is tapped and drawn in turn.
        for (int i = 0; i < tabs->viewControllers().size(); ++i) {
            tabs->tabBarItemTapped(i);
            render();
        }
        // Half a turn drawn, then the end.
        tabs->SwipeSetSelectedViewController(tabs->viewControllers().at(1));
        render();
        // Advancing by rotationDuration brings the turn to its end.
        env->clock->advance(LKTabBarController::rotationDuration());
        render();
        QCOMPARE(tabs->selectedIndex(), 1);
        QVERIFY2(g_qmlProblems.isEmpty(), qPrintable(g_qmlProblems.join('\n')));
    }

    // Ten moves of 20 pixels to the left drag from x 300 to x 100; on release, a rotation towards
    // the next tab must be running.
    void aDragAcrossATabRootTurnsToTheNextTab()
    {
        render();
        auto *tabs = qobject_cast<LKTabBarController *>(window->rootViewController());
        const int from = tabs->selectedIndex();
        QQuickWindow *w = window->quickWindow();
        QPoint p(300, 300);
        QTest::mousePress(w, Qt::LeftButton, {}, p);
        for (int i = 0; i < 10; ++i) {
            p.rx() -= 20;
            QTest::mouseMove(w, p);
        }
        QTest::mouseRelease(w, Qt::LeftButton, {}, p);
        QVERIFY(tabs->isRotating());
        // The target is the tab just after the one selected before the drag.
        QCOMPARE(tabs->rotationTarget(), tabs->viewControllers().at(from + 1));
        render("cube");
        env->clock->advance(LKTabBarController::rotationDuration());
        QCOMPARE(tabs->selectedIndex(), from + 1);
        render();
        QVERIFY2(g_qmlProblems.isEmpty(), qPrintable(g_qmlProblems.join('\n')));
    }

    // Every screen of the storyboard, pushed onto the shown tab and presented.
    void everyStoryboardScreenLoads_data()
    {
        // One row for each identifier in the main storyboard.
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
        // Tab and navigation controllers are presented from the tabs; other screens are pushed
        // onto the shown tab with the bottom bar hidden.
        if (qobject_cast<TabBarController *>(screen) || qobject_cast<NavigationController *>(screen)) {
            tabs->presentViewController(screen, false);
        } else {
            screen->setHidesBottomBarWhenPushed(true);
            nav->pushViewController(screen, false);
        }
        render(identifier);
        // The screen must have loaded a view once it has been drawn.
        QVERIFY2(screen->isViewLoaded() && screen->viewIfLoaded(), qPrintable(identifier + " has no view"));
        QVERIFY2(g_qmlProblems.isEmpty(), qPrintable(g_qmlProblems.join('\n')));
    }

    void alertsOfEveryKindDraw()
    {
        LKUtileClass::defaultAlertViewWithMessage("网络不通，请检查网络", [](AlertView *a) { a->show(); });
        render("alert");
        LKUtileClass::defaultNobuttonAlertWithMessage("已发送好友请求");
        render();
        env->clock->advance(3000);  // half faded
        render();
        LKUtileClass::chooseImageActionSheetWithCallback([](AlertView *a) {
            a->setTitle("选择图片");
            a->show();
        });
        render("sheet");
        // Three entries: the alert, the fading alert and the sheet.
        QCOMPARE(alerts->entries().size(), 3);
        // Each kind is drawn inside the window: the alert in the middle, the sheet at the bottom.
        const QRectF screen(0, 0, 375, 667);
        // Returns the scene rectangle of the last visible item in tree order with the given object
        // name; an empty rectangle means none was found.
        auto placeOf = [&](const QString &name) {
            QRectF shown;
            std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
                if (item->objectName() == name && item->isVisible())
                    shown = item->mapRectToScene(item->boundingRect());
                for (QQuickItem *child : item->childItems())
                    walk(child);
            };
            walk(window->quickWindow()->contentItem());
            return shown;
        };
        const QRectF box = placeOf("alertBox"), fading = placeOf("fadingAlert"), sheet = placeOf("actionSheet");
        // The alert must be vertically centred within 1 pixel, and the sheet must sit flush with
        // the bottom within 1 pixel.
        QVERIFY(!box.isEmpty() && screen.contains(box) && qAbs(box.center().y() - screen.center().y()) < 1);
        QVERIFY(!fading.isEmpty() && screen.contains(fading));
        QVERIFY(!sheet.isEmpty() && screen.contains(sheet) && qAbs(sheet.bottom() - screen.bottom()) < 1);
        env->clock->advance(1000);  // the fading alert has gone
        // Only the fading alert leaves by itself; the other two stay until they are tapped.
        QCOMPARE(alerts->entries().size(), 2);
        // Tapping button 0 of each entry must dismiss it.
        for (AlertEntry *e : alerts->entries())
            e->tap(0);
        render();
        QVERIFY(alerts->entries().isEmpty());
        // The share sheet of the "分享" button.
        Platform::setShareKit(std::make_shared<LocalShareKit>());
        LKUtileClass::shareApp();
        render("share");
        QCOMPARE(alerts->entries().size(), 1);
        render();
        QVERIFY2(g_qmlProblems.isEmpty(), qPrintable(g_qmlProblems.join('\n')));
    }
};

QTEST_MAIN(TestQmlSmoke)
#include "tst_qmlsmoke.moc"
