// One line written through Log::write, against handing the same line straight to
// Qt's message output (what every written line costs at least). The message
// handler drops the lines. secrets: how many secrets are registered; sink: whether
// a sink (as a test's log capture) is installed. Aims: a line costs at most 1.5
// times the bare output without secrets, at most 2.5 times with five secrets (a
// run with the sample settings registers seven: the application key, the package
// password, the salt and the kits' keys), sink or not.
#include "Log.h"
#include "Verdict.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {
const QString kLine = QStringLiteral("str====显示开(57)");

void BM_LogWrite(benchmark::State &state)
{
    QStringList secrets;
    for (int i = 0; i < state.range(0); ++i) {
        secrets << QStringLiteral("secret-%1-7f3e9c0a").arg(i);
        Log::addSecret(secrets.last());
    }
    int seen = 0;
    const int sink = state.range(1) ? Log::addSink([&seen](const QString &) { ++seen; }) : 0;
    for (auto _ : state)
        Log::write(kLine);
    if (sink)
        Log::removeSink(sink);
    for (const QString &s : secrets)
        Log::removeSecret(s);
    benchmark::DoNotOptimize(seen);
}
BENCHMARK(BM_LogWrite)->ArgNames({"secrets", "sink"})->Args({0, 0})->Args({5, 0})->Args({5, 1});

void BM_MessageOutput(benchmark::State &state)
{
    const QMessageLogContext context(nullptr, 0, nullptr, "default");
    for (auto _ : state)
        qt_message_output(QtInfoMsg, context, kLine);
}
BENCHMARK(BM_MessageOutput);
}

int main(int argc, char **argv)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    VerdictReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.timeRatio("BM_LogWrite/secrets:0/sink:0", "BM_MessageOutput", "Log::write / message output, no secret", 1.5);
    reporter.timeRatio("BM_LogWrite/secrets:5/sink:0", "BM_MessageOutput", "Log::write / message output, 5 secrets", 2.5);
    reporter.timeRatio("BM_LogWrite/secrets:5/sink:1", "BM_MessageOutput", "Log::write / message output, 5 secrets and a sink",
                       2.5);
    benchmark::Shutdown();
    return 0;
}
