// Painting a text element, whose font shrinks until its text fits the frame:
//  - a 200,000-character text with a huge font size in a frame of zero width, and
//  - a 200,000-character text in a normal frame (it fits at no size that shows
//    anything), each against
//  - a 1,000-character text in the same normal frame (it fits after some steps).
// Aim for both ratios: at most 2. The ratios are printed after the runs. Each paint
// fits the text anew, as a paint of the element in the window does.
#include "BookPackageBuilder.h"
#include "BookStorage.h"
#include "LKModelView.h"
#include "LKSqlParserPages.h"
#include "Settings.h"
#include "Verdict.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
const QString kUrl = QStringLiteral("http://127.0.0.1/bench-text.zip");
const QString kPoem = QStringLiteral("春眠不觉晓，处处闻啼鸟。夜来风雨声，花落知多少。");

struct Fixture {
    Fixture()
    {
        Settings::instance().set(QStringLiteral("fileNameSalt"), QStringLiteral("benchsalt"));
        const QString books = dir.filePath(QStringLiteral("books"));
        BookPackageBuilder b(QStringLiteral("9"), QStringLiteral("benchsalt"), QString());
        b.bookRows = {{0.7, 1, QStringLiteral("bench")}};
        b.pages = {{1, QVariant(), QStringLiteral("one")}};
        b.writeFolder(BookStorage::bookFolder(books, kUrl));
        parser = std::make_unique<LKSqlParserPages>(books);
        parser->setScreenSize(QSizeF(320, 568));
        parser->setPart(kUrl, QStringLiteral("9"));
        parser->totalPage();  // the book's scale
    }
    // A text element of the given length, frame (design units) and font size base.
    std::unique_ptr<LKElementItem> element(int length, int vwidth, int vheight, int vswidth)
    {
        LKView v;
        v.viewId = 1;
        v.vtype = 3;
        v.vwidth = vwidth;
        v.vheight = vheight;
        v.vswidth = vswidth;
        v.vfcolor = QStringLiteral("FF000000");
        while (v.vftext.size() < length)
            v.vftext += kPoem;
        v.vftext.truncate(length);
        return std::unique_ptr<LKElementItem>(LKModelView::descriptionLKView(v, *parser, nullptr));
    }
    QTemporaryDir dir;
    std::unique_ptr<LKSqlParserPages> parser;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// The normal frame: 900 x 400 units, 288 x 141 points on this screen; font base 40 (12.8 points).
void paint(benchmark::State &state, int length, int vwidth, int vheight, int vswidth)
{
    std::unique_ptr<LKElementItem> item = fixture().element(length, vwidth, vheight, vswidth);
    LKElementLayer *layer = item->layer();
    QImage image(qMax(1, int(layer->width())), qMax(1, int(layer->height())), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        layer->paint(&painter);
    }
    state.counters["size"] = layer->fittedPixelSize();
}

void BM_Paint_1000Chars_NormalFrame(benchmark::State &state) { paint(state, 1000, 900, 400, 40); }
void BM_Paint_200000Chars_ZeroWidthFrame(benchmark::State &state) { paint(state, 200000, 0, 400, 2000000000); }
void BM_Paint_200000Chars_NormalFrame(benchmark::State &state) { paint(state, 200000, 900, 400, 40); }

BENCHMARK(BM_Paint_1000Chars_NormalFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_Paint_200000Chars_ZeroWidthFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_Paint_200000Chars_NormalFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Log lines are dropped, not timed on a terminal.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    VerdictReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.timeRatio("BM_Paint_200000Chars_ZeroWidthFrame", "BM_Paint_1000Chars_NormalFrame",
                       "200,000 characters, zero-width frame / 1,000", 2.0);
    reporter.timeRatio("BM_Paint_200000Chars_NormalFrame", "BM_Paint_1000Chars_NormalFrame",
                       "200,000 characters, normal frame / 1,000", 2.0);
    benchmark::Shutdown();
    return 0;
}
