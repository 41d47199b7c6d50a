// The lesson screen with the application's own player (Qt Multimedia)
// streaming the sample videos from the fixture server, in the offscreen window
// (drawn by Qt Quick's software renderer): the lesson plays, and the screen
// opened and closed again and again while it plays leaves the heap whole. With
// the pictures going to the view's VideoOutput there, Qt Multimedia's GStreamer
// path corrupts the heap within a few rounds and malloc aborts the test (or it
// hangs on its own locks).
#include "LearningTestSupport.h"

#include "LKSqlParser.h"
#include "LKVideoPartTableViewController.h"
#include "LessonPlayer.h"

#include <QJsonArray>
#include <QPointer>

using namespace LearningTest;

namespace {
std::shared_ptr<LKAlbum> sampleAlbum(const QString &id)
{
    const QJsonArray list = ScreenHarness::samples().answerFor({{"action", "video_album"}}).value("list").toArray();
    for (const QJsonValue &v : list)
        if (v.toObject().value("id").toString() == id)
            return LKSqlParser::parserZhuanJiWithDic(v.toObject());
    return nullptr;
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
            auto *screen = qobject_cast<LKVideoPartTableViewController *>(
                Storyboard::main().instantiateViewControllerWithIdentifier("LKVideoPartTableViewController"));
            QVERIFY(screen);
            screen->setAlbum(sampleAlbum("11"));
            h.navigation()->pushViewController(screen, false);
            QVERIFY(h.waitForView(screen));
            QPointer<LKVideoPartTableViewController> shown(screen);
            QTRY_VERIFY_WITH_TIMEOUT(shown->playerController()->position() > 300, ScreenHarness::kWaitMs);
            h.pop();
            QTRY_VERIFY_WITH_TIMEOUT(!shown, ScreenHarness::kWaitMs);
        }
    }
};

QTEST_MAIN(TestLessonPlayer)
#include "tst_lessonplayer.moc"
