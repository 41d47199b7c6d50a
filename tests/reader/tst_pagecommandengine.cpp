/*
 * Tests the page command engine and the PageScript helpers it uses: line parsing, splitting at CR
 * LF, reading numbers, and scripts run against fakes. Page puts fake elements, sounds and a movie
 * player into the engine's services, and all three write to one shared journal, so a test reads
 * the order of every effect from one list. The test environment's virtual clock drives delays, and
 * the random service returns whatever randomValue holds at the time of the call. A test calls
 * start with a script, then advances the clock or finishes a fake sound or movie, and checks the
 * journal, the engine's state and the queue of lines still waiting.
 */
#include "EngineFakes.h"
#include "Hash.h"
#include "LKSqlParserPages.h"
#include "NotificationCenter.h"
#include "PageCommandEngine.h"
#include "TestEnvironment.h"

#include <QtTest>
#include <cmath>
#include <numbers>

namespace {
// A 320 x 568 point screen, vhvalue 0.7: 0.32 points a horizontal unit,
// (568 - 64) * 0.7 / 1000 = 0.3528 points a vertical unit.
double points(int units, bool vertical)
{
    // For example, 100 vertical units give 100 * 504 * 0.7 / 1000 = 35.28 points, and 100
    // horizontal units give 32 points.
    return vertical ? units * 504 * 0.7 / 1000.0 : units * 320 / 1000.0;
}
const QString CRLF = QStringLiteral("\r\n");
}
// Lets ElementGeometry be a column type in animation_data and be read back through QFETCH.
Q_DECLARE_METATYPE(ElementGeometry)

// One page: elements 1..9, 3 hidden; 7 runs a script that shows 1 and 2; 8 runs
// itself again; 6 has a script too short to be a hot spot.
struct Page {
    // All three fakes get the same journal, so shows, sounds and movies appear in one list in the
    // order the engine called them.
    Page()
        : elements(&journal), sounds(&journal), movies(&journal)
    {
        // Only ids 1 to 9 exist, so ids such as 0, 42 or 99 name no element and commands on them
        // do nothing.
        for (int id = 1; id <= 9; ++id)
            elements.elements[id] = FakeElement{};
        elements.elements[3].visible = false;
        // The fields are x, y, width, height, rotation and alpha, in the order the animation test
        // compares them; the "=3" row copies all of them.
        elements.elements[3].geometry = {1, 2, 3, 4, 0.25, 0.3};
        // Element 5 is the one every animation row moves, so "=" keeps these values.
        elements.elements[5].geometry = {10, 20, 30, 40, 0.5, 0.8};
        // 执行(7) splices these two lines in, so the journal shows "show 1" and then "show 2".
        elements.elements[7].script = "显示开(1)" + CRLF + "显示开(2)";
        // Each run of element 8 queues 执行(8) again ahead of its own 显示开(2), which is how
        // spliceBound reaches the bound.
        elements.elements[8].script = "执行(8)" + CRLF + "显示开(2)";
        // This line has no parenthesis, so it is no command, and 执行(6) adds nothing.
        elements.elements[6].script = "执行";
        PageCommandEngine::Services s;
        s.elements = &elements;
        s.sounds = &sounds;
        s.movies = &movies;
        s.clock = env.clock.get();
        // The lambda reads randomValue at each call, so a test can set it after Page is built, as
        // recognise does.
        s.random = [this] { return randomValue; };
        // The log lines checked in recognise contain this "media/" path.
        s.mediaPath = [](const QString &id) { return "media/" + id; };
        s.points = points;
        // The engine is built last, once every service it needs is set.
        engine = std::make_unique<PageCommandEngine>(s);
    }
    TestEnvironment env;
    QStringList journal;
    FakeElements elements;
    FakeSoundLoader sounds;
    FakeMoviePlayer movies;
    quint32 randomValue = 0;
    // Declared last, so it is destroyed first, while the fakes it still calls are alive.
    std::unique_ptr<PageCommandEngine> engine;
};

class TestPageCommandEngine : public QObject
{
    Q_OBJECT
private slots:
    void parsing_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("command");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("plain") << "显示开(3,4)" << true << "显示开" << QStringList{"3", "4"};
        QTest::newRow("kept as written") << "音频( 12 ,等待)" << true << "音频" << QStringList{" 12 ", "等待"};
        // An empty pair of parentheses gives one empty argument, not an empty list.
        QTest::newRow("empty arguments") << "显示开()" << true << "显示开" << QStringList{""};
        QTest::newRow("after the parenthesis") << "显示开(3)显示开(4)" << true << "显示开" << QStringList{"3"};
        QTest::newRow("no closing") << "延时(2" << true << "延时" << QStringList{"2"};
        QTest::newRow("no parenthesis") << "显示开" << false << "" << QStringList{};
        // A closing parenthesis ahead of the opening one still makes a command, as long as an
        // opening one follows; the next row has none.
        QTest::newRow("closing first") << "显示开)3(4)" << true << "显示开" << QStringList{"3"};
        QTest::newRow("closing only") << "显示开)3" << false << "" << QStringList{};
    }
    void parsing()
    {
        QFETCH(QString, line);
        QFETCH(bool, command);
        QFETCH(QString, word);
        QFETCH(QStringList, arguments);
        const PageScript::Line l = PageScript::parseLine(line);
        QCOMPARE(l.hasParenthesis, command);
        QCOMPARE(l.word.toString(), word);
        QCOMPARE(l.argumentList(), arguments);
    }

    void splitting_data()
    {
        // Lines end at CR LF only; a CR or LF alone stays in its line.
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("one line") << "显示开(3)" << QStringList{"显示开(3)"};
        // An empty script is still one line, an empty one.
        QTest::newRow("empty") << "" << QStringList{""};
        // A trailing CR LF starts one more line, which is empty.
        QTest::newRow("trailing CR LF") << "a" + CRLF + "b" + CRLF << QStringList{"a", "b", ""};
        QTest::newRow("empty lines") << CRLF + CRLF + "c" << QStringList{"", "", "c"};
        QTest::newRow("CR or LF alone") << "a\rb\nc" + CRLF + "\r" << QStringList{"a\rb\nc", "\r"};
        // Only a CR directly before an LF ends a line, so in "a\r\r\n" the first CR stays in the
        // line.
        QTest::newRow("CR CR LF") << "a\r" + CRLF + "b\n\r" << QStringList{"a\r", "b\n\r"};
    }
    void splitting()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, lines);
        QStringList split;
        for (QStringView l : PageScript::splitLineViews(script))
            split << l.toString();
        QCOMPARE(split, lines);
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("integer");
        QTest::addColumn<double>("decimal");
        QTest::newRow("digits") << "12" << 12 << 12.0;
        QTest::newRow("leading space, trailing text") << "  7x" << 7 << 7.0;
        QTest::newRow("negative") << "-3" << -3 << -3.0;
        QTest::newRow("fraction") << "0.5" << 0 << 0.5;
        QTest::newRow("bare fraction") << ".5" << 0 << 0.5;
        QTest::newRow("exponent") << "1e2" << 1 << 100.0;
        QTest::newRow("none") << "abc" << 0 << 0.0;
        QTest::newRow("empty") << "" << 0 << 0.0;
        QTest::newRow("reference") << "=3" << 0 << 0.0;
        // The integer saturates at INT_MAX, while the decimal keeps the full value.
        QTest::newRow("too large") << "99999999999" << INT_MAX << 99999999999.0;
        // 1e999 overflows a double, so its decimal value is 0, while the integer still reads the
        // leading 1.
        QTest::newRow("not finite") << "1e999" << 1 << 0.0;
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(int, integer);
        QFETCH(double, decimal);
        QCOMPARE(PageScript::leadingInt(text), integer);
        QCOMPARE(PageScript::decimalValue(text), decimal);
    }

    // Scripts that run to their end in one go: the journal of what they did.
    void commands_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("show and hide, trailing CR LF")
            << "显示开(3,4)" + CRLF + "显示关(5)" + CRLF << QStringList{"show 3", "show 4", "hide 5"};
        QTest::newRow("toggle twice") << "显示开关(3)" + CRLF + "显示开关(3)" << QStringList{"show 3", "hide 3"};
        QTest::newRow("toggle takes the first id only") << "显示开关(4,3)" << QStringList{"hide 4"};
        // The ids are read by their leading integer: empty, "abc" and "=2" all read as 0 (see the
        // "reference" row), 0 names nothing, and 99 has no element, so no line reaches the
        // journal.
        QTest::newRow("ids naming nothing; 0 names nothing")
            << "显示关(,abc,99,0,=2)" << QStringList{};
        QTest::newRow("leading integer of an id") << "显示关( 4x)" << QStringList{"hide 4"};
        // None of these lines runs, 跳转 included: the engine leaves jumps to the routing that
        // postTapped does.
        QTest::newRow("lines without a command, unknown words, jumps")
            << "显示开" + CRLF + "跳转(4)" + CRLF + "单步动画(1)" + CRLF + "隐藏(3)" + CRLF + "(3)" + CRLF + CRLF + "显示开(4)"
            << QStringList{"show 4"};
        QTest::newRow("text after the closing parenthesis") << "显示开(3)显示关(4)" << QStringList{"show 3"};
        // Element 7's two lines run first, then the rest of the tapped script.
        QTest::newRow("执行 splices before the rest")
            << "执行(7)" + CRLF + "显示关(9)" << QStringList{"show 1", "show 2", "hide 9"};
        QTest::newRow("执行 of no script, of id 0, of no element")
            << "执行(6)" + CRLF + "执行()" + CRLF + "执行(42)" + CRLF + "显示开(3)" << QStringList{"show 3"};
        QTest::newRow("音频 播放") << "音频(12,播放)" << QStringList{"load 12", "play 12"};
        QTest::newRow("音频 alone loads silently") << "音频(12)" << QStringList{"load 12"};
        QTest::newRow("音频 暂停") << "音频(12,暂停)" << QStringList{"load 12", "pause 12"};
        // Stopping rewinds the sound first, so the next play starts again from the beginning.
        QTest::newRow("音频 停止") << "音频(12,停止)" << QStringList{"load 12", "rewind 12", "stop 12"};
        QTest::newRow("音频 other action") << "音频(12,x,响)" << QStringList{"load 12"};
        // Loading a new sound rewinds and stops the sound that is playing before the new one
        // loads.
        QTest::newRow("音频 replaces the playing sound")
            << "音频(11,播放)" + CRLF + "音频(12)"
            << QStringList{"load 11", "play 11", "rewind 11", "stop 11", "load 12"};
        // 404 is put on the fake's missing list in commands, so nothing is journaled and the
        // script goes on.
        QTest::newRow("音频 of a missing file, then on")
            << "音频(404,播放)" + CRLF + "显示开(3)" << QStringList{"show 3"};
        QTest::newRow("等待 on a missing file goes on at once")
            << "音频(404,等待)" + CRLF + "显示开(3)" << QStringList{"show 3"};
        // Each of these delays reads as zero or less, so none of them waits.
        QTest::newRow("延时 0, non-numeric, negative")
            << "延时(0)" + CRLF + "延时(abc)" + CRLF + "延时(-5)" + CRLF + "显示开(3)" << QStringList{"show 3"};
    }
    void commands()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, expected);
        Page page;
        page.sounds.missing << "404";
        // Scripts here contain no wait, so start runs each of them to its end before it returns.
        page.engine->start(script);
        QCOMPARE(page.journal, expected);
        QCOMPARE(page.engine->state(), PageCommandEngine::State::Idle);
        QVERIFY(page.engine->queue().isEmpty());
    }

    void recognise_data()
    {
        // The random value modulo the number of 认读 arguments picks the sound: for example 4 mod 3
        // = 1 picks the second, "22".
        QTest::addColumn<quint32>("random");
        QTest::addColumn<QString>("sound");
        QTest::newRow("0 -> first") << 0u << "21";
        QTest::newRow("4 mod 3 -> second") << 4u << "22";
        QTest::newRow("large -> third") << 4294967294u << "23";  // 4294967294 mod 3 = 2
    }
    void recognise()
    {
        QFETCH(quint32, random);
        QFETCH(QString, sound);
        Page page;
        page.randomValue = random;
        LogCapture log;
        page.engine->start("认读(21,22,23)" + CRLF + "显示开(3)");
        // Played without waiting: the next line ran at once.
        QCOMPARE(page.journal, (QStringList{"load " + sound, "play " + sound, "show 3"}));
        QVERIFY(log.contains("认读，认读(21,22,23)"));
        QVERIFY(log.contains("media/" + sound));
    }

    void waitForSound()
    {
        Page page;
        LogCapture log;
        page.engine->start("音频(12,等待)" + CRLF + "显示开(3)");
        QCOMPARE(page.journal, (QStringList{"load 12", "play 12"}));
        // The engine stops at the awaited sound and keeps the remaining line in its queue.
        QCOMPARE(page.engine->state(), PageCommandEngine::State::WaitingSound);
        QCOMPARE(page.engine->queue(), QStringList{"显示开(3)"});
        QVERIFY(log.contains("self.player.duration===>3.5"));
        page.env.clock->advance(600'000);  // time alone never resumes it
        QCOMPARE(page.journal.size(), 2);
        // Only the awaited sound finishing resumes the queue, and the next line runs inside this
        // call.
        page.sounds.sound("12")->finish();
        QCOMPARE(page.journal.last(), QString("show 3"));
        QCOMPARE(page.engine->state(), PageCommandEngine::State::Idle);
        QVERIFY(log.contains("第二次    ：显示开(3)"));
    }

    void waitOnSoundThatFailsLater()
    {
        Page page;
        page.engine->start("音频(12,等待)" + CRLF + "显示开(3)");
        page.sounds.sound("12")->finish(false);  // the backend found the file unplayable
        // A finish that reports failure resumes the queue just like a normal end.
        QCOMPARE(page.journal.last(), QString("show 3"));
    }

    void twoWaitsInOneScript()
    {
        Page page;
        page.engine->start("音频(12,等待)" + CRLF + "显示开(3)" + CRLF + "音频(13,等待)" + CRLF + "显示开(4)");
        page.sounds.sound("12")->finish();
        // The second 音频 rewinds and stops sound 12 before it loads 13, by the same rule as
        // replacing a playing sound.
        QCOMPARE(page.journal, (QStringList{"load 12", "play 12", "show 3", "rewind 12", "stop 12", "load 13", "play 13"}));
        page.sounds.sound("13")->finish();
        QCOMPARE(page.journal.last(), QString("show 4"));
        QCOMPARE(page.engine->state(), PageCommandEngine::State::Idle);
    }

    void soundEndingInsidePlay()
    {
        // A player that reports the end from inside play() must not break the walk.
        Page page;
        // The fake reports the end from inside play, so both waits pass inside start and the whole
        // script runs in one go.
        page.sounds.endOnPlay = true;
        page.engine->start("音频(12,等待)" + CRLF + "显示开(3)" + CRLF + "音频(13,等待)" + CRLF + "显示开(4)");
        QCOMPARE(page.journal, (QStringList{"load 12", "play 12", "show 3", "rewind 12", "stop 12", "load 13", "play 13", "show 4"}));
        QCOMPARE(page.engine->state(), PageCommandEngine::State::Idle);
    }

    void onlyTheAwaitedSoundResumes()
    {
        Page page;
        // A sound playing on its own: its end is no reason to cut a delay short.
        page.engine->start("音频(13,播放)" + CRLF + "延时(5)" + CRLF + "显示开(3)");
        // Sound 13 was not awaited, so its end leaves the engine waiting on the delay.
        page.sounds.sound("13")->finish();
        QCOMPARE(page.engine->state(), PageCommandEngine::State::WaitingDelay);
        QVERIFY(!page.journal.contains("show 3"));
        page.env.clock->advance(5000);
        QCOMPARE(page.journal.last(), QString("show 3"));
    }

    void delayEdges_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<int>("ms");
        QTest::newRow("2 seconds") << "2" << 2000;
        // The leading integer is used: 1.9 reads as 1, which gives 1000 ms.
        QTest::newRow("fraction cut to 1 second") << "1.9" << 1000;
        QTest::newRow("leading integer") << "3秒" << 3000;
    }
    void delayEdges()
    {
        QFETCH(QString, argument);
        QFETCH(int, ms);
        Page page;
        page.engine->start("显示开(4)" + CRLF + "延时(" + argument + ")" + CRLF + "显示开(3)");
        QCOMPARE(page.journal, QStringList{"show 4"});
        // Stopping 1 ms short, for example at 1999 of 2000 ms, shows that the next line waits for
        // the full delay and no longer.
        page.env.clock->advance(ms - 1);
        QCOMPARE(page.journal, QStringList{"show 4"});
        QCOMPARE(page.engine->state(), PageCommandEngine::State::WaitingDelay);
        page.env.clock->advance(1);
        QCOMPARE(page.journal, (QStringList{"show 4", "show 3"}));
        QCOMPARE(page.engine->state(), PageCommandEngine::State::Idle);
    }

    void newScriptReplacesWaitingOne_data()
    {
        QTest::addColumn<QString>("waiting");
        QTest::newRow("waiting on a sound") << "音频(12,等待)" + CRLF + "显示开(3)";
        QTest::newRow("waiting on a delay") << "延时(1)" + CRLF + "显示开(3)";
        QTest::newRow("waiting on a movie") << "视频(30)" + CRLF + "显示开(3)";
    }
    void newScriptReplacesWaitingOne()
    {
        QFETCH(QString, waiting);
        Page page;
        page.engine->start(waiting);
        QVERIFY(page.engine->state() != PageCommandEngine::State::Idle);
        // Starting a new script while waiting drops the old queue; the new script waits on its own
        // 2 s delay.
        page.engine->start("延时(2)" + CRLF + "显示开(4)");
        QCOMPARE(page.engine->queue(), QStringList{"显示开(4)"});
        // Whatever the old script waited for comes now and must change nothing.
        if (FakeSound *s = page.sounds.sound("12")) {
            QVERIFY(s->playing);  // a replaced script's sound plays on
            s->finish();
        }
        // The old script's movie ending here must not resume the new queue.
        page.movies.end();
        page.env.clock->advance(1000);
        QVERIFY(!page.journal.contains("show 3"));
        QVERIFY(!page.journal.contains("show 4"));
        page.env.clock->advance(1000);
        QCOMPARE(page.journal.last(), QString("show 4"));
        QVERIFY(!page.journal.contains("show 3"));
        // No timer is left, so the old 1 s delay was cancelled rather than left to fire.
        QCOMPARE(page.env.clock->pendingCount(), 0);
    }

    void tapFromInsideALine()
    {
        // A new script that arrives while a line is running (delivered from inside
        // a call to the page) replaces the queue; the old line removes nothing of it.
        Page page;
        bool tapped = false;
        // The hook runs while "显示开(1,2)" shows element 1, so the new script starts in the middle
        // of that line.
        page.elements.onSetVisible = [&](int id, bool) {
            if (id == 1 && !tapped) {
                tapped = true;
                page.engine->start("显示关(7)" + CRLF + "显示关(8)");
            }
        };
        page.engine->start("显示开(1,2)" + CRLF + "显示开(4)");
        // "show 2" and "show 4" never run: the old line gives way to the queue that replaced it.
        QCOMPARE(page.journal, (QStringList{"show 1", "hide 7", "hide 8"}));
        QCOMPARE(page.engine->state(), PageCommandEngine::State::Idle);
    }

    void spliceBound()
    {
        // Element 8 runs itself again: every splice adds one "显示开(2)"; after
        // 64 splices the next 执行 is dropped and the rest of the queue runs.
        Page page;
        LogCapture log;
        page.engine->start("执行(8)" + CRLF + "显示开(1)");
        // The bound stops the splicing at kMaxSplices, and the journal shows it is 64.
        QCOMPARE(page.engine->splices(), PageCommandEngine::kMaxSplices);
        QCOMPARE(page.journal.count("show 2"), 64);
        QCOMPARE(page.journal.last(), QString("show 1"));
        QCOMPARE(page.engine->state(), PageCommandEngine::State::Idle);
        // The bound belongs to one tapped script: the next one splices afresh.
        page.journal.clear();
        page.engine->start("执行(7)");
        // The count starts again at each start, so one splice reads as 1.
        QCOMPARE(page.engine->splices(), 1);
        QCOMPARE(page.journal, (QStringList{"show 1", "show 2"}));
    }

    void video()
    {
        Page page;
        page.engine->start("视频(30)" + CRLF + "显示开(3)");
        QCOMPARE(page.journal, QStringList{"movie 30.mp4"});
        QCOMPARE(page.engine->state(), PageCommandEngine::State::PlayingVideo);
        // A sound ending meanwhile neither resumes nor plays the movie again.
        page.engine->start("音频(12,播放)" + CRLF + "视频(30)" + CRLF + "显示开(3)");
        page.sounds.sound("12")->finish();
        QCOMPARE(page.journal.count("movie 30.mp4"), 2);
        QVERIFY(!page.journal.contains("show 3"));
        page.movies.end();
        QCOMPARE(page.journal.last(), QString("show 3"));
        QCOMPARE(page.engine->state(), PageCommandEngine::State::Idle);
        page.movies.end();  // a second report of the same end changes nothing
        QCOMPARE(page.journal.count("show 3"), 1);
    }

    void videoFileIsMovedOnce()
    {
        Page page;
        PageCommandEngine::Services s;
        s.elements = &page.elements;
        s.movies = &page.movies;
        s.clock = page.env.clock.get();
        LKSqlParserPages parser(page.env.dir.path());
        parser.setPart("http://127.0.0.1/book.zip", "77");
        QVERIFY(QDir().mkpath(parser.bookFolder()));
        s.mediaPath = [&parser](const QString &id) { return parser.mediaFilePath(id); };
        PageCommandEngine engine(s);
        // The media file is a hidden name, "." plus the upper-case MD5 of the id, the test salt
        // and the part id, inside the book folder.
        const QString file = parser.bookFolder() + "/." + Hash::md5Upper("30testsalt77");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("movie");
        }
        LogCapture log;
        // Before playing, the engine renames the file by adding ".mp4", which the log records.
        engine.start("视频(30)");
        QCOMPARE(page.movies.paths.last(), file + ".mp4");
        QVERIFY(!QFile::exists(file));
        QVERIFY(QFile::exists(file + ".mp4"));
        QVERIFY(log.contains("unzipfileto:" + file + ".mp4"));
        page.movies.end();
        // The bare file is gone by now, and the existing .mp4 is played without another rename.
        engine.start("视频(30)");  // moved already: the .mp4 plays again
        QCOMPARE(page.movies.paths.size(), 2);
        QCOMPARE(page.movies.paths.last(), file + ".mp4");
    }

    void animation_data()
    {
        // The arguments are id, x, y, width, height, rotation in degrees, alpha and seconds;
        // positions go through points, so 100 means 32 horizontally and 35.28 vertically.
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<ElementGeometry>("to");
        QTest::addColumn<double>("seconds");
        const double pi = std::numbers::pi;
        QTest::newRow("numbers keep their positions")
            << "5,100,100,200,200,0,1,2"
            << ElementGeometry{points(100, false), points(100, true), points(200, false), points(200, true), 0, 1} << 2.0;
        // A 90-degree rotation becomes pi / 2 radians.
        QTest::newRow("= keeps the frame and alpha, turns 90 degrees")
            << "5,=,=,=,=,90,=,1" << ElementGeometry{10, 20, 30, 40, pi / 2, 0.8} << 1.0;
        QTest::newRow("=3 takes everything of view 3")
            << "5,=3,=3,=3,=3,=3,=3,0.5" << ElementGeometry{1, 2, 3, 4, 0.25, 0.3} << 0.5;
        // "=99" and "=0" name no element and "=x" no id, so each gives 0; "=" as the seconds gives
        // 0.
        QTest::newRow("= naming no view gives 0")
            << "5,=99,=0,=x,=,=,=,=" << ElementGeometry{0, 0, 0, 40, 0.5, 0.8} << 0.0;
        QTest::newRow("missing positions count as 0")
            << "5,100" << ElementGeometry{0, points(100, true), 0, 0, 0, 0} << 0.0;
        // Negative sizes and a negative duration are raised to 0.
        QTest::newRow("negative sizes become 0")
            << "5,=,=,-10,-10,=,=,-1" << ElementGeometry{10, 20, 0, 0, 0.5, 0.8} << 0.0;
    }
    void animation()
    {
        QFETCH(QString, arguments);
        QFETCH(ElementGeometry, to);
        QFETCH(double, seconds);
        Page page;
        page.engine->start("同步动画(" + arguments + ")" + CRLF + "显示开(3)");
        // The animation starts and the next line runs at once, without waiting for it.
        QCOMPARE(page.journal, (QStringList{"animate 5", "show 3"}));  // the next line does not wait
        const ElementGeometry got = page.elements.animations.first().second;
        QCOMPARE(got.x, to.x);
        QCOMPARE(got.y, to.y);
        QCOMPARE(got.width, to.width);
        QCOMPARE(got.height, to.height);
        QCOMPARE(got.rotation, to.rotation);
        QCOMPARE(got.alpha, to.alpha);
        QCOMPARE(page.elements.animationSeconds.first(), seconds);
    }

    void animationOddities()
    {
        Page page;
        LogCapture log;
        page.engine->start("同步动画(5,1,2,3,4,5,1,1,9,9)" + CRLF + "同步动画(42,1)" + CRLF + "同步动画(=5,1)");
        // Only the first line animates: element 42 does not exist, and "=5" reads as id 0.
        QCOMPARE(page.elements.animations.size(), 1);  // no view 42; "=5" names id 0
        QCOMPARE(log.lines.count("这个不应该显示，动画应该没有这个属性，如果显示则为数据库错误"), 2);
    }

    void tappedScriptsRoute_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("notification");
        // Only a script whose first line is 跳转 goes to pageController, whatever follows; any other
        // script goes to pageContent, and the whole script is the object that is posted.
        QTest::newRow("jump") << "跳转(3)" << "pageController";
        QTest::newRow("jump then more lines") << "跳转(2)" + CRLF + "显示开(4)" << "pageController";
        QTest::newRow("page command") << "显示开(3)" << "pageContent";
        QTest::newRow("jump not first") << "显示开(3)" + CRLF + "跳转(2)" << "pageContent";
    }
    void tappedScriptsRoute()
    {
        QFETCH(QString, script);
        QFETCH(QString, notification);
        QObject observer;
        QStringList got;
        // An observer on each of the two names means a script sent the wrong way shows up in got.
        for (const char *name : {"pageController", "pageContent"}) {
            const QString n = QString::fromLatin1(name);
            NotificationCenter::defaultCenter().addObserver(&observer, n, [&got, n](const QVariant &o) {
                got << n + ":" + o.toString();
            });
        }
        PageScript::postTapped(script);
        QCOMPARE(got, QStringList{notification + ":" + script});
    }

    void discardingThePageStopsItsSound()
    {
        Page page;
        page.engine->start("音频(12,等待)" + CRLF + "延时(3)");
        // Destroying the engine stops the sound it was waiting on and leaves no live sound in the
        // fake.
        page.engine.reset();
        QCOMPARE(page.journal.last(), QString("stop 12"));
        QVERIFY(page.sounds.live.isEmpty());
    }
};

// Everything runs against fakes and the virtual clock, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestPageCommandEngine)
#include "tst_pagecommandengine.moc"
