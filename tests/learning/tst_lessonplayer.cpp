// The lesson screen with the application's own player (Qt Multimedia)
// streaming the sample videos from the fixture server, in the offscreen window
// (drawn by Qt Quick's software renderer): the lesson plays, and the screen
// opened and closed again and again while it plays leaves the heap whole. With
// the pictures going to the view's VideoOutput there, Qt Multimedia's GStreamer
// path corrupts the heap within a few rounds and malloc aborts the test (or it
// hangs on its own locks). The load states the screen writes to the log are
// the real player's too: a lesson that loads can play, and one read to its end
// can play through; a lesson the server does not have leaves the list usable.
#include "LearningTestSupport.h"

#include "LKSqlParser.h"
#include "LKVideoPartTableViewController.h"
#include "LessonPlayer.h"

#include <QJsonArray>
#include <QPointer>

using namespace LearningTest;

namespace {
// The lines the screen writes for the player's load states.
QStringList loadStateLines(const QStringList &log)
{
    static const QStringList texts{"不知道", "可以播放", "OK", "失速"};
    QStringList lines;
    for (const QString &line : log)
        if (texts.contains(line))
            lines << line;
    return lines;
}
}

class TestLessonPlayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerAllScreens();
        LessonPlayer::setFactory({});  // Qt Multimedia's
    }

    void openedAndClosedWhilePlaying()
    {
        ScreenHarness h;
        for (int round = 0; round < 5; ++round) {
            auto *screen = openLessons(h, "11");
            QVERIFY(screen);
            QPointer<LKVideoPartTableViewController> shown(screen);
            QTRY_VERIFY_WITH_TIMEOUT(shown->playerController()->position() > 300, ScreenHarness::kWaitMs);
            h.pop();
            QTRY_VERIFY_WITH_TIMEOUT(!shown, ScreenHarness::kWaitMs);
        }
    }

    void loadStatesOfTheRealPlayer()
    {
        ScreenHarness h;
        LogCapture log;
        auto *screen = openLessons(h, "11");
        QVERIFY(screen);
        LessonPlayer *player = screen->playerController();
        QTRY_VERIFY_WITH_TIMEOUT(player->position() > 300, ScreenHarness::kWaitMs);
        QVERIFY(player->loadState() & LessonPlayer::LoadStatePlayable);
        QVERIFY(!(player->loadState() & LessonPlayer::LoadStateStalled));
        QVERIFY(loadStateLines(log.lines).contains("可以播放"));

        // Read to its end, the lesson can play through: a combination of
        // states, which the log leaves out.
        QTRY_VERIFY_WITH_TIMEOUT(player->duration() > 1000, ScreenHarness::kWaitMs);
        player->seek(qint64(player->duration()) - 300);
        QTRY_COMPARE_WITH_TIMEOUT(player->loadState(),
                                  int(LessonPlayer::LoadStatePlayable | LessonPlayer::LoadStatePlaythroughOK),
                                  ScreenHarness::kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!player->isPlaying(), ScreenHarness::kWaitMs);
        for (const QString &line : loadStateLines(log.lines))
            QVERIFY2(line == "可以播放" || line == "OK", qPrintable(line));
    }

    void aLessonTheServerDoesNotHave()
    {
        ScreenHarness h;
        int asked = 0;
        h.server.onPath("/static/videos/missing.mp4", [&asked](const FixtureServer::Request &) {
            ++asked;
            return FixtureServer::text("not found", "text/plain", 404);
        });
        h.server.onAction("video_part",
                          firstEntryWith(h, "list", {{"url", h.server.url("/static/videos/missing.mp4").toString()}}));
        LogCapture log;
        auto *screen = openLessons(h, "11");
        QVERIFY(screen);
        LessonPlayer *player = screen->playerController();
        QTRY_VERIFY_WITH_TIMEOUT(asked > 0, ScreenHarness::kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!player->isPlaying(), ScreenHarness::kWaitMs);
        QCOMPARE(player->position(), 0.0);

        // The next lesson of the list still plays.
        screen->didSelectRowAtIndex(1);
        QTRY_VERIFY_WITH_TIMEOUT(player->position() > 300, ScreenHarness::kWaitMs);
        QVERIFY(player->contentURL().path().endsWith("lesson2.mp4"));
        QVERIFY(loadStateLines(log.lines).contains("可以播放"));
    }
};

QTEST_MAIN(TestLessonPlayer)
#include "tst_lessonplayer.moc"
