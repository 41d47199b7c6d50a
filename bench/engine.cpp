// The page command engine running a 10,000-line script of show and hide commands
// on 100 Qt Quick items, against a plain loop making the same visibility changes
// on the same items. Reported as the counter "ratio" (engine time / loop time;
// aim: at most 3). When the engine writes its log lines, the loop hands the same
// lines straight to the message output, which every written line costs at least.
#include "Clock.h"
#include "PageCommandEngine.h"
#include "QuickPageElements.h"
#include "Verdict.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQuickItem>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

namespace {
constexpr int kItems = 100;
constexpr int kLines = 10000;

struct Fixture {
    Fixture()
    {
        for (int id = 1; id <= kItems; ++id) {
            auto *i = new QQuickItem(&root);
            i->setProperty("tag", id);
            items.push_back(i);
        }
        QStringList lines;
        for (int n = 0; n < kLines; ++n) {
            const int id = n % kItems + 1;
            const bool show = (n / kItems) % 2 == 1;
            lines << QStringLiteral("%1(%2)").arg(show ? QStringLiteral("显示开") : QStringLiteral("显示关")).arg(id);
            changes.push_back({id - 1, show});
        }
        script = lines.join(QStringLiteral("\r\n"));
        elements = std::make_unique<QuickPageElements>(&root);
        PageCommandEngine::Services s;
        s.elements = elements.get();
        s.clock = &clock;
        engine = std::make_unique<PageCommandEngine>(s);
    }
    void runEngine() { engine->start(script); }
    void runLoop()
    {
        for (const auto &[index, show] : changes)
            items[size_t(index)]->setVisible(show);
    }
    void runLoopWritingTheEngineLines()
    {
        const QMessageLogContext context(nullptr, 0, nullptr, "default");
        for (const QString &line : std::as_const(engineLines))
            qt_message_output(QtInfoMsg, context, line);
        runLoop();
    }
    // The lines one run of the engine writes, as the message output receives them.
    void captureEngineLines()
    {
        static QStringList *capturing = nullptr;
        capturing = &engineLines;
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &line) { capturing->append(line); });
        QLoggingCategory::setFilterRules(QStringLiteral("kw.engine.info=true"));
        engineLines.clear();
        runEngine();
        qInstallMessageHandler(previous);
        capturing = nullptr;
    }
    QQuickItem root;
    std::vector<QQuickItem *> items;
    std::vector<std::pair<int, bool>> changes;
    QStringList engineLines;
    QString script;
    VirtualClock clock;
    std::unique_ptr<QuickPageElements> elements;
    std::unique_ptr<PageCommandEngine> engine;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_EngineScript(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        f.runEngine();
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_EngineScript)->Unit(benchmark::kMillisecond);

void BM_PlainLoop(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        f.runLoop();
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond);

// With the engine's log lines written (to a handler that drops them; the loop
// then writes the same lines) or switched off through the logging rules, as a
// quiet production run would have them.
void BM_EngineVsLoop(benchmark::State &state)
{
    const bool logged = state.range(0) != 0;
    Fixture &f = fixture();
    if (logged && f.engineLines.isEmpty())
        f.captureEngineLines();
    QLoggingCategory::setFilterRules(logged ? QStringLiteral("kw.engine.info=true")
                                            : QStringLiteral("kw.engine.info=false"));
    using clock = std::chrono::steady_clock;
    std::chrono::duration<double> engine{0}, loop{0};
    for (auto _ : state) {
        auto t0 = clock::now();
        f.runEngine();
        auto t1 = clock::now();
        if (logged)
            f.runLoopWritingTheEngineLines();
        else
            f.runLoop();
        auto t2 = clock::now();
        engine += t1 - t0;
        loop += t2 - t1;
    }
    state.counters["engine_ms"] = engine.count() * 1000 / double(state.iterations());
    state.counters["loop_ms"] = loop.count() * 1000 / double(state.iterations());
    state.counters["ratio"] = engine.count() / loop.count();
    if (logged)
        state.counters["lines"] = double(f.engineLines.size());
}
BENCHMARK(BM_EngineVsLoop)->ArgName("logged")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The engine writes its trace lines through the application log; the
    // benchmark measures the engine, not the terminal, so the lines are dropped.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    VerdictReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.ratio("BM_EngineVsLoop/logged:0", "engine / plain loop, engine lines off", 3.0);
    reporter.ratio("BM_EngineVsLoop/logged:1", "engine / plain loop, both writing the engine's lines", 3.0);
    benchmark::Shutdown();
    return 0;
}
