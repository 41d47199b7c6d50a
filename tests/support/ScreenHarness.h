#pragma once
#include "FixtureServer.h"
#include "SampleAnswers.h"
#include "TestEnvironment.h"
#include "TestWindow.h"

#include <QByteArray>
#include <QJsonObject>
#include <QPoint>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>

class AlertView;
class LKPagedList;
class NavigationController;
class QAbstractItemModel;
class QmlAlertPresenter;
class QmlUi;
class QQuickItem;
class QQuickWindow;
class StandInScreen;
class TabBarController;
class ViewController;
class Window;

// Everything a screen test needs: the fixture server answering every action
// from sample/answers (as the sample server does; script an action with
// server.onAction to answer otherwise), a test environment pointed at it
// (virtual clock, fake network, recording kits), and the real window with
// every library's screens (the storyboard's initial screen: the tab bar),
// offscreen, with the QML alert layer.
//
//   ScreenHarness h;
//   auto *news = h.openScreen<LKNewsDetailTableViewController>("LKNewsDetailTableViewController", {{"newsid", "301"}});
//   QVERIFY(news);                            // shown, its first page in
//   QCOMPARE(ScreenHarness::role(news->list()->model(), 0, "text"), QVariant("写得真好！"));
//   h.setReachable(false);
//   h.drag({187, 150}, {187, 450});          // pull down in the window
//   h.env->clock->advance(1000);              // the 1-second end
//
// Screens a test registers itself (Storyboard::main().registerScreen) before
// making the harness replace those of the libraries, tab roots included; a
// screen the one under test opens is a stand-in, one line in initTestCase:
//
//   ScreenHarness::standIn("LKWendaDetailTableViewController");
//   ...
//   QVERIFY(h.click("messageLabel"));                         // an item of the window by objectName
//   QCOMPARE(h.topStandIn()->given().value("askid"), "301");  // what the screen opened, with what
//
// A screen's paged list is checked against the paged-list convention by
// PagedListCheck (one declaration of its action and members); its test
// then tests only what is its own. Pickers get their fakes here when screens need them.
class ScreenHarness : public TestWindow
{
public:
    // The longest the harness waits for what a test expects to happen (a view
    // shown, a list settled, an answer handled): only a bound for a machine
    // under load, a sanitizer build and a web view's first start. A wait ends
    // as soon as its condition holds; none of them proves that something did
    // not happen.
    static constexpr int kWaitMs = FixtureServer::kWaitMs;

    explicit ScreenHarness(const QJsonObject &settings = {});
    ~ScreenHarness();
    ScreenHarness(const ScreenHarness &) = delete;
    ScreenHarness &operator=(const ScreenHarness &) = delete;

    // Fails the running test function on any QML warning. QtTest forgets the
    // rule at the end of each test function, so every harness sets it for the
    // function it is made in; a test without a harness calls this in init().
    static void failOnQmlWarnings();
    // The sample answers and the reply the server gives a request by default.
    static const SampleAnswers &samples();
    static FixtureServer::Reply sampleReply(const FixtureServer::Request &request);
    // What the server answers by default: the sample answers, with the sample
    // server's address (127.0.0.1:8321) in them moved to this server, and the
    // pictures of sample/static under /static/.
    FixtureServer::Reply defaultReply(const FixtureServer::Request &request) const;

    FixtureServer server;
    std::unique_ptr<TestEnvironment> env;
    // alerts, ui, window, quickWindow() and render(): the window (TestWindow).

    TabBarController *tabs() const;
    // The selected tab's navigation controller.
    NavigationController *navigation() const;

    // A screen from the storyboard with its key properties, pushed onto the
    // selected tab (hiding the tab bar unless told otherwise); nullptr when the
    // storyboard cannot make it.
    ViewController *push(const QString &identifier, const QVariantMap &properties = {}, bool hidesBottomBar = true);
    template <class T>
    T *push(const QString &identifier, const QVariantMap &properties = {}, bool hidesBottomBar = true)
    {
        return qobject_cast<T *>(push(identifier, properties, hidesBottomBar));
    }
    void pop();
    // Until the screen's view is loaded and in the window, drawn once.
    bool waitForView(ViewController *screen, int timeoutMs = kWaitMs);
    // A screen with a paged list (T::list()) pushed as push() pushes it, until
    // its view is shown and its list has settled (the first page in); nullptr
    // when the storyboard cannot make it or either wait runs out.
    template <class T>
    T *openScreen(const QString &identifier, const QVariantMap &properties = {}, bool hidesBottomBar = true)
    {
        return shown(push<T>(identifier, properties, hidesBottomBar));
    }
    // The tab at index selected as a tap on the tab bar selects it, its root
    // screen waited for as openScreen() waits.
    template <class T>
    T *openTab(int index)
    {
        return shown(qobject_cast<T *>(selectTab(index)));
    }
    // screen (nullptr passes through) once its view is shown and its list settled.
    template <class T>
    T *shown(T *screen)
    {
        return screen && waitForView(screen) && settled(screen->list()) ? screen : nullptr;
    }
    // Taps the tab bar's item at index; the root screen of that tab.
    ViewController *selectTab(int index);
    // render(name): one frame drawn; with KW_HARNESS_GRAB_DIR set, a named
    // frame is saved there as <name>.png to be looked at.

    // A drag with the mouse in the window, in steps, pressed at from and
    // released at to; beforeRelease runs (and may check) while still held at to.
    void drag(QPoint from, QPoint to, int steps = 10, const std::function<void()> &beforeRelease = {});

    // The first visible item whose objectName is name under root (the
    // window's content, popups included, when none), in the item tree's order.
    QQuickItem *findItem(const QString &name, QQuickItem *root = nullptr) const;
    // Draws a frame (positioners place their children when the window
    // polishes, so the item is where the pupil sees it), then clicks the
    // middle of that item; false, with a warning, when there is none.
    bool click(const QString &name, QQuickItem *root = nullptr);

    // A stand-in screen (StandInScreen) made by the storyboard under
    // identifier from now on; tabTitle for a tab root.
    static void standIn(const QString &identifier, const QString &tabTitle = {});
    // The selected tab's top screen, when it is a stand-in.
    StandInScreen *topStandIn() const;

    // The lookup lists the Courses tab's start-up answer stored before the
    // test began, forgotten (a test of a launch without a start-up answer).
    static void forgetLookupLists();

    // The network of the reachability probe.
    void setReachable(bool reachable);
    // The messages of the alerts on screen, bottom up.
    QStringList alertMessages() const;
    // Their titles (the fading alert shows its text as its title).
    QStringList alertTitles() const;
    // The action sheet on screen, if any.
    AlertView *shownSheet() const;

    // A list model's role by name at row (invalid when either is unknown).
    static QVariant role(const QAbstractItemModel *model, int row, const QByteArray &name);
    // The role of every row, as text, in row order.
    static QStringList rowsOf(const QAbstractItemModel *model, const QByteArray &name);
    // Until neither end of the list refreshes (its answers in, its 1-second
    // ends run); false when it has not settled within the time-out.
    static bool settled(LKPagedList *list, int timeoutMs = kWaitMs);

    // Answers to action are held from now on (the request arrives, its
    // answer, as the server's routes give it, waits) until releaseAndWait(action).
    void holdAnswers(const QString &action);
    // Lets the held answers of action go and answers its later requests at
    // once again; true once the client has handled every request of action
    // sent so far (its completion, the screen's part included, has run).
    bool releaseAndWait(const QString &action, int timeoutMs = kWaitMs);
    // Until the client has handled every request of action sent so far (the
    // answers given without holding them).
    bool waitHandled(const QString &action, int timeoutMs = kWaitMs);
    // Requests of action the client has sent since the harness was made,
    // counted as they leave (before the server has them): what a tap sent, or
    // did not send, is known as soon as the tap has been handled.
    int sent(const QString &action) const;

private:
    void awaitStartUpRequests();

};
