// The full-screen movie player over a page of the reader, in the offscreen
// window with the application's own player (Qt Multimedia): a file that is no
// movie closes the screen every time and the page's queue goes on after the
// movie's line, whatever Qt's player reports first (an error, invalid media,
// or nothing at all: for such a file GStreamer sometimes stays loading for
// good, and then the load bound closes the screen); a movie after a failed one
// plays to its end (its pictures going nowhere offscreen); reports of a screen
// that has closed change nothing. Each report the view's player can give of a
// file it cannot play (an error, invalid media) closes the screen by itself,
// the clock standing still. A movie that cannot be shown because another
// screen is presented lets the queue go on.
#include "BookPackageBuilder.h"
#include "BookStorage.h"
#include "EngineFakes.h"
#include "LKModels.h"
#include "LKMoviePlayerViewController.h"
#include "LKSqlParserPages.h"
#include "NavigationController.h"
#include "NotificationCenter.h"
#include "PageAppViewController.h"
#include "QuickPageElements.h"
#include "ScreenHarness.h"
#include "VideoSurface.h"
#include "Window.h"

#include <QFile>
#include <QMediaPlayer>
#include <QPointer>
#include <QtTest>

namespace {
const QString kUrl = QStringLiteral("http://127.0.0.1/books/movies.zip");
const QString CRLF = QStringLiteral("\r\n");
// A few bytes of text under a movie's name. Its second word makes GStreamer
// take it for an MP4 file ("Invalid atom size."), and then its player
// sometimes reports nothing at all.
const QByteArray kNoMovie = "not ftyp, only a few bytes of text";
constexpr int kRuns = 20;
}

class TestMoviePlayer : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScreenHarness> h;
    QStringList journal;
    PageAppViewController *reader = nullptr;

    ContentViewController *page() const { return reader->currentPage(); }
    bool elementShown() const { return page()->elements()->item(10)->isVisible(); }
    LKMoviePlayerViewController *presentedMovie() const
    {
        return qobject_cast<LKMoviePlayerViewController *>(h->window->presentedViewControllers().value(0));
    }
    // The media file of id, with the bytes given.
    bool writeMedia(const QString &id, const QByteArray &bytes)
    {
        QFile f(LKSqlParserPages::sharedSqlParser().mediaFilePath(id));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
    // Until the movie screen has gone, with the virtual clock running beside
    // Qt's player (a tenth of a second at each look, about every 10 ms): whatever the player
    // reports, or the bound when it reports nothing, must close the screen.
    // false when it is still there after the harness's wait.
    bool closesWithTheClockRunning(QPointer<LKMoviePlayerViewController> screen)
    {
        return QTest::qWaitFor(
            [&] {
                if (!screen || !screen->presentingViewController())
                    return true;
                h->env->clock->advance(100);
                return false;
            },
            ScreenHarness::kWaitMs);
    }

private slots:
    void init()
    {
        h = std::make_unique<ScreenHarness>();
        BookStorage::setBooksFolder(h->env->dir.filePath("books"));
        journal.clear();
        ContentViewController::setDefaultPlayers(std::make_shared<FakeSoundLoader>(&journal), nullptr);
        BookPackageBuilder b(QStringLiteral("61"), TestEnvironment::testSettings().value("fileNameSalt").toString(),
                             QString());
        b.bookRows = {{0.7, 1, QStringLiteral("book")}};
        b.pages.append({100, QVariant(), QStringLiteral("page 1")});
        BookPackageBuilder::Element e;
        e.id = 10;
        e.vpageid = 100;
        e.vwidth = 300;
        e.vheight = 300;
        b.elements.append(e);
        b.writeFolder(BookStorage::bookFolder(BookStorage::booksFolder(), kUrl));
        auto part = std::make_shared<LKBookPart>();
        part->url = kUrl;
        part->partid = 61;
        part->name = QStringLiteral("第61册");
        reader = new PageAppViewController;
        reader->setPart(part);
        h->navigation()->pushViewController(reader, false);
        QVERIFY(h->waitForView(reader));
        QVERIFY(page());
    }
    void cleanup()
    {
        h.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ContentViewController::setDefaultPlayers(nullptr, nullptr);
        BookStorage::setBooksFolder(QString());
    }

    void aFileThatIsNoMovieClosesEveryTime()
    {
        QVERIFY(writeMedia("30", kNoMovie));
        LogCapture log;
        for (int run = 1; run <= kRuns; ++run) {
            NotificationCenter::defaultCenter().post("pageContent", "显示开(10)" + CRLF + "视频(30)" + CRLF + "显示关(10)");
            QPointer<LKMoviePlayerViewController> screen = presentedMovie();
            QVERIFY2(screen, qPrintable(QStringLiteral("run %1").arg(run)));
            QVERIFY(h->waitForView(screen));
            QVERIFY(elementShown());
            QCOMPARE(page()->engine()->state(), PageCommandEngine::State::PlayingVideo);

            QVERIFY2(closesWithTheClockRunning(screen), qPrintable(QStringLiteral("run %1 never closed").arg(run)));
            QVERIFY(h->window->presentedViewControllers().isEmpty());
            QVERIFY2(!elementShown(), qPrintable(QStringLiteral("run %1: the queue did not go on").arg(run)));
            QCOMPARE(page()->engine()->state(), PageCommandEngine::State::Idle);
            QVERIFY(page()->engine()->queue().isEmpty());
            QVERIFY(page()->isOnScreen());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!screen);
        }
        // How Qt's player let the screen know, for the record.
        int byReport = 0, byBound = 0;
        for (const QString &line : log.lines) {
            if (line.startsWith("movie cannot be played (not loaded"))
                ++byBound;
            else if (line.startsWith("movie cannot be played ("))
                ++byReport;
        }
        qInfo("%d of %d runs closed by the player's report, %d by the load bound", kRuns - byBound, kRuns, byBound);
        Q_UNUSED(byReport);
    }

    // The movie's line comes while another screen is presented over the reader
    // (the page's queue waited on a delay meanwhile): the movie cannot be shown,
    // and the queue goes on after its line at once, on the same clock tick.
    void aMovieWhileAnotherScreenIsPresented()
    {
        QVERIFY(writeMedia("30", kNoMovie));
        LogCapture log;
        NotificationCenter::defaultCenter().post("pageContent", "显示开(10)" + CRLF + "延时(1)" + CRLF + "视频(30)" + CRLF
                                                                    + "显示关(10)");
        QCOMPARE(page()->engine()->state(), PageCommandEngine::State::WaitingDelay);
        QVERIFY(elementShown());
        auto *other = new ViewController;
        reader->presentViewController(other, false);
        QCOMPARE(h->window->presentedViewControllers(), QList<ViewController *>{other});

        h->env->clock->advance(1000);
        QCOMPARE(h->window->presentedViewControllers(), QList<ViewController *>{other});
        QVERIFY(log.contains("movie not shown: "));
        QCOMPARE(page()->engine()->state(), PageCommandEngine::State::Idle);
        QVERIFY(!elementShown());
        QVERIFY(page()->engine()->queue().isEmpty());
    }

    void aMovieAfterOneThatFailed()
    {
        QFile lesson(QStringLiteral(KW_SAMPLE_DIR "/static/videos/lesson1.mp4"));
        QVERIFY(lesson.open(QIODevice::ReadOnly));
        QVERIFY(writeMedia("31", lesson.readAll()));
        QVERIFY(writeMedia("30", kNoMovie));
        LogCapture log;
        NotificationCenter::defaultCenter().post("pageContent", "视频(30)" + CRLF + "视频(31)" + CRLF + "显示关(10)");
        QPointer<LKMoviePlayerViewController> failed = presentedMovie();
        QVERIFY(failed);
        QVERIFY(closesWithTheClockRunning(failed));

        // The queue went on to the movie, which plays: neither what the failed
        // file's player still reports nor the bound closes it.
        QPointer<LKMoviePlayerViewController> movie = presentedMovie();
        QVERIFY(movie);
        QVERIFY(movie != failed);
        QVERIFY(movie->source().path().endsWith(".mp4"));
        QVERIFY(h->waitForView(movie));
        auto *player = movie->viewIfLoaded()->findChild<QMediaPlayer *>("moviePlayer");
        QVERIFY(player);
        // The offscreen window is drawn by Qt Quick's software renderer: the
        // movie plays its sound under a black screen, its pictures go nowhere.
        QVERIFY(!VideoSurface::drawsVideo(h->quickWindow()));
        QCOMPARE(player->videoOutput(), nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(player->position() > 300, ScreenHarness::kWaitMs);
        h->render("LKMoviePlayerViewController-playing");
        const QString moviePath = movie->source().toLocalFile();
        h->env->clock->advance(60000);
        QCOMPARE(presentedMovie(), movie.data());
        QVERIFY(elementShown());

        // At its end it closes, and the queue goes on.
        QTRY_VERIFY_WITH_TIMEOUT(h->window->presentedViewControllers().isEmpty(), ScreenHarness::kWaitMs);
        QVERIFY(!elementShown());
        QCOMPARE(page()->engine()->state(), PageCommandEngine::State::Idle);
        for (const QString &line : log.lines)
            QVERIFY2(!(line.startsWith("movie cannot be played") && line.contains(moviePath)), qPrintable(line));
    }

    // What the view's player may report, in turn, with the clock between
    // reports; the screen closes after the report at closesAt (-1: it stays
    // open). The player of the view has no file here and reports nothing itself.
    // "view: ..." goes through the view: the report is made by the view's own
    // player, and the view's handler passes it on; the others are handed to
    // the screen directly. An error or invalid media closes the screen by
    // itself: those rows never move the clock.
    void reportsOfThePlayer_data()
    {
        QTest::addColumn<QStringList>("reports");
        QTest::addColumn<int>("closesAt");
        QTest::newRow("an error") << QStringList{"loading", "error"} << 1;
        QTest::newRow("invalid media") << QStringList{"loading", "invalid"} << 1;
        QTest::newRow("an error from the view's player") << QStringList{"view: error"} << 0;
        QTest::newRow("invalid media from the view's player") << QStringList{"view: invalid"} << 0;
        QTest::newRow("nothing") << QStringList{"loading", "all but 1 ms of the bound", "1 ms"} << 2;
        QTest::newRow("stalled before it loaded") << QStringList{"stalled", "all but 1 ms of the bound", "1 ms"} << 2;
        QTest::newRow("a movie that loads") << QStringList{"loading", "loaded", "the bound", "buffered", "end"} << 4;
        QTest::newRow("buffering counts as loaded") << QStringList{"buffering", "the bound", "the bound"} << -1;
        QTest::newRow("an error while it plays") << QStringList{"loaded", "buffered", "error"} << 2;
    }
    void reportsOfThePlayer()
    {
        QFETCH(QStringList, reports);
        QFETCH(int, closesAt);
        const qint64 bound = LKMoviePlayerViewController::kLoadBoundMs;
        int ended = 0;
        QPointer<LKMoviePlayerViewController> screen = new LKMoviePlayerViewController;
        screen->setEndedHandler([&ended] { ++ended; });
        reader->presentViewController(screen, false);
        QVERIFY(h->waitForView(screen));
        auto report = [&](LKMoviePlayerViewController *s, const QString &what) {
            auto *viewPlayer = s->viewIfLoaded() ? s->viewIfLoaded()->findChild<QMediaPlayer *>("moviePlayer") : nullptr;
            if (what.startsWith("view: ") && !viewPlayer)
                QFAIL("the view has no player");
            if (what == "view: error") {
                emit viewPlayer->errorOccurred(QMediaPlayer::FormatError, QStringLiteral("not a movie"));
            } else if (what == "view: invalid") {
                // Qt's player finds a missing resource invalid media at once, and
                // reports an error right after it: that error is held back, so
                // the view hears of the status alone.
                {
                    const QSignalBlocker quiet(viewPlayer);
                    viewPlayer->setSource(QUrl(QStringLiteral("qrc:/no/such/movie.mp4")));
                }
                QCOMPARE(viewPlayer->mediaStatus(), QMediaPlayer::InvalidMedia);
                emit viewPlayer->mediaStatusChanged(viewPlayer->mediaStatus());
            } else if (what == "error")
                s->errorOccurred();
            else if (what == "invalid")
                s->mediaStatusChanged(QMediaPlayer::InvalidMedia);
            else if (what == "end")
                s->mediaStatusChanged(QMediaPlayer::EndOfMedia);
            else if (what == "loading")
                s->mediaStatusChanged(QMediaPlayer::LoadingMedia);
            else if (what == "stalled")
                s->mediaStatusChanged(QMediaPlayer::StalledMedia);
            else if (what == "loaded")
                s->mediaStatusChanged(QMediaPlayer::LoadedMedia);
            else if (what == "buffering")
                s->mediaStatusChanged(QMediaPlayer::BufferingMedia);
            else if (what == "buffered")
                s->mediaStatusChanged(QMediaPlayer::BufferedMedia);
            else if (what == "all but 1 ms of the bound")
                h->env->clock->advance(bound - 1);
            else if (what == "1 ms")
                h->env->clock->advance(1);
            else if (what == "the bound")
                h->env->clock->advance(bound);
            else
                QFAIL(qPrintable("unknown report " + what));
        };
        for (int i = 0; i < reports.size(); ++i) {
            report(screen, reports.at(i));
            if (QTest::currentTestFailed())
                return;
            const bool closed = closesAt >= 0 && i >= closesAt;
            QVERIFY2(screen, qPrintable(reports.at(i)));  // deleted later, not at once
            QCOMPARE(screen->presentingViewController() == nullptr, closed);
            QCOMPARE(ended, closed ? 1 : 0);
        }
        if (closesAt < 0)
            return;

        // The next movie of the queue is on screen: what the closed screen's
        // player still reports, and its bound, neither close it nor end twice.
        int nextEnded = 0;
        auto *next = new LKMoviePlayerViewController;
        next->setEndedHandler([&nextEnded] { ++nextEnded; });
        reader->presentViewController(next, false);
        QVERIFY(next->presentingViewController());
        report(next, "loaded");
        for (const char *late : {"loading", "error", "invalid", "end", "the bound"})
            report(screen, late);
        QCOMPARE(presentedMovie(), next);
        QCOMPARE(ended, 1);
        QCOMPARE(nextEnded, 0);
        next->finish();
        QCOMPARE(nextEnded, 1);
    }
};

QTEST_MAIN(TestMoviePlayer)
#include "tst_movieplayer.moc"
