// What lies over the screens of the real (offscreen) window takes the input
// inside its area: a presented screen, the photo browser, an open menu's
// dimmed area (a menu over the whole window, and one over a part of it), an
// alert with buttons, an action sheet and the fading alert.
// Taps, drags and the wheel (with the mouse and with a finger) are sent to the
// window itself, so nothing under the cover may see them. And every alert and
// sheet closes without a QML warning, leaving the screens taking input again.
#include "ScreenHarness.h"

#include "AllScreens.h"
#include "LayerTestScreen.h"
#include "LKUtileClass.h"
#include "LocalKits.h"
#include "NavigationController.h"
#include "PhotoBrowser.h"
#include "Platform.h"
#include "QmlAlertPresenter.h"
#include "ScreenViews.h"
#include "Storyboard.h"
#include "ViewController.h"
#include "Window.h"

#include <QPointingDevice>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {
const QString kPostList = QStringLiteral("LKTuShuoTableViewController");

// The production screen host, counting the login screens it was asked for.
class CountingScreenHost : public WindowScreenHost
{
public:
    int logins = 0;
    void showLoginView() override
    {
        ++logins;
        WindowScreenHost::showLoginView();
    }
};

// The topmost visible item under item that matches.
QQuickItem *findItem(QQuickItem *item, const std::function<bool(QQuickItem *)> &matches)
{
    if (!item || !item->isVisible())
        return nullptr;
    const QList<QQuickItem *> children = item->childItems();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (QQuickItem *found = findItem(*it, matches))
            return found;
    return matches(item) ? item : nullptr;
}
QQuickItem *named(QQuickWindow *w, const QString &name)
{
    return findItem(w->contentItem(), [&](QQuickItem *i) { return i->objectName() == name; });
}
QQuickItem *withText(QQuickWindow *w, const QString &text)
{
    return findItem(w->contentItem(), [&](QQuickItem *i) { return i->property("text").toString() == text; });
}
QPoint centre(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

QPointingDevice *finger()
{
    static QPointingDevice *device = QTest::createTouchDevice();
    return device;
}

// One gesture at a point of the window: a tap or drag with the mouse or a
// finger, or a turn of the wheel.
void perform(QQuickWindow *w, const QString &gesture, QPoint at)
{
    const bool touch = gesture.startsWith(QLatin1String("finger"));
    QPoint to = at;
    if (gesture.endsWith(QLatin1String("drag up")))
        to = at - QPoint(0, 200);
    else if (gesture.endsWith(QLatin1String("drag sideways")))
        to = at + QPoint(150, 0);
    if (gesture == QLatin1String("wheel")) {
        QWheelEvent wheel(at, w->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w, &wheel);
        return;
    }
    if (touch)
        QTest::touchEvent(w, finger()).press(0, at);
    else
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, at);
    for (int i = 1; i <= 10 && to != at; ++i) {
        const QPoint p = at + (to - at) * i / 10;
        if (touch)
            QTest::touchEvent(w, finger()).move(0, p);
        else
            QTest::mouseMove(w, p, 10);
    }
    if (touch)
        QTest::touchEvent(w, finger()).release(0, to);
    else
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, to, 10);
}

// Puts one kind of cover over the window.
void cover(ScreenHarness &h, LayerTestScreen *screen, const QString &kind)
{
    if (kind == QLatin1String("presented screen"))
        Platform::screens().showLoginView();
    else if (kind == QLatin1String("photo browser"))
        PhotoBrowser::show({{QUrl(h.server.url().toString() + QStringLiteral("/static/none.jpg")), {}}}, 0);
    else if (kind == QLatin1String("menu"))
        screen->menu()->show();
    else if (kind == QLatin1String("menu over the list"))
        screen->listMenu()->show();
    else if (kind == QLatin1String("alert"))
        LKUtileClass::defaultAlertViewWithMessage(QStringLiteral("网络不通，请检查网络"), [](AlertView *a) { a->show(); });
    else if (kind == QLatin1String("action sheet"))
        LKUtileClass::chooseImageActionSheetWithCallback([](AlertView *s) { s->show(); });
    else if (kind == QLatin1String("fading alert"))
        LKUtileClass::defaultNobuttonAlertWithMessage(QStringLiteral("添加成功"));
    h.render();
}

struct Reached {
    int taps;
    int swipes;
    int wheels;
    double contentY;
    bool operator==(const Reached &) const = default;
};
}

class TestWindowLayers : public QObject
{
    Q_OBJECT

    LayerTestScreen *open(ScreenHarness &h)
    {
        auto *screen = h.push<LayerTestScreen>(QStringLiteral("LayerTestScreen"));
        return screen && h.waitForView(screen) ? screen : nullptr;
    }
    Reached reached(ScreenHarness &h, LayerTestScreen *screen)
    {
        QQuickItem *list = named(h.quickWindow(), QStringLiteral("list"));
        return {screen->taps, screen->swipes, screen->wheels, list ? list->property("contentY").toDouble() : -1};
    }

private slots:
    void initTestCase()
    {
        registerAllScreens();
        ScreenViews::registerView(QStringLiteral("LayerTestScreen"), QStringLiteral("Kwendalor/Tests/Layers"));
        Storyboard::main().registerFactory(QStringLiteral("LayerTestScreen"), [] { return new LayerTestScreen; });
    }

    // The pupil's trap: the post list's compose button, signed out, opens the
    // login screen, whose "注册" lies exactly over that button. A tap there
    // belongs to the login screen (no second login); its back arrow closes it
    // and nothing else: nothing left on top.
    void closingTheLoginOverTheComposeButton_data()
    {
        QTest::addColumn<QString>("tap");
        QTest::newRow("mouse") << "mouse tap";
        QTest::newRow("finger") << "finger tap";
    }
    void closingTheLoginOverTheComposeButton()
    {
        QFETCH(QString, tap);
        ScreenHarness h;
        auto host = std::make_shared<CountingScreenHost>();
        Platform::setScreens(host);
        ViewController *list = h.push(kPostList, {{"parentid", 3u}, {"title", "学习"}});
        QVERIFY(list && h.waitForView(list));
        BarButtonItem *compose = list->navigationItem()->rightBarButtonItems().value(0);
        QVERIFY(compose);
        auto barButton = [&h](BarButtonItem *item) {
            return findItem(h.quickWindow()->contentItem(),
                            [item](QQuickItem *i) { return i->property("item").value<QObject *>() == item; });
        };
        QQuickItem *button = barButton(compose);
        QVERIFY(button);

        perform(h.quickWindow(), tap, centre(button));
        h.render();
        QCOMPARE(host->logins, 1);
        auto *stack = qobject_cast<NavigationController *>(list->presentedViewController());
        QVERIFY(stack);
        ViewController *login = stack->topViewController();
        QVERIFY(login && h.waitForView(login));
        h.render();
        QQuickItem *over = findItem(h.quickWindow()->contentItem(), [&](QQuickItem *i) {
            return i->property("item").value<QObject *>() && i->contains(i->mapFromScene(centre(button)));
        });
        QVERIFY(over);
        QCOMPARE(over->property("item").value<QObject *>(), login->navigationItem()->rightBarButtonItems().value(0));
        QCOMPARE(host->logins, 1);

        QQuickItem *back = barButton(login->navigationItem()->leftBarButtonItems().value(0));
        QVERIFY(back);
        perform(h.quickWindow(), tap, centre(back));
        h.render();
        QVERIFY(!list->presentedViewController());
        QVERIFY(h.window->presentedViewControllers().isEmpty());
        QCOMPARE(host->logins, 1);
        QCOMPARE(h.navigation()->topViewController(), list);
    }

    // Each cover against each gesture inside its area; with nothing over the
    // screen (and beside the fading alert) the same gesture reaches it.
    void coverTakesTheInputInItsArea_data()
    {
        QTest::addColumn<QString>("cover");
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QString>("at");  // the object the gesture starts on
        QTest::addColumn<bool>("reachesTheScreen");
        // (A finger's drag on a list moves it by an amount that depends on the
        // time between the events, sometimes by nothing: no such gesture here.)
        const QList<std::pair<QString, QString>> gestures{
            {"mouse tap", "button"}, {"finger tap", "button"}, {"mouse drag up", "list"},
            {"mouse drag sideways", "button"}, {"finger drag sideways", "button"}, {"wheel", "list"}};
        for (const QString cover : {"nothing", "presented screen", "photo browser", "menu", "alert", "action sheet"})
            for (const auto &[gesture, at] : gestures)
                QTest::addRow("%s, %s", qPrintable(cover), qPrintable(gesture))
                    << cover << gesture << at << (cover == QLatin1String("nothing"));
        // Covers of a part of the window: on them, and beside them.
        for (const auto &[gesture, at] : gestures) {
            QTest::addRow("fading alert, %s on it", qPrintable(gesture)) << "fading alert" << gesture << "fadingAlert" << false;
            QTest::addRow("fading alert, %s beside it", qPrintable(gesture)) << "fading alert" << gesture << at << true;
            QTest::addRow("menu over the list, %s on it", qPrintable(gesture)) << "menu over the list" << gesture
                                                                               << "dimmedAreaTaps" << false;
        }
        QTest::addRow("menu over the list, mouse tap beside it") << "menu over the list" << "mouse tap" << "button" << true;
    }
    void coverTakesTheInputInItsArea()
    {
        QFETCH(QString, cover);
        QFETCH(QString, gesture);
        QFETCH(QString, at);
        QFETCH(bool, reachesTheScreen);
        ScreenHarness h;
        LayerTestScreen *screen = open(h);
        QVERIFY(screen);
        ::cover(h, screen, cover);
        QQuickItem *target = named(h.quickWindow(), at);
        QVERIFY(target);
        const Reached before = reached(h, screen);

        perform(h.quickWindow(), gesture, centre(target));
        h.render();
        QCOMPARE(!(reached(h, screen) == before), reachesTheScreen);
    }

    // Closing each alert and sheet: no QML warning (the harness fails the test
    // on one), nothing left on screen, and the screen takes taps again.
    void closingAlertsAndSheets_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("closedBy");  // a button's title; empty: by itself on the clock
        QTest::newRow("shared alert") << "alert" << "确定";
        QTest::newRow("fading alert") << "fading alert" << "";
        QTest::newRow("picture-source sheet, cancel") << "picture-source sheet" << "取消";
        QTest::newRow("picture-source sheet, destructive") << "picture-source sheet" << "打开照相机";
        QTest::newRow("share sheet, cancel") << "share sheet" << "取消";
        QTest::newRow("share sheet, a target") << "share sheet" << "QQ";
        QTest::newRow("action sheet, an entry") << "action sheet" << "举报";
        QTest::newRow("action sheet, cancel") << "action sheet" << "取消";
        QTest::newRow("action sheet deleted while shown") << "action sheet" << "";
    }
    void closingAlertsAndSheets()
    {
        QFETCH(QString, kind);
        QFETCH(QString, closedBy);
        ScreenHarness h;
        LayerTestScreen *screen = open(h);
        QVERIFY(screen);
        QQuickItem *button = named(h.quickWindow(), QStringLiteral("button"));
        QVERIFY(button);
        const QPoint buttonAt = centre(button);
        auto share = std::make_shared<LocalShareKit>();
        Platform::setShareKit(share);
        auto sheet = std::make_unique<AlertView>(AlertView::ActionSheet);
        sheet->setDestructiveButtonTitle(QStringLiteral("删除"));
        sheet->setButtonTitles({QStringLiteral("举报")});
        sheet->setCancelButtonTitle(QStringLiteral("取消"));

        if (kind == QLatin1String("share sheet"))
            LKUtileClass::shareApp();
        else if (kind == QLatin1String("action sheet"))
            sheet->show();
        else if (kind == QLatin1String("picture-source sheet"))
            ::cover(h, screen, QStringLiteral("action sheet"));
        else
            ::cover(h, screen, kind);
        h.render();
        QCOMPARE(h.alerts->entries().size(), 1);

        if (!closedBy.isEmpty()) {
            QQuickItem *title = withText(h.quickWindow(), closedBy);
            QVERIFY(title);
            perform(h.quickWindow(), QStringLiteral("mouse tap"), centre(title));
        } else if (kind == QLatin1String("fading alert")) {
            h.env->clock->advance(4000);
        } else {
            sheet.reset();
        }
        h.render();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        h.render();
        QVERIFY(h.alerts->entries().isEmpty());
        QVERIFY(!h.alerts->takesInput());
        QCOMPARE(screen->taps, 0);

        perform(h.quickWindow(), QStringLiteral("mouse tap"), buttonAt);
        h.render();
        QCOMPARE(screen->taps, 1);
    }
};

QTEST_MAIN(TestWindowLayers)
#include "tst_windowlayers.moc"
