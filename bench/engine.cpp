// The page command engine running a 10,000-line script of show and hide commands
// on 100 Qt Quick items, against a plain loop making the same visibility changes
// on the same items. Reported as the counter "ratio" (engine time / loop time).
#include "Clock.h"
#include "PageCommandEngine.h"
#include "QuickPageElements.h"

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
    QQuickItem root;
    std::vector<QQuickItem *> items;
    std::vector<std::pair<int, bool>> changes;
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

// With the engine's log lines written (to a handler that drops them) or switched
// off through the logging rules, as a quiet production run would have them.
void BM_EngineVsLoop(benchmark::State &state)
{
    QLoggingCategory::setFilterRules(state.range(0) ? QStringLiteral("kw.engine.info=true")
                                                    : QStringLiteral("kw.engine.info=false"));
    using clock = std::chrono::steady_clock;
    Fixture &f = fixture();
    std::chrono::duration<double> engine{0}, loop{0};
    for (auto _ : state) {
        auto t0 = clock::now();
        f.runEngine();
        auto t1 = clock::now();
        f.runLoop();
        auto t2 = clock::now();
        engine += t1 - t0;
        loop += t2 - t1;
    }
    state.counters["engine_ms"] = engine.count() * 1000 / double(state.iterations());
    state.counters["loop_ms"] = loop.count() * 1000 / double(state.iterations());
    state.counters["ratio"] = engine.count() / loop.count();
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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
