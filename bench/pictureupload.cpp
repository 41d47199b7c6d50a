// The four picture upload recipes (PictureUpload) on a 4000 x 3000 photo,
// against the same work written plainly: QImage::scaled (stretched, smooth),
// QImageWriter into a buffer at the same qualities, QByteArray::toBase64, with
// nothing else (no 64-character lines, no dictionary). What the recipes add
// is the line breaking, the text and the dictionary. Both sides run one right
// after the other in each iteration, alternating which goes first, so both
// see the same machine; "ratio" is the recipes' time over the plain time
// (aim: <= 1.2 for each recipe and for the four together).
#include "PictureUpload.h"
#include "Verdict.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageWriter>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {
// A photo-like picture: smooth colour fields with fine grain, so the JPEG
// encoder has real work (a flat picture compresses to almost nothing).
QImage photo()
{
    static const QImage picture = [] {
        QImage image(4000, 3000, QImage::Format_RGB32);
        QRandomGenerator random(4000);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int grain = int(random.bounded(24u)) - 12;
                line[x] = qRgb(qBound(0, x * 255 / 4000 + grain, 255), qBound(0, y * 255 / 3000 + grain, 255),
                               qBound(0, ((x + y) / 16) % 256 + grain, 255));
            }
        }
        return image;
    }();
    return picture;
}

QByteArray plainEncoded(const QImage &image, const char *format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes.toBase64();
}

QImage stretched(const QImage &image, int w, int h)
{
    return image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

enum Recipe { FullScreen, Unscaled, Bounded, Avatar, All };

qsizetype recipe(int which, const QImage &picture)
{
    qsizetype n = 0;
    if (which == FullScreen || which == All)
        n += PictureUpload::fullScreen(picture).value(QStringLiteral("max")).toString().size();
    if (which == Unscaled || which == All)
        n += PictureUpload::unscaled(picture).value(QStringLiteral("max")).toString().size();
    if (which == Bounded || which == All)
        n += PictureUpload::bounded(picture).value(QStringLiteral("max")).toString().size();
    if (which == Avatar || which == All)
        n += PictureUpload::avatar(picture).size();
    return n;
}

qsizetype plain(int which, const QImage &picture)
{
    qsizetype n = 0;
    if (which == FullScreen || which == All) {
        n += plainEncoded(stretched(picture, 1080, 1920), "jpeg", 80).size();
        n += plainEncoded(stretched(picture, 200, 200), "jpeg", 80).size();
    }
    if (which == Unscaled || which == All) {
        n += plainEncoded(picture, "jpeg", 60).size();
        n += plainEncoded(stretched(picture, 200, 200), "jpeg", 80).size();
    }
    if (which == Bounded || which == All) {
        const QImage scaled = stretched(picture, 1000, 750);
        n += plainEncoded(scaled, "jpeg", 80).size();
        n += plainEncoded(scaled, "jpeg", 50).size();
    }
    if (which == Avatar || which == All)
        n += plainEncoded(stretched(picture, 300, 300), "png", -1).size();
    return n;
}

void BM_RecipesVsPlain(benchmark::State &state)
{
    const QImage picture = photo();
    const int which = int(state.range(0));
    using Clock = std::chrono::steady_clock;
    std::chrono::duration<double> ours{0}, theirs{0};
    bool oursFirst = true;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool runOurs = (turn == 0) == oursFirst;
            const auto t0 = Clock::now();
            benchmark::DoNotOptimize(runOurs ? recipe(which, picture) : plain(which, picture));
            (runOurs ? ours : theirs) += Clock::now() - t0;
        }
        oursFirst = !oursFirst;
    }
    state.counters["ratio"] = theirs.count() > 0 ? ours.count() / theirs.count() : 0;
    state.counters["recipe_ms"] = ours.count() * 1000 / double(state.iterations());
    state.counters["plain_ms"] = theirs.count() * 1000 / double(state.iterations());
}
BENCHMARK(BM_RecipesVsPlain)
    ->ArgName("recipe")
    ->Arg(FullScreen)
    ->Arg(Unscaled)
    ->Arg(Bounded)
    ->Arg(Avatar)
    ->Arg(All)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    photo();
    VerdictReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.ratio("BM_RecipesVsPlain/recipe:0", "full-screen recipe / plain scale + encode", 1.2);
    reporter.ratio("BM_RecipesVsPlain/recipe:1", "unscaled recipe / plain scale + encode", 1.2);
    reporter.ratio("BM_RecipesVsPlain/recipe:2", "bounded recipe / plain scale + encode", 1.2);
    reporter.ratio("BM_RecipesVsPlain/recipe:3", "avatar recipe / plain scale + encode", 1.2);
    reporter.ratio("BM_RecipesVsPlain/recipe:4", "the four recipes / plain scale + encode", 1.2);
    benchmark::Shutdown();
    return 0;
}
