/*
 * Integration tests for PageAppViewController, the reader that shows a book part as a row of page
 * screens inside a NavigationController. Before each test, init starts a FixtureServer that
 * answers Book_Read, points a TestEnvironment at it, sets a books folder and installs fake sound
 * and movie players that record into journal. It also builds a window whose navigation stack
 * starts with one plain screen. The book helper writes a small package into the folder for kUrl,
 * install describes the part, and open pushes a reader for it. Scripts then reach the pages
 * through taps or through the "pageController" and "pageContent" notifications.
 */
#include "BookPackageBuilder.h"
#include "BookStorage.h"
#include "EngineFakes.h"
#include "FixtureServer.h"
#include "JsonValue.h"
#include "LKMoviePlayerViewController.h"
#include "LKSqlParserPages.h"
#include "LKModels.h"
#include "NavigationController.h"
#include "NotificationCenter.h"
#include "PageAppViewController.h"
#include "QuickPageElements.h"
#include "TestEnvironment.h"
#include "Window.h"

#include <QtTest>

namespace {
const QString kUrl = QStringLiteral("http://127.0.0.1/books/reader.zip");
const QString CRLF = QStringLiteral("\r\n");

// A book of `pages` pages with ids 100, 99, ... in table order (not id order).
// Page k (from 1) has element 10k, a shape with a script; page 3's element jumps.
BookPackageBuilder book(const QString &partid, int pages)
{
    BookPackageBuilder b(partid, TestEnvironment::testSettings().value("fileNameSalt").toString(), QString());
    b.bookRows = {{0.7, 1, QStringLiteral("book")}};
    for (int k = 1; k <= pages; ++k) {
        // Ids count down, so page 1 is 100 and page 4 is 97. A reader that sorted pages by id
        // would show them backwards and fail the order check in opening.
        const int pageId = 101 - k;
        b.pages.append({pageId, QVariant(), QStringLiteral("page %1").arg(k)});
        BookPackageBuilder::Element e;
        e.id = 10 * k;
        e.vpageid = pageId;
        e.vtop = 100;
        e.vleft = 100;
        e.vwidth = 300;
        e.vheight = 300;
        // Page 3's element is element 30, the hot spot that tappedJumpRunsNoFurtherLine taps.
        e.vcmd = k == 3 ? QStringLiteral("跳转(1)") : QStringLiteral("音频(5,播放)");
        b.elements.append(e);
    }
    return b;
}
}

class TestReader : public QObject
{
    Q_OBJECT

    std::unique_ptr<FixtureServer> server;
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<Window> window;
    QPointer<NavigationController> nav;
    QStringList journal;
    std::shared_ptr<FakeSoundLoader> sounds;
    std::shared_ptr<FakeMoviePlayer> movies;

    std::shared_ptr<LKBookPart> install(const QString &partid, int pages, const QString &url = kUrl)
    {
        // A negative page count writes nothing. It is used to reopen a book already on disk, or to
        // open a part that has no package at all.
        if (pages >= 0)
            book(partid, pages).writeFolder(BookStorage::bookFolder(BookStorage::booksFolder(), url));
        auto part = std::make_shared<LKBookPart>();
        part->url = url;
        part->partid = partid.toInt();
        part->name = QStringLiteral("第%1册").arg(partid);
        return part;
    }
    PageAppViewController *open(std::shared_ptr<LKBookPart> part)
    {
        // nav takes ownership of the reader. Pushing it without animation puts it on screen at
        // once, so its first page can be checked as soon as open returns.
        auto *reader = new PageAppViewController;
        reader->setPart(std::move(part));
        nav->pushViewController(reader, false);
        return reader;
    }
    static LKElementItem *element(ContentViewController *page, int tag)
    {
        // Returns null when no item has the tag or the item is not an LKElementItem.
        return qobject_cast<LKElementItem *>(page->elements()->item(tag));
    }

private slots:
    void init()
    {
        server = std::make_unique<FixtureServer>();
        QVERIFY(server->start());
        // Every Book_Read request is answered with state 1 and "ok".
        server->onAction("Book_Read", FixtureServer::json({{"state", 1}, {"result", "ok"}}));
        env = std::make_unique<TestEnvironment>(QJsonObject{{"serverUrl", server->url().toString()}});
        BookStorage::setBooksFolder(env->dir.filePath("books"));
        journal.clear();
        sounds = std::make_shared<FakeSoundLoader>(&journal);
        movies = std::make_shared<FakeMoviePlayer>(&journal);
        // Pages take these players when they are built, so they must be set before any reader is
        // opened.
        ContentViewController::setDefaultPlayers(sounds, movies);
        window = std::make_unique<Window>();
        // The plain first screen makes depth 1 the state after the reader is popped.
        nav = new NavigationController(new ViewController);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
    }
    void cleanup()
    {
        // The window goes first and deferred deletes are flushed. Screens queued for deletion are
        // therefore destroyed while the players, books folder and server still exist.
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ContentViewController::setDefaultPlayers(nullptr, nullptr);
        BookStorage::setBooksFolder(QString());
        env.reset();
        server.reset();
    }

    void opening()
    {
        LogCapture log;
        PageAppViewController *reader = open(install("42", 4));
        // Opening the reader records one analytics event.
        QCOMPARE(env->analytics->events, QStringList{"event_diandu"});
        QCOMPARE(reader->title(), QString("第42册"));
        QList<int> ids;
        for (const PageEntry &p : reader->pageContent())
            ids << p.id;
        QCOMPARE(ids, (QList<int>{100, 99, 98, 97}));  // reading order is table order
        QVERIFY(log.lines.contains("4"));  // the number of pages
        QCOMPARE(reader->currentIndex(), 0);
        QVERIFY(reader->currentPage()->isOnScreen());
        QVERIFY(element(reader->currentPage(), 10));
        // Marked as read once, with the part's id.
        QVERIFY(server->waitForRequests(1));
        QCOMPARE(server->requestsFor("Book_Read").size(), 1);
        QCOMPARE(JsonValue::textForm(server->requestsFor("Book_Read").first().json.value("id")), QString("42"));
        // Leaving by the back button, then opening again: marked again.
        nav->popViewControllerAnimated(false);
        QCOMPARE(nav->depth(), 1);
        // The package is still on disk from the first install, so -1 only rebuilds the part
        // descriptor. Each opening sends Book_Read and records analytics again.
        open(install("42", -1));
        QVERIFY(server->waitForRequests(2));
        QCOMPARE(server->requestsFor("Book_Read").size(), 2);
        QCOMPARE(env->analytics->events.size(), 2);
    }

    void neighbours_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        // Each row gives the expected index of the screen before and after the given one. -1 means
        // there is none, as at either end or with a single page.
        QTest::newRow("one page") << 1 << 0 << -1 << -1;
        QTest::newRow("first of three") << 3 << 0 << -1 << 1;
        QTest::newRow("middle") << 3 << 1 << 0 << 2;
        QTest::newRow("last of three") << 3 << 2 << 1 << -1;
    }
    void neighbours()
    {
        QFETCH(int, pages);
        QFETCH(int, index);
        QFETCH(int, before);
        QFETCH(int, after);
        PageAppViewController *reader = open(install("7", pages));
        // These screens are not pushed anywhere, so the test owns them and deletes them.
        std::unique_ptr<ContentViewController> page(reader->viewControllerAtIndex(index));
        LogCapture log;
        std::unique_ptr<ContentViewController> b(reader->viewControllerBeforeViewController(page.get()));
        std::unique_ptr<ContentViewController> a(reader->viewControllerAfterViewController(page.get()));
        // Both neighbour lookups write to the log.
        QVERIFY(log.contains("before") && log.contains("after"));
        QCOMPARE(reader->indexOfViewController(b.get()), before);
        QCOMPARE(reader->indexOfViewController(a.get()), after);
        // An index equal to the page count, or a negative index, gives no screen.
        QVERIFY(!reader->viewControllerAtIndex(pages));
        QVERIFY(!reader->viewControllerAtIndex(-1));
        // A page screen of another book has no index and no neighbours.
        ContentViewController stranger;
        // 12345 matches none of the ids 100 down to 98, so the reader cannot place this screen.
        stranger.dataobject.id = 12345;
        QCOMPARE(reader->indexOfViewController(&stranger), -1);
        QVERIFY(!reader->viewControllerAfterViewController(&stranger));
        QVERIFY(!reader->viewControllerBeforeViewController(&stranger));
    }

    void dragOnOnePageTurnsNothing()
    {
        PageAppViewController *reader = open(install("8", 1));
        ContentViewController *only = reader->currentPage();
        // With one page both turns return false, and the same screen object stays current rather
        // than being rebuilt.
        QVERIFY(!reader->turnForward());
        QVERIFY(!reader->turnBackward());
        QCOMPARE(reader->currentPage(), only);
    }

    void jumps_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("index");
        // "跳转(n)" goes to page n, which is index n - 1. Any malformed, out-of-range or
        // unrecognised script leaves the reader on index 2, where the two turns put it.
        QTest::newRow("in range") << "跳转(7)" << 6;
        QTest::newRow("last page") << "跳转(10)" << 9;
        QTest::newRow("0") << "跳转(0)" << 2;
        QTest::newRow("past the end") << "跳转(11)" << 2;
        QTest::newRow("negative") << "跳转(-1)" << 2;
        QTest::newRow("not a number") << "跳转(abc)" << 2;
        QTest::newRow("no parenthesis") << "跳转" << 2;
        QTest::newRow("no opening parenthesis") << "跳转)7)" << 2;
        QTest::newRow("other word") << "显示开(7)" << 2;
        // A single leading blank is enough to keep the line from matching.
        QTest::newRow("blank before the word") << " 跳转(7)" << 2;
        // The first line moves the reader to index 1, and the second line does not run.
        QTest::newRow("only the first command counts") << "跳转(2)" + CRLF + "跳转(9)" << 1;
    }
    void jumps()
    {
        QFETCH(QString, script);
        QFETCH(int, index);
        PageAppViewController *reader = open(install("9", 10));
        reader->turnForward();
        reader->turnForward();
        QCOMPARE(reader->currentIndex(), 2);
        QPointer<ContentViewController> third = reader->currentPage();
        NotificationCenter::defaultCenter().post("pageController", script);
        QCOMPARE(reader->currentIndex(), index);
        // After a jump lastTurn is 0. When nothing happens it still holds the 1 left by the last
        // forward turn.
        QCOMPARE(reader->lastTurn(), index == 2 ? 1 : 0);
        if (index != 2) {
            // A jump builds a new screen and puts it on screen.
            QVERIFY(reader->currentPage() != third);
            QVERIFY(reader->currentPage()->isOnScreen());
        }
    }

    void tappedJumpRunsNoFurtherLine()
    {
        // Page 3's hot spot jumps to page 1; the tap goes to the reader, not the page.
        PageAppViewController *reader = open(install("11", 3));
        reader->turnForward();
        reader->turnForward();
        ContentViewController *third = reader->currentPage();
        LKElementItem *spot = element(third, 30);
        // tapAt takes page coordinates, so the hot spot's centre is mapped from the spot's own
        // coordinates into the page item.
        const QPointF centre = spot->mapToItem(third->pageItem(), QPointF(spot->width() / 2, spot->height() / 2));
        QVERIFY(third->tapAt(centre.x(), centre.y()));
        QCOMPARE(reader->currentIndex(), 0);
        // The empty journal shows that no sound was loaded or played.
        QVERIFY(journal.isEmpty());

        // "跳转(2)" then a line for the page: the jump happens, the line does not run.
        NotificationCenter::defaultCenter().post("pageController", "跳转(2)" + CRLF + "音频(5,播放)");
        QCOMPARE(reader->currentIndex(), 1);
        QVERIFY(journal.isEmpty());
    }

    void pagesAreBuiltAfreshAndStopWhenTurnedAway()
    {
        PageAppViewController *reader = open(install("12", 3));
        reader->turnForward();
        QPointer<ContentViewController> second = reader->currentPage();
        // Only the page in front takes scripts.
        NotificationCenter::defaultCenter().post("pageContent", "显示关(20)" + CRLF + "音频(5,播放)");
        // "显示关(20)" hides page 2's element 20, and the next line loads and plays sound 5 through
        // the fake loader.
        QVERIFY(!element(second, 20)->isVisible());
        // The fake records file names, so the expected entries are built from the same media path
        // the page uses.
        const QString five = QFileInfo(LKSqlParserPages::sharedSqlParser().mediaFilePath("5")).fileName();
        QVERIFY(five.startsWith('.'));
        QCOMPARE(journal, (QStringList{"load " + five, "play " + five}));

        QVERIFY(reader->turnForward());
        QCOMPARE(journal.last(), "stop " + five);  // its sound stopped with the turn
        QCOMPARE(reader->lastTurn(), 1);
        // The screen turned away is deleted later, so deferred deletes are flushed before the
        // guarded pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!second);  // discarded

        QVERIFY(reader->turnBackward());
        QCOMPARE(reader->lastTurn(), -1);
        ContentViewController *again = reader->currentPage();
        QCOMPARE(reader->currentIndex(), 1);
        QVERIFY(element(again, 20)->isVisible());  // as stored, not as the commands left it
        // The rebuilt screen starts with an empty command queue and no sound player.
        QVERIFY(again->engine()->queue().isEmpty());
        QVERIFY(!again->engine()->player());

        // The page behind the reader takes no scripts once the reader has gone.
        nav->popViewControllerAnimated(false);
        // The reader is destroyed here, so the posts below reach no page or reader, and nothing is
        // loaded, played or stopped.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        journal.clear();
        NotificationCenter::defaultCenter().post("pageContent", "音频(5,播放)");
        NotificationCenter::defaultCenter().post("pageController", "跳转(1)");
        QVERIFY(journal.isEmpty());
    }

    void movieInTheFullScreenPlayer()
    {
        // The production player: a full-screen screen presented over the reader;
        // the queue goes on after the movie's line once it has closed.
        ContentViewController::setDefaultPlayers(sounds, nullptr);
        // With no movie player passed in, the page presents the full-screen
        // LKMoviePlayerViewController.
        PageAppViewController *reader = open(install("15", 2));
        ContentViewController *page = reader->currentPage();
        const QString file = LKSqlParserPages::sharedSqlParser().mediaFilePath("30");
        {
            // The file only has to exist, because the test ends the movie by hand with finish.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not really a movie");
        }
        NotificationCenter::defaultCenter().post("pageContent", "视频(30)" + CRLF + "显示关(10)");
        auto *player = qobject_cast<LKMoviePlayerViewController *>(window->presentedViewControllers().value(0));
        QVERIFY(player);
        // The player's source is the media path with ".mp4" appended.
        QCOMPARE(player->source(), QUrl::fromLocalFile(file + ".mp4"));
        QVERIFY(!page->isOnScreen());  // covered: taps do not reach it
        // While the movie is shown the queue waits, so "显示关(10)" has not run yet.
        QVERIFY(element(page, 10)->isVisible());
        player->finish();
        QVERIFY(window->presentedViewControllers().isEmpty());
        QVERIFY(page->isOnScreen());
        // Closing the player dismisses it, puts the page back on screen and runs the remaining
        // line, which leaves the engine idle.
        QVERIFY(!element(page, 10)->isVisible());
        QCOMPARE(page->engine()->state(), PageCommandEngine::State::Idle);
    }

    void aPartWithoutPages()
    {
        PageAppViewController *reader = open(install("13", -1));  // no page database at all
        QCOMPARE(reader->pageCount(), 0);
        // With no pages there is no current screen, and turns and jumps do nothing.
        QVERIFY(!reader->currentPage());
        QCOMPARE(reader->title(), QString("第13册"));
        QVERIFY(!reader->turnForward());
        NotificationCenter::defaultCenter().post("pageController", "跳转(1)");
        QVERIFY(!reader->currentPage());
        // navigateBack still pops the reader even though it has no pages.
        reader->navigateBack();
        QCOMPARE(nav->depth(), 1);
    }

    void edgeSwipeGoesBackOnceAppeared()
    {
        auto *reader = new PageAppViewController;
        reader->setPart(install("14", 2));
        // The view is loaded but the reader is not pushed yet, so the swipe must be ignored. Once
        // the reader is pushed, the same swipe pops it back to depth 1.
        reader->loadViewIfNeeded();
        reader->edgeSwipeBack();  // not on screen yet: nothing
        nav->pushViewController(reader, false);
        QCOMPARE(nav->depth(), 2);
        reader->edgeSwipeBack();
        QCOMPARE(nav->depth(), 1);
    }
};

QTEST_MAIN(TestReader)
#include "tst_reader.moc"
