// Start-up time: from starting the process to the first frame of its main
// window, for the application (sample settings, store lookup refused at once)
// and for a minimal Qt Quick window started the same way. The ratio counter of
// BM_StartupRatio is application / minimal (aim: at most 1.5).
//
// Run offscreen: QT_QPA_PLATFORM=offscreen build/bench/bench_startup
#include "Verdict.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {
struct Run {
    QString program;
    QStringList arguments;
};

QTemporaryDir &home()
{
    static QTemporaryDir dir;
    return dir;
}

// The sample settings, with the store lookup pointing at a closed port.
QString benchConfig()
{
    static QString path;
    if (!path.isEmpty())
        return path;
    QFile in(QStringLiteral(KW_SAMPLE_CONFIG));
    in.open(QIODevice::ReadOnly);
    QJsonObject settings = QJsonDocument::fromJson(in.readAll()).object();
    settings.insert(QStringLiteral("storeLookupUrl"), QStringLiteral("http://127.0.0.1:9/store/lookup"));
    path = home().filePath(QStringLiteral("bench.json"));
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(QJsonDocument(settings).toJson());
    return path;
}

// Seconds from starting the process to its "first-frame" line; negative on failure.
double timeToFirstFrame(const Run &run)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home().filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home().filePath(QStringLiteral("cache")));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(run.program, run.arguments + QStringList{QStringLiteral("--quit-after-first-frame")});
    double seconds = -1;
    QByteArray out;
    while (process.waitForReadyRead(10000)) {
        out += process.readAllStandardOutput();
        if (out.contains("first-frame")) {
            seconds = timer.nsecsElapsed() / 1e9;
            break;
        }
    }
    if (!process.waitForFinished(10000))
        process.kill();
    return seconds;
}

const Run kApplication{QStringLiteral(KW_APP_EXE), {QStringLiteral("--config"), QString()}};
const Run kMinimal{QStringLiteral(KW_MINIMAL_EXE), {}};

Run application()
{
    Run r = kApplication;
    r.arguments[1] = benchConfig();
    return r;
}

void measure(benchmark::State &state, const Run &run)
{
    for (auto _ : state) {
        const double s = timeToFirstFrame(run);
        if (s < 0) {
            state.SkipWithError("no first frame");
            return;
        }
        state.SetIterationTime(s);
    }
}

void BM_StartupMinimalQuick(benchmark::State &state) { measure(state, kMinimal); }
void BM_StartupApplication(benchmark::State &state) { measure(state, application()); }

// Both, alternately, so the machine's load touches them alike.
void BM_StartupRatio(benchmark::State &state)
{
    double app = 0, minimal = 0;
    for (auto _ : state) {
        const double m = timeToFirstFrame(kMinimal);
        const double a = timeToFirstFrame(application());
        if (m < 0 || a < 0) {
            state.SkipWithError("no first frame");
            return;
        }
        minimal += m;
        app += a;
        state.SetIterationTime(a);
    }
    state.counters["application_ms"] = 1000 * app / double(state.iterations());
    state.counters["minimal_ms"] = 1000 * minimal / double(state.iterations());
    state.counters["ratio"] = app / minimal;
}
}

BENCHMARK(BM_StartupMinimalQuick)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartupApplication)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartupRatio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    VerdictReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.ratio("BM_StartupRatio", "start-up / minimal Qt Quick window", 1.5);
    benchmark::Shutdown();
    return 0;
}
