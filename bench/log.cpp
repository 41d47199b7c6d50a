// One line written through Log::write, against handing the same line straight to
// Qt's message output (what every written line costs at least). The message
// handler drops the lines. secrets: how many secrets are registered; sink: whether
// a sink (as a test's log capture) is installed.
#include "Log.h"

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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
