// The tag cloud of the composition search for 1,000 hot keywords
// (BtnView::creatBtnViewWithKeywords: every name measured in the 17-point
// interface font, the rows laid out, one button each with its colour; the
// cloud deleted untimed), against measuring the same 1,000 names alone with
// the same font (QFontMetricsF::horizontalAdvance). The names are Chinese
// keywords of 2 to 9 characters, a few with Latin letters, all different.
// The interface font as the application chooses it. The ratio (cloud / names
// alone) is printed after the runs with its aim (<= 1.5): from the run that
// times the two sides in turn within each iteration, and from the two
// separate runs. The cloud's height alone (BtnView::heightWithKeywords) is
// timed too, for comparison.
#include "Verdict.h"

#include "Application.h"
#include "BtnView.h"

#include <QFontMetricsF>
#include <QGuiApplication>

#include <benchmark/benchmark.h>
#include <memory>

namespace {
constexpr int kKeywords = 1000;

LKList<article_keyword> g_keywords;
QStringList g_names;
double g_ratio = 0;

void fixture()
{
    const QString words[] = {QStringLiteral("春天"),   QStringLiteral("我的妈妈"), QStringLiteral("一件难忘的事"),
                             QStringLiteral("秋游"),   QStringLiteral("我的理想"), QStringLiteral("家乡的变化"),
                             QStringLiteral("小动物"), QStringLiteral("Spring"),   QStringLiteral("写景"),
                             QStringLiteral("一次有趣的实验")};
    for (int i = 0; i < kKeywords; ++i) {
        QString name = words[i % 10];
        if (name.size() < 9)
            name += QString::number(i / 10);  // all different, still short
        auto keyword = std::make_shared<article_keyword>();
        keyword->keywordid = QString::number(i + 1);
        keyword->name = name;
        keyword->count = QString::number(i % 50);
        g_keywords << keyword;
        g_names << name;
    }
}

std::unique_ptr<BtnView> g_cloud;

bool cloud()
{
    g_cloud.reset(BtnView::creatBtnViewWithKeywords(g_keywords));
    return g_cloud->buttons().size() == kKeywords;
}
void emptyCloud()
{
    g_cloud.reset();
}

double namesAlone()
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(17);
    const QFontMetricsF metrics(font);
    double sum = 0;
    for (const QString &name : g_names)
        sum += metrics.horizontalAdvance(name);
    return sum;
}

void BM_TagCloud1000(benchmark::State &state)
{
    timeAlone(state, cloud, emptyCloud, "the cloud has not every tag");
}

void BM_NamesAlone(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(namesAlone());
}

void BM_CloudHeight1000(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(BtnView::heightWithKeywords(g_keywords));
}

void BM_CloudVsNames(benchmark::State &state)
{
    InTurn turns;
    double sink = 0;
    for (auto _ : state)
        if (!turns.once(cloud, emptyCloud, [&] { return (sink += namesAlone()) > 0; }, [] {}))
            state.SkipWithError("the cloud has not every tag");
    benchmark::DoNotOptimize(sink);
    g_ratio = turns.report(state, "cloud", "names");
}

BENCHMARK(BM_TagCloud1000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_NamesAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_CloudHeight1000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_CloudVsNames)->Unit(benchmark::kMillisecond)->MinTime(2.0);
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    chooseInterfaceFont();
    benchmark::Initialize(&argc, argv);
    fixture();
    VerdictReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (g_ratio > 0)
        VerdictReporter::print("tag cloud of 1,000 keywords / names measured alone (in turn)", g_ratio, 1.5);
    reporter.timeRatio("BM_TagCloud1000", "BM_NamesAlone",
                       "tag cloud of 1,000 keywords / names measured alone (separate runs)", 1.5);
    benchmark::Shutdown();
    return 0;
}
