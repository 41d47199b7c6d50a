// Completions that come after their screen has gone are dropped: the lifetime
// guard on every asynchronous entry point, and a screen popped while its
// request is held by the server.
#include "FixtureServer.h"
#include "TestEnvironment.h"

#include "Dispatch.h"
#include "LKKDLAPI.h"
#include "NavigationController.h"
#include "Ui.h"
#include "ViewController.h"

#include <QThread>
#include <QtTest>
#include <atomic>
#include <memory>

namespace {
// Counts completions of any AskingScreen, success or failure; init resets it before each test.
int g_completions = 0;

// A screen that asks for the first question page when it appears and keeps the rows.
class AskingScreen : public ViewController
{
    Q_OBJECT
public:
    // The text of each row received, or "failed" if the request failed.
    QList<QString> texts;
    // The request starts as soon as the screen appears, so pushing the screen onto a navigation
    // controller that is shown sends it.
    void viewDidAppear(bool) override
    {
        // Both completions are bound to the screen through Dispatch::bound, so once the screen is
        // deleted neither may run and g_completions stays 0.
        LKKDLAPI::askListWithStart(0, 10, QJsonValue(), QJsonValue(),
                                   Dispatch::bound(this, [this](const LKList<LKAsk> &asks) {
                                       ++g_completions;
                                       for (const auto &a : asks)
                                           texts << a->text.toString();
                                   }),
                                   Dispatch::bound(this, [this] {
                                       ++g_completions;
                                       texts << QStringLiteral("failed");
                                   }));
    }
};
}

class TestLifetimes : public QObject
{
    Q_OBJECT

private slots:
    void init() { g_completions = 0; }

    // Covers both threads and both orders: a call from a worker thread must be queued to the main
    // thread, and a context deleted before delivery must drop the call.
    void boundRunsOnTheMainThreadWhileTheContextLives_data()
    {
        QTest::addColumn<bool>("fromWorker");
        QTest::addColumn<bool>("contextGoesFirst");
        QTest::addColumn<int>("runs");
        QTest::newRow("main thread, context alive") << false << false << 1;
        QTest::newRow("main thread, context gone") << false << true << 0;
        QTest::newRow("worker thread, context alive") << true << false << 1;
        QTest::newRow("worker thread, context gone before delivery") << true << true << 0;
    }
    void boundRunsOnTheMainThreadWhileTheContextLives()
    {
        QFETCH(bool, fromWorker);
        QFETCH(bool, contextGoesFirst);
        QFETCH(int, runs);
        auto context = std::make_unique<QObject>();
        int ran = 0;
        QString argument;
        QThread *ranOn = nullptr;
        // Captures by reference; the checks below read ran, argument and ranOn after the event
        // loop has run.
        auto guarded = Dispatch::bound(context.get(), [&](const QString &text, int n) {
            ++ran;
            argument = text + QString::number(n);
            ranOn = QThread::currentThread();
        });
        if (fromWorker) {
            // The call is made on a separate thread that is joined before the check, so ran still
            // being 0 shows the call was not run there.
            std::unique_ptr<QThread> worker(QThread::create([&] { guarded(QStringLiteral("page "), 2); }));
            worker->start();
            QVERIFY(worker->wait(5000));
            QCOMPARE(ran, 0);  // queued, not run on the worker
        }
        // For a worker call, deleting the context here falls between queueing and delivery; for a
        // main-thread call, the deletion comes before the call itself.
        if (contextGoesFirst)
            context.reset();
        if (!fromWorker)
            guarded(QStringLiteral("page "), 2);
        // Delivers whatever was queued before the count is checked.
        QCoreApplication::processEvents();
        QCOMPARE(ran, runs);
        if (runs) {
            QCOMPARE(argument, QString("page 2"));
            // The lambda must run on the application's thread, whichever thread made the call.
            QCOMPARE(ranOn, QCoreApplication::instance()->thread());
        }
    }

    // The screen is popped while the server holds its answer; the answer then
    // arrives (its success line is written) and nothing touches the screen.
    void aScreenPoppedWhileItsRequestIsHeldIsNotCalledBack_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("line");
        QTest::newRow("answer") << 200 << "askListWithStart==>success:";
        QTest::newRow("failure") << 500 << "askListWithStart==>error:";
    }
    void aScreenPoppedWhileItsRequestIsHeldIsNotCalledBack()
    {
        QFETCH(int, status);
        QFETCH(QString, line);
        FixtureServer server;
        QVERIFY(server.start());
        FixtureServer::Reply reply = FixtureServer::json(
            {{"state", 1}, {"list", QJsonArray{QJsonObject{{"text", "鸡兔同笼怎么算？"}}}}}, status);
        // The server takes the request but keeps the answer until release.
        reply.hold = true;
        server.onAction("ask_list", reply);
        // serverUrl points the API at the fixture server.
        TestEnvironment env({{"serverUrl", server.url().toString()}});

        // Appearance is driven by hand so that the pushed screen appears and sends its request.
        NavigationController nav(new ViewController);
        nav.beginAppearanceTransition(true, false);
        nav.endAppearanceTransition();
        QPointer<AskingScreen> screen = new AskingScreen;
        nav.pushViewController(screen, false);
        QVERIFY(server.waitForRequests(1));
        // The request must be held before the pop, so the answer can only arrive after the screen
        // has gone.
        QTRY_COMPARE(server.heldCount(), 1);

        nav.popViewControllerAnimated(false);
        // Runs the pending deferred deletions, so the popped screen is really destroyed before the
        // answer comes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(screen.isNull());

        LogCapture log;
        server.release();
        // The API's log line shows that the answer was handled, as success or error depending on
        // the row.
        QTRY_VERIFY(log.contains(line));
        QCoreApplication::processEvents();
        // Neither completion ran.
        QCOMPARE(g_completions, 0);
    }

    // The same screen left on screen gets its rows (the guard lets live screens through).
    void aScreenOnScreenGetsItsAnswer()
    {
        FixtureServer server;
        QVERIFY(server.start());
        server.onAction("ask_list", FixtureServer::json(
            {{"state", 1}, {"list", QJsonArray{QJsonObject{{"text", "鸡兔同笼怎么算？"}}}}}));
        TestEnvironment env({{"serverUrl", server.url().toString()}});
        NavigationController nav(new ViewController);
        nav.beginAppearanceTransition(true, false);
        nav.endAppearanceTransition();
        auto *screen = new AskingScreen;
        nav.pushViewController(screen, false);
        // Without the hold, the answer arrives and the success completion runs exactly once.
        QTRY_COMPARE(g_completions, 1);
        QCOMPARE(screen->texts, QList<QString>{"鸡兔同笼怎么算？"});
    }

    // An alert whose handler is bound to a screen that has gone does nothing when tapped.
    void anAlertOutlivingItsScreenCallsNothing()
    {
        TestEnvironment env;
        auto screen = std::make_unique<ViewController>();
        AlertView alert;
        alert.setButtonTitles({QStringLiteral("确定")});
        int taps = 0;
        // The handler is bound to the screen, so a tap after the screen has been destroyed must
        // not call it.
        alert.setHandler(Dispatch::bound(screen.get(), [&taps](int) { ++taps; }));
        alert.clickButton(0);
        QCOMPARE(taps, 1);
        screen.reset();
        alert.clickButton(0);
        QCOMPARE(taps, 1);
    }
};

QTEST_MAIN(TestLifetimes)
#include "tst_lifetimes.moc"
