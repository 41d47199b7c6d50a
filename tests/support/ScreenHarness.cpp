/*
 * Builds and drives the screen-test fixture. The constructor starts the fixture server with the
 * sample-answer fallback, makes the test environment point at the server's live address, registers
 * the screens, then opens and draws the window. It then waits out the Courses tab's start-up
 * requests and clears the request log. The other methods walk from the window's root to the tab
 * bar and the selected navigation controller, push and pop screens, and send mouse input to the
 * quick window. Waits use QTest::qWaitFor bounded by kWaitMs. Holding on the server combines with
 * the transport's sent and handled counts, so a test can pause an action's answers and then wait
 * until the client has processed every one.
 */
#include "ScreenHarness.h"

#include "AllScreens.h"
#include "CountingHttpTransport.h"
#include "LKListModel.h"
#include "LKPagedList.h"
#include "LKUtileClass.h"
#include "LKWebView.h"
#include "NavigationController.h"
#include "PictureLoader.h"
#include "Platform.h"
#include "QmlAlertPresenter.h"
#include "QmlUi.h"
#include "StandInScreen.h"
#include "Storyboard.h"
#include "TabBarController.h"
#include "UserDefaults.h"
#include "ViewController.h"
#include "Window.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QtTest>

namespace {
// A screen test makes its application object (QTEST_MAIN) as the application
// does: after what web views need. This runs before main().
void initializeBeforeTheApplication()
{
    LKWebView::initializeBeforeApplication();
}
Q_CONSTRUCTOR_FUNCTION(initializeBeforeTheApplication)
}

ScreenHarness::ScreenHarness(const QJsonObject &settings)
{
    // Set before the window opens, so QML warnings raised while this constructor builds the
    // screens already fail the running test function.
    failOnQmlWarnings();
    if (!server.start())
        qWarning("the fixture server did not start");
    // The fallback answers any request that no scripted route takes; it captures this so
    // defaultReply can read the server's port.
    server.setFallback([this](const FixtureServer::Request &r) { return defaultReply(r); });
    QJsonObject values = settings;
    // insert replaces any serverUrl the caller passed, so the environment always talks to this
    // server on whatever port it got.
    values.insert(QStringLiteral("serverUrl"), server.url().toString());
    env = std::make_unique<TestEnvironment>(values);
    registerAllScreens();
    // awaitStartUpRequests below needs the window open and drawn, because the Courses tab asks for
    // its lists as it loads.
    open();
    render();
    awaitStartUpRequests();
}

void ScreenHarness::awaitStartUpRequests()
{
    // The Courses tab, shown first, asks for the start-up lists as it loads.
    // They are answered from the samples and taken in (the lookup lists and
    // the push-link settings stored) before the test goes on, and a test's
    // request log starts after them, so a screen's own requests and the
    // fakes a test installs are not mixed up with them.
    NavigationController *nav = navigation();
    if (!nav || nav->viewControllers().isEmpty()
        || nav->viewControllers().first()->className() != QLatin1String("LKSecondViewController"))
        return;
    // All three actions must have reached the server and their results must be stored (the picture
    // dictionary set, article_topics in the user defaults) before the lists count as taken in.
    const bool takenIn = QTest::qWaitFor([this] {
        return !server.requestsFor(QStringLiteral("app_init_learn")).isEmpty()
            && !server.requestsFor(QStringLiteral("app_init")).isEmpty()
            && !server.requestsFor(QStringLiteral("article_search_init")).isEmpty()
            && LKUtileClass::picDic().has_value()
            && Platform::userDefaults().contains(QStringLiteral("article_topics"));
    }, kWaitMs);
    // Then its pictures (classes, albums, banners) drawn and fetched.
    const bool drawn = takenIn && QTest::qWaitFor([this] {
        // Drawing inside the wait lets newly laid out picture items begin their loads, so
        // isLoading can only settle once frames have been drawn.
        render();
        return !PictureLoader::shared()->isLoading();
    }, kWaitMs);
    // Only a warning: the test goes on. drawn is also false when takenIn was, because of the &&.
    if (!drawn)
        qWarning("the Courses tab's start-up answers were not taken in");
    render();
    QCoreApplication::processEvents();
    // Cleared last, so a test's requestsFor sees only the requests its own steps cause.
    server.clearRequests();
}

ScreenHarness::~ScreenHarness()
{
    // The window is closed while env still exists; env is reset next, and the server, a member, is
    // destroyed after this body.
    close();
    env.reset();
}

void ScreenHarness::failOnQmlWarnings()
{
    QTest::failOnWarning(QRegularExpression(LKWebView::exceptWebEngineRegistrationNotices(QStringLiteral("\\.qml|QML")),
                                            QRegularExpression::CaseInsensitiveOption));
}

const SampleAnswers &ScreenHarness::samples()
{
    // A function-local static: the index is read once per program and shared by every harness.
    // KW_SAMPLE_DIR comes from the build.
    static const SampleAnswers answers{QStringLiteral(KW_SAMPLE_DIR)};
    return answers;
}

FixtureServer::Reply ScreenHarness::sampleReply(const FixtureServer::Request &request)
{
    FixtureServer::Reply reply;
    reply.body = samples().bytesFor(request.json);
    return reply;
}

FixtureServer::Reply ScreenHarness::defaultReply(const FixtureServer::Request &request) const
{
    static const QByteArray staticPrefix = "/static/";
    if (request.method == "GET" && request.path.startsWith(staticPrefix)) {
        const QString name = QString::fromUtf8(request.path.mid(staticPrefix.size()));
        QFile file(QStringLiteral(KW_SAMPLE_DIR "/static/") + name);
        // A GET of /static/a/b.png reads KW_SAMPLE_DIR/static/a/b.png; a name holding ".." or a
        // file that cannot be opened gets a 404.
        if (name.contains(QStringLiteral("..")) || !file.open(QIODevice::ReadOnly))
            return FixtureServer::text("not found", "text/plain", 404);
        // Chosen by extension alone: .png is image/png, every other name is labelled image/jpeg.
        const QByteArray type = name.endsWith(QStringLiteral(".png")) ? "image/png" : "image/jpeg";
        return FixtureServer::file(request, file.readAll(), true, type);
    }
    FixtureServer::Reply reply = sampleReply(request);
    reply.body.replace("//127.0.0.1:8321/", "//127.0.0.1:" + QByteArray::number(server.port()) + "/");
    return reply;
}

TabBarController *ScreenHarness::tabs() const
{
    return qobject_cast<TabBarController *>(window->rootViewController());
}

NavigationController *ScreenHarness::navigation() const
{
    TabBarController *t = tabs();
    // Without a tab bar, the window's root itself is tried as the navigation controller; nullptr
    // when it is neither.
    return qobject_cast<NavigationController *>(t ? t->selectedViewController() : window->rootViewController());
}

ViewController *ScreenHarness::push(const QString &identifier, const QVariantMap &properties, bool hidesBottomBar)
{
    NavigationController *nav = navigation();
    ViewController *screen = Storyboard::main().instantiate(identifier, properties);
    // The made screen is deleted when there is no navigation controller to own it; deleting
    // nullptr does nothing.
    if (!nav || !screen) {
        delete screen;
        return nullptr;
    }
    screen->setHidesBottomBarWhenPushed(hidesBottomBar);
    nav->pushViewController(screen, false);
    return screen;
}

void ScreenHarness::holdAnswers(const QString &action)
{
    server.holdAction(action);
}

bool ScreenHarness::releaseAndWait(const QString &action, int timeoutMs)
{
    // Holding stops first and the queued requests are released after, so a request arriving in
    // between is not held with nothing left to release it.
    server.holdAction(action, false);
    server.release([action](const FixtureServer::Request &request) { return request.action() == action; });
    return waitHandled(action, timeoutMs);
}

bool ScreenHarness::waitHandled(const QString &action, int timeoutMs)
{
    CountingHttpTransport *http = env->http.get();
    // Example: with 2 sent and 1 handled it keeps waiting. With nothing sent the condition holds
    // at once.
    return QTest::qWaitFor([http, action] { return http->handled(action) >= http->sent(action); }, timeoutMs);
}

int ScreenHarness::sent(const QString &action) const
{
    return env->http->sent(action);
}

ViewController *ScreenHarness::selectTab(int index)
{
    TabBarController *bar = tabs();
    if (!bar)
        return nullptr;
    // Goes through the tab bar's own tap handler, the path a user's tap takes.
    bar->tabBarItemTapped(index);
    NavigationController *nav = navigation();
    // value(0) gives nullptr when the stack is empty.
    return nav ? nav->viewControllers().value(0) : nullptr;
}

void ScreenHarness::pop()
{
    if (NavigationController *nav = navigation())
        nav->popViewControllerAnimated(false);
    // Runs pending deleteLater calls now, so a screen deleted by the pop is gone on return rather
    // than at some later pass of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool ScreenHarness::waitForView(ViewController *screen, int timeoutMs)
{
    // The screen may be deleted during the wait; the guard then reads null and the condition stays
    // false instead of touching freed memory.
    QPointer<ViewController> guard(screen);
    auto shown = [&] {
        QQuickItem *view = guard ? guard->viewIfLoaded() : nullptr;
        return view && view->window() == quickWindow() && view->isVisible();
    };
    if (!QTest::qWaitFor(shown, timeoutMs))
        return false;
    render();
    return true;
}

void ScreenHarness::drag(QPoint from, QPoint to, int steps, const std::function<void()> &beforeRelease)
{
    QQuickWindow *w = quickWindow();
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(w, from + (to - from) * i / steps, 10);
    if (beforeRelease)
        beforeRelease();
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, to, 10);
}

void ScreenHarness::setReachable(bool reachable)
{
    env->reachability->reachable = reachable;
}

QStringList ScreenHarness::alertMessages() const
{
    QStringList messages;
    for (AlertEntry *e : alerts->entries())
        if (e->alert())
            messages << e->alert()->message();
    return messages;
}

QStringList ScreenHarness::alertTitles() const
{
    QStringList titles;
    for (AlertEntry *e : alerts->entries())
        if (e->alert())
            titles << e->alert()->title();
    return titles;
}

AlertView *ScreenHarness::shownSheet() const
{
    for (AlertEntry *e : alerts->entries())
        if (e->alert() && e->alert()->isActionSheet() && e->alert()->isVisible())
            return e->alert();
    return nullptr;
}

QVariant ScreenHarness::role(const QAbstractItemModel *model, int row, const QByteArray &name)
{
    return LKListModel::roleValue(model, row, name);
}

QStringList ScreenHarness::rowsOf(const QAbstractItemModel *model, const QByteArray &name)
{
    QStringList out;
    // A null model gives an empty list.
    for (int row = 0; model && row < model->rowCount(); ++row)
        out << role(model, row, name).toString();
    return out;
}

bool ScreenHarness::settled(LKPagedList *list, int timeoutMs)
{
    QPointer<LKPagedList> guard(list);
    // The guard turns a list deleted during the wait into a false condition, so the wait runs to
    // its time-out.
    return QTest::qWaitFor(
        [guard] { return guard && !guard->isHeaderRefreshing() && !guard->isFooterRefreshing(); }, timeoutMs);
}

namespace {
// Not checked by the sanitizer's vptr check: a web view's items come from
// Chromium, built without RTTI, so their vtables name no type to check against.
__attribute__((no_sanitize("vptr"))) QQuickItem *findVisible(QQuickItem *item, const QString &name)
{
    // A hidden item prunes its whole subtree: a visible child of a hidden parent is never found.
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    // Depth first, a parent before its children, children in childItems order.
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findVisible(child, name))
            return found;
    return nullptr;
}
}

QQuickItem *ScreenHarness::findItem(const QString &name, QQuickItem *root) const
{
    // No window gives a null root and so no item.
    return findVisible(root ? root : (quickWindow() ? quickWindow()->contentItem() : nullptr), name);
}

bool ScreenHarness::click(const QString &name, QQuickItem *root)
{
    render();
    QQuickItem *item = findItem(name, root);
    if (!item) {
        qWarning("no visible item named %s", qPrintable(name));
        return false;
    }
    // The centre is mapped to scene coordinates; the click goes to whichever item is on top at
    // that point.
    QTest::mouseClick(quickWindow(), Qt::LeftButton, {},
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    return true;
}

void ScreenHarness::standIn(const QString &identifier, const QString &tabTitle)
{
    // The view is registered only once, so standIn may be called any number of times.
    StandInScreen::registerView();
    // The factory captures copies of identifier and tabTitle; each instantiation makes a fresh
    // StandInScreen.
    Storyboard::main().registerFactory(identifier,
                                       [identifier, tabTitle] { return new StandInScreen(identifier, tabTitle); });
}

void ScreenHarness::forgetLookupLists()
{
    // Only the lookup-list keys are removed from the user defaults; picDic is not touched here.
    for (const QString &key : LKUtileClass::lookupListKeys())
        Platform::userDefaults().remove(key);
}

StandInScreen *ScreenHarness::topStandIn() const
{
    NavigationController *nav = navigation();
    return nav ? qobject_cast<StandInScreen *>(nav->topViewController()) : nullptr;
}
