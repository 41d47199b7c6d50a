// A question detail opened over 200 answers in the real offscreen window
// (the screen harness: the fixture server on loopback, every library's
// screens), until its rows are in and every height is final: with pictures,
// the question's and every second answer's (each its own address, a 640 x 480
// JPEG as the pictures that pupils upload are, served by the loopback server, fetched through the picture loader with
// an empty cache each time); without, the same texts and no picture. What is
// timed is the longest stall of the main thread during that run: the longest
// gap between two turns of a zero-interval timer. The ratio (with pictures /
// without) is printed after the runs with its aim (<= 1.5): the main thread
// never waits on a picture, so the pictures add no longer stall than a row's
// own layout. Untimed: making the harness, leaving the screen.
#include "Verdict.h"

#include "LKUtileClass.h"
#include "LKWendaDetailTableViewController.h"
#include "PictureFiles.h"
#include "PictureLoader.h"
#include "ScreenHarness.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <memory>

namespace {
constexpr int kAnswers = 200;

QJsonObject person(int id)
{
    return {{"id", id}, {"name", QStringLiteral("同学%1").arg(id)}, {"face", ""}};
}

QJsonObject pictureAt(const QString &url)
{
    return {{"max", url}, {"min", url}, {"width", 640}, {"height", 480}};
}

// The page of the question and its 200 answers; pictures at base + "/p<i>.jpg".
QJsonObject page(const QString &base, bool pictures)
{
    QJsonArray answers;
    for (int i = 0; i < kAnswers; ++i) {
        const bool withPicture = pictures && i % 2 == 0;
        answers.append(QJsonObject{
            {"id", QString::number(5000 + i)},
            {"author", person(2000 + i % 9)},
            {"text", QStringLiteral("先把分母通分，再把分子相加，最后约分。第%1种想法。").arg(i)},
            {"time", "1733899900"},
            {"parent", "101"},
            {"count", "1"},
            {"image", withPicture ? QJsonValue(pictureAt(base + QStringLiteral("/p%1.jpg").arg(i))) : QJsonValue("")}});
    }
    const QJsonObject ask{{"id", "101"},
                          {"author", person(1001)},
                          {"text", QStringLiteral("这道分数加减法怎么算？1/2 + 1/3 等于多少？")},
                          {"time", "1733899700"},
                          {"grade", "1"},
                          {"subject", "1"},
                          {"money", "5"},
                          {"count", QString::number(kAnswers)},
                          {"adopt", "0"},
                          {"image", pictures ? QJsonValue(pictureAt(base + QStringLiteral("/ask.jpg"))) : QJsonValue("")}};
    return {{"state", 1}, {"result", ""}, {"ask", ask}, {"list", answers}};
}

// The longest gap between two turns of the main thread's event loop while it runs.
class StallWatch
{
public:
    StallWatch()
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = qMax(m_longest, m_clock.nsecsElapsed());
            m_clock.restart();
        });
        m_clock.start();
        m_timer.start();
    }
    double longestSeconds()
    {
        m_longest = qMax(m_longest, m_clock.nsecsElapsed());
        return double(m_longest) / 1e9;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

// One opening; the longest stall in seconds, or a negative value when the
// screen did not come to its final heights.
double openOnce(bool pictures)
{
    ScreenHarness h;
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QTemporaryDir cache;
    PictureLoader::setShared(std::make_shared<PictureLoader>(cache.path()));
    LKUtileClass::saveAppInitWithInitDic(ScreenHarness::samples().answerFor({{"action", "app_init"}}));
    LKUtileClass::saveUserInformationWithUserDic({{"id", 1009}, {"username", "bench"}, {"password", "x"}});
    const QByteArray jpeg = PictureFiles::encoded(PictureFiles::halves(640, 480), "jpg");
    h.server.onPath(QStringLiteral("/ask.jpg"), [jpeg](const FixtureServer::Request &r) {
        return FixtureServer::file(r, jpeg, true, "image/jpeg");
    });
    for (int i = 0; i < kAnswers; i += 2)
        h.server.onPath(QStringLiteral("/p%1.jpg").arg(i), [jpeg](const FixtureServer::Request &r) {
            return FixtureServer::file(r, jpeg, true, "image/jpeg");
        });
    const QString base = h.server.url(QStringLiteral("")).toString();
    h.server.onAction(QStringLiteral("ask_reply_list"), FixtureServer::json(page(base, pictures)));

    double stall = -1;
    {
        StallWatch watch;
        auto *detail = h.push<LKWendaDetailTableViewController>(QStringLiteral("LKWendaDetailTableViewController"),
                                                                {{QStringLiteral("askid"), QStringLiteral("101")}});
        const bool done = detail && h.waitForView(detail) &&
                          QTest::qWaitFor(
                              [detail] {
                                  return detail->askReplyList()->count() == kAnswers &&
                                         !detail->list()->isHeaderRefreshing() &&
                                         !detail->pictureSizes()->isFetching();
                              },
                              60000);
        if (done)
            stall = watch.longestSeconds();
    }
    PictureLoader::setShared(nullptr);
    return stall;
}

double g_with = -1, g_without = -1;

void BM_QuestionDetail_LongestStall(benchmark::State &state)
{
    const bool pictures = state.range(0) != 0;
    double longest = 0;
    for (auto _ : state) {
        const double stall = openOnce(pictures);
        if (stall < 0) {
            state.SkipWithError("the heights did not become final");
            return;
        }
        state.SetIterationTime(stall);
        longest += stall;
    }
    (pictures ? g_with : g_without) = longest / double(state.iterations());
}

BENCHMARK(BM_QuestionDetail_LongestStall)
    ->ArgName("pictures")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    VerdictReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (g_with > 0 && g_without > 0)
        VerdictReporter::print("longest main-thread stall, 200 answers with pictures / without", g_with / g_without,
                               1.5);
    benchmark::Shutdown();
    return 0;
}
