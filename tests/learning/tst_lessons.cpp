// The video lessons in the real offscreen window against the sample answers:
// the lesson album list and the lesson screen with a recording player (the
// application's is Qt Multimedia's, streaming the sample videos): row 0 selected
// and playing at once, switching rows, pausing on leaving, the load-state log
// lines, full screen, an empty list.
#include "LearningTestSupport.h"

#include "JsonValue.h"
#include "LKColor.h"
#include "LKSqlParser.h"
#include "LKVideoPartTableViewController.h"
#include "LKwktTableViewController.h"
#include "LessonPlayer.h"

#include <QJsonArray>

using namespace LearningTest;

namespace {
// A player that records what it is told.
class RecordingLessonPlayer : public LessonPlayer
{
public:
    using LessonPlayer::LessonPlayer;
    // Every player the factory makes is added here, shared by all cases.
    static inline QList<RecordingLessonPlayer *> made;
    // Each call the screen makes, in order, as "url <address>", "prepare", "play" or "pause".
    QStringList calls;
    bool playing = false;
    int state = LoadStateUnknown;
    QObject *output = nullptr;

    void setContentURL(const QUrl &url) override
    {
        // A new address stops playback in the record and is passed on to the base through setURL.
        calls << "url " + url.toString();
        playing = false;
        setURL(url);
    }
    // Preparing is only recorded; it changes neither playback nor load state.
    void prepareToPlay() override { calls << "prepare"; }
    void play() override
    {
        calls << "play";
        playing = true;
    }
    void pause() override
    {
        calls << "pause";
        playing = false;
    }
    bool isPlaying() const override { return playing; }
    // Reports whatever changeLoadState last set, starting as unknown.
    int loadState() const override { return state; }
    // Keeps the output the screen hands over, so a test can check that the view gave one.
    void setVideoOutput(QObject *o) override { output = o; }
    // Emitting loadStateDidChange makes the screen react, and write its log line, as it would for
    // a real player.
    void changeLoadState(int s)
    {
        state = s;
        emit loadStateDidChange();
    }
};

// The lesson rows as the window draws them, in row order:
// "<row>:<card colour>:<name colour>:<marker shown>".
QStringList lessonLooks(ScreenHarness &h)
{
    // Rendering first so that the colours and visibility read below are the drawn ones.
    h.render();
    QMap<int, QString> looks;
    const std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
        for (QQuickItem *child : item->childItems()) {
            // Only visible cards count; the card's parent is the row delegate, which carries
            // `index` and `name`.
            if (child->objectName() == QLatin1String("lessonCard") && child->isVisible()) {
                QQuickItem *row = child->parentItem();
                const int index = row->property("index").toInt();
                QString nameColour, marker = QStringLiteral("-");
                for (QQuickItem *part : row->childItems()) {
                    // The name label is the child whose text equals the row's name; its colour
                    // becomes #rrggbb.
                    if (part->property("text").toString() == row->property("name").toString())
                        nameColour = part->property("color").value<QColor>().name();
                    // Any image one level down marks the row; when there are several, the last one
                    // decides.
                    for (QQuickItem *inner : part->childItems())
                        if (inner->inherits("QQuickImage"))
                            marker = inner->isVisible() ? QStringLiteral("marked") : QStringLiteral("-");
                }
                // A plain row reads "1:#ffffff:#555555:-".
                looks.insert(index, QStringLiteral("%1:%2:%3:%4")
                                        .arg(index)
                                        .arg(child->property("color").value<QColor>().name(), nameColour, marker));
            }
            collect(child);
        }
    };
    collect(findInWindow(h, QStringLiteral("lessonList")));
    // The QMap orders rows by index, and a row met twice keeps its last entry.
    return looks.values();
}

// The sample addresses carry the sample port, so it is replaced by the harness server's port to
// match what the screen hands the player.
QStringList sampleVideoUrls(const QString &albumId, const QString &port)
{
    QStringList out;
    const QJsonArray list =
        ScreenHarness::samples().answerFor({{"action", "video_part"}, {"parent", albumId}}).value("list").toArray();
    for (const QJsonValue &v : list)
        out << v.toObject().value("url").toString().replace("127.0.0.1:8321", "127.0.0.1:" + port);
    return out;
}
}

class TestLessons : public QObject
{
    Q_OBJECT

    static RecordingLessonPlayer *playerOf(LKVideoPartTableViewController *screen)
    {
        // The cast holds because the factory installed in initTestCase makes only recording
        // players.
        return static_cast<RecordingLessonPlayer *>(screen->playerController());
    }

private slots:
    void initTestCase()
    {
        registerAllScreens();
        ScreenHarness::failOnQmlWarnings();
        // Every screen in these cases gets a recording player; cleanupTestCase puts back the
        // default factory.
        LessonPlayer::setFactory([](QObject *parent) {
            auto *p = new RecordingLessonPlayer(parent);
            RecordingLessonPlayer::made << p;
            return p;
        });
    }
    void cleanupTestCase() { LessonPlayer::setFactory({}); }

    // The lesson albums as the server lists them (a tapped row opens its
    // album: tst_albumlists).
    void theAlbumListShowsTheAlbums()
    {
        ScreenHarness h;
        auto *list = h.push<LKwktTableViewController>("LKwktTableViewController", {}, false);
        QVERIFY(list && h.waitForView(list));
        QTRY_COMPARE(list->albums().size(), 4);
        QCOMPARE(roleColumn(list->albumsModel(), "name").value(1), QStringLiteral("古诗词赏析"));
        // An album the server sends without a count shows "0".
        QCOMPARE(roleColumn(list->albumsModel(), "count").value(3), QStringLiteral("0"));  // no count sent
    }

    void theFirstLessonPlaysAtOnceAndTapsSwitch_data()
    {
        QTest::addColumn<QList<int>>("taps");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QList<int>>("played");       // the rows whose videos were given to the player, in order
        QTest::addColumn<QStringList>("logged");      // "selected:" lines
        // Tapping the row already selected does not restart it, and a row past the end is ignored.
        // Each "selected:" line carries a 0 and then the row selected before the tap: third then
        // second logs {0, 0} and then {0, 2}.
        QTest::newRow("no tap") << QList<int>{} << 0 << QList<int>{0} << QStringList{};
        QTest::newRow("the third row") << QList<int>{2} << 2 << QList<int>{0, 2} << QStringList{"selected:{0, 0}"};
        QTest::newRow("the third row twice") << QList<int>{2, 2} << 2 << QList<int>{0, 2} << QStringList{"selected:{0, 0}"};
        QTest::newRow("the selected row") << QList<int>{0} << 0 << QList<int>{0} << QStringList{};
        QTest::newRow("third, then second") << QList<int>{2, 1} << 1 << QList<int>{0, 2, 1}
                                            << QStringList{"selected:{0, 0}", "selected:{0, 2}"};
        QTest::newRow("a row past the end") << QList<int>{9} << 0 << QList<int>{0} << QStringList{};
    }
    void theFirstLessonPlaysAtOnceAndTapsSwitch()
    {
        QFETCH(QList<int>, taps);
        QFETCH(int, selected);
        QFETCH(QList<int>, played);
        QFETCH(QStringList, logged);
        ScreenHarness h;
        LogCapture log;
        auto *screen = openLessons(h, "11");
        QVERIFY(screen);
        // Album "11" has five lessons in the sample answer.
        QTRY_COMPARE(screen->videos().size(), 5);
        RecordingLessonPlayer *player = playerOf(screen);
        // The screen must give the player its view's output before anything plays.
        QVERIFY(player->output);  // the view's VideoOutput
        QCOMPARE(screen->selectedRow(), 0);
        QVERIFY(player->playing);
        QVERIFY(log.contains("王老师带你轻松学数学"));  // the album's info
        for (int row : taps)
            screen->didSelectRowAtIndex(row);
        QCOMPARE(screen->selectedRow(), selected);
        const QStringList urls = sampleVideoUrls("11", QString::number(h.server.port()));
        QStringList expected;
        // Each row that plays costs exactly three calls in this order; a skipped tap adds none.
        for (int row : played)
            expected << "url " + urls.at(row) << "prepare" << "play";
        QCOMPARE(player->calls, expected);
        QVERIFY(player->playing);
        QStringList selectedLines;
        for (const QString &l : log.lines)
            if (l.startsWith("selected:"))
                selectedLines << l;
        QCOMPARE(selectedLines, logged);
    }

    // The rows as drawn: the selected one orange with white text and the play
    // marker, the others white with grey text and no marker; a tap in the
    // window moves the look to the tapped row.
    void selectedAndPlainRowsAsDrawn()
    {
        ScreenHarness h;
        auto *screen = openLessons(h, "11");
        QVERIFY(screen);
        QTRY_COMPARE(screen->videos().size(), 5);
        // The selected row is drawn in the system's default accent colour.
        const QString orange = LKColor::systemDefaultColorFoil().name();
        const auto expected = [&orange](int selected) {
            QStringList out;
            for (int row = 0; row < 5; ++row)
                out << (row == selected ? QStringLiteral("%1:%2:#ffffff:marked").arg(row).arg(orange)
                                        : QStringLiteral("%1:#ffffff:#555555:-").arg(row));
            return out;
        };
        QCOMPARE(lessonLooks(h), expected(0));

        QQuickItem *list = findInWindow(h, QStringLiteral("lessonList"));
        QVERIFY(list);
        QQuickItem *third = nullptr;
        const std::function<void(QQuickItem *)> find = [&](QQuickItem *item) {
            for (QQuickItem *child : item->childItems()) {
                // The card of row 2, found by its delegate's index.
                if (child->objectName() == QLatin1String("lessonCard") && child->parentItem()->property("index").toInt() == 2)
                    third = child;
                find(child);
            }
        };
        find(list);
        QVERIFY(third);
        // A real click in the window, so selection goes through the list's own handler.
        QTest::mouseClick(h.quickWindow(), Qt::LeftButton, {},
                          third->mapToScene(QPointF(third->width() / 2, third->height() / 2)).toPoint());
        QCOMPARE(screen->selectedRow(), 2);
        QCOMPARE(lessonLooks(h), expected(2));
    }

    void leavingPausesAndComingBackDoesNotResume()
    {
        ScreenHarness h;
        auto *screen = openLessons(h, "11");
        QVERIFY(screen);
        QTRY_VERIFY(playerOf(screen)->playing);
        RecordingLessonPlayer *player = playerOf(screen);
        // A screen pushed on top must pause the lesson.
        auto *above = Storyboard::main().instantiateViewControllerWithIdentifier("LKwktTableViewController");
        h.navigation()->pushViewController(above, false);
        QVERIFY(h.waitForView(above));
        QCOMPARE(player->calls.last(), QStringLiteral("pause"));
        QVERIFY(!player->playing);
        h.pop();
        QVERIFY(h.waitForView(screen));
        // Returning must not resume: the last call is still "pause".
        QVERIFY(!player->playing);
        QCOMPARE(player->calls.last(), QStringLiteral("pause"));
    }

    void loadStatesGoToTheLog_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("line");
        // Load states are bit flags: 0 unknown, 1 playable, 2 play-through OK, 4 stalled. Only
        // single states are logged, so 3 and 5 log nothing.
        QTest::newRow("unknown") << 0 << "不知道";
        QTest::newRow("playable") << 1 << "可以播放";
        QTest::newRow("play-through OK") << 2 << "OK";
        QTest::newRow("stalled") << 4 << "失速";
        QTest::newRow("playable and play-through: nothing") << 3 << "";
        QTest::newRow("playable and stalled: nothing") << 5 << "";
    }
    void loadStatesGoToTheLog()
    {
        QFETCH(int, state);
        QFETCH(QString, line);
        ScreenHarness h;
        auto *screen = openLessons(h, "11");
        QVERIFY(screen);
        // The capture starts after opening, so only the line for this change is caught.
        LogCapture log;
        playerOf(screen)->changeLoadState(state);
        QCOMPARE(log.lines, line.isEmpty() ? QStringList{} : QStringList{line});
    }

    void fullScreenPlays()
    {
        ScreenHarness h;
        auto *screen = openLessons(h, "11");
        QVERIFY(screen);
        QTRY_VERIFY(playerOf(screen)->playing);
        RecordingLessonPlayer *player = playerOf(screen);
        // Paused first, so the test shows that entering full screen starts playback again.
        player->pause();
        QVERIFY(click(h, "fullScreenButton"));
        QVERIFY(screen->isFullScreen());
        QVERIFY(player->playing);
        // In full screen the header grows to the whole view's height.
        QTRY_COMPARE(findInWindow(h, "lessonHeader")->height(), screen->viewIfLoaded()->height());
        QVERIFY(click(h, "fullScreenButton"));
        QVERIFY(!screen->isFullScreen());
        // After leaving full screen the lesson is still playing, so the play button pauses it.
        QVERIFY(click(h, "playButton"));
        QVERIFY(!player->playing);
    }

    void anAlbumWithoutLessonsPlaysNothing()
    {
        ScreenHarness h;
        LogCapture log;
        // Album "13" has no lessons: nothing is selected, the player is never called and no alert
        // is shown.
        auto *screen = openLessons(h, "13");
        QVERIFY(screen);
        QTRY_VERIFY(log.contains("getWeiKeTangZhuanJiLBWithParent====success"));
        QCOMPARE(screen->videos().size(), 0);
        QCOMPARE(screen->selectedRow(), -1);
        QVERIFY(playerOf(screen)->calls.isEmpty());
        QVERIFY(h.alertMessages().isEmpty());
    }
};

QTEST_MAIN(TestLessons)
#include "tst_lessons.moc"
