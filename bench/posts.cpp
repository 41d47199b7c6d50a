// The row heights of 1,000 picture posts (LKJiaoliuTableViewCell2::heightForRowWithPic:
// mixed picture counts from none to nine, long Chinese texts of 40 to 400
// characters) against measuring the same texts alone with the same font and
// box (QFontMetricsF::boundingRect, 15 px, 320 x 999, word wrap): the texts
// of the posts with pictures, since a post without pictures measures nothing.
// The interface font as the application chooses it. The ratio (heights /
// texts alone) is printed after the runs, with its aim (<= 1.5): from the run
// that times the two sides in turn within each iteration (a loaded machine
// then slows both alike), and from the two separate runs.
#include "Verdict.h"

#include "Application.h"
#include "LKJiaoliuTableViewCell2.h"
#include "CellText.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {
constexpr int kPosts = 1000;

QList<std::shared_ptr<LKPic>> g_posts;
QStringList g_texts;  // the texts of the posts with pictures
double g_ratio = 0;

void fixture()
{
    const QString sentences[] = {
        QStringLiteral("今天我们全班同学一起去公园春游，看到了好多美丽的花朵和小鸟。"),
        QStringLiteral("老师教我们用树叶拼出小动物，我拼了一只小兔子，大家都说很像！"),
        QStringLiteral("周末和爸爸妈妈去爬山，山顶的风景真美，我还拍了很多照片。"),
        QStringLiteral("这是我第一次自己做的手工作品，虽然不太完美，但是我很开心。"),
        QStringLiteral("Science 课上我们做了火山喷发的小实验, 泡沫一下子冒了出来。"),
    };
    for (int i = 0; i < kPosts; ++i) {
        auto pic = std::make_shared<LKPic>();
        QString text;
        const int length = 40 + (i * 37) % 361;
        for (int k = 0; text.size() < length; ++k)
            text += sentences[(i + k) % 5];
        text.truncate(length);
        pic->text = text;
        QJsonArray images;
        for (int n = 0; n < i % 10; ++n)
            images.append(QJsonObject{{"max", "http://127.0.0.1:8321/static/pic1.jpg"},
                                      {"min", "http://127.0.0.1:8321/static/pic1_min.jpg"},
                                      {"width", 320},
                                      {"height", 240}});
        pic->images = images;
        g_posts << pic;
        if (!images.isEmpty())
            g_texts << text;
    }
}

double heights()
{
    double sum = 0;
    for (const auto &pic : g_posts)
        sum += LKJiaoliuTableViewCell2::heightForRowWithPic(*pic);
    return sum;
}

double textsAlone()
{
    const QFontMetricsF metrics(CellText::font(LKJiaoliuTableViewCell2::kTextPixelSize));
    const QRectF box(0, 0, LKJiaoliuTableViewCell2::kTextWidth, LKJiaoliuTableViewCell2::kTextMaxHeight);
    double sum = 0;
    for (const QString &text : g_texts)
        sum += metrics.boundingRect(box, Qt::TextWordWrap, text).height();
    return sum;
}

void BM_PostRowHeights1000(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(heights());
}

void BM_TextsAlone(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(textsAlone());
}

void BM_HeightsVsTexts(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(heights());
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(textsAlone());
        auto t2 = Clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        theirs += std::chrono::duration<double>(t2 - t1).count();
    }
    g_ratio = theirs > 0 ? ours / theirs : 0;
    state.counters["ratio"] = g_ratio;
}

BENCHMARK(BM_PostRowHeights1000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_TextsAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_HeightsVsTexts)->Unit(benchmark::kMillisecond)->MinTime(2.0);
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
        VerdictReporter::print("post row heights / texts alone (in turn)", g_ratio, 1.5);
    reporter.timeRatio("BM_PostRowHeights1000", "BM_TextsAlone", "post row heights / texts alone (separate runs)", 1.5);
    benchmark::Shutdown();
    return 0;
}
