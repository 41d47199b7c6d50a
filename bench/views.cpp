// Building the items of a 100-element page from its records, against creating
// 100 plain QML rectangles with the same frames. Reported as the counter "ratio".
// The page: 60 shapes (some blinking), 30 texts and 10 pictures, each picture its
// own media file; every fourth element a hot spot. cold:1 builds the page as when
// it is first shown (its pictures decoded from their files, on pool threads while
// the items are built); cold:0 as when it is turned back to (its pictures from the
// reader's picture cache). Between builds the decodes under way are waited for,
// untimed; "shown_us" is the time from the start of a cold build until the last
// picture is on its item.
#include "BookPackageBuilder.h"
#include "BookStorage.h"
#include "LKModelView.h"
#include "LKSqlParserPages.h"
#include "Settings.h"
#include "Verdict.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {
constexpr int kElements = 100;
const QString kUrl = QStringLiteral("http://127.0.0.1/bench.zip");

struct Fixture {
    Fixture()
    {
        Settings::instance().set(QStringLiteral("fileNameSalt"), QStringLiteral("benchsalt"));
        const QString books = dir.filePath(QStringLiteral("books"));
        BookPackageBuilder b(QStringLiteral("9"), QStringLiteral("benchsalt"), QString());
        b.bookRows = {{0.7, 1, QStringLiteral("bench")}};
        b.pages = {{1, QVariant(), QStringLiteral("one")}};
        for (int i = 1; i <= kElements; ++i) {
            BookPackageBuilder::Element e;
            e.id = i;
            e.vpageid = 1;
            e.vtop = (i * 37) % 900;
            e.vleft = (i * 53) % 900;
            e.vwidth = 80;
            e.vheight = 60;
            e.vradius = i % 5;
            e.vstype = i % 3;
            e.vswidth = 2 + i % 20;
            if (i % 10 == 0) {
                e.vtype = 2;  // picture, each its own file
                e.vpic = 100 + i;
                b.addMedia(QString::number(e.vpic), BookPackageBuilder::picture(64, 48, QColor(0, 0, i)));
            } else if (i % 5 == 0) {
                e.vtype = 3;  // text
                e.vftext = QStringLiteral("春眠不觉晓，处处闻啼鸟。");
                e.vetype = i % 5;
            } else if (i % 5 == 1) {
                e.vtype = 3;
                e.vftext = QStringLiteral("夜来风雨声");
            } else {
                e.vtype = 1;  // shape
                e.vetype = i % 7 == 0 ? 1 : 0;
            }
            if (i % 4 == 0)
                e.vcmd = QStringLiteral("显示开(%1)\r\n音频(%1,等待)").arg(i + 1);
            b.elements.append(e);
        }
        b.writeFolder(BookStorage::bookFolder(books, kUrl));
        parser = std::make_unique<LKSqlParserPages>(books);
        parser->setScreenSize(QSizeF(320, 568));
        parser->setPart(kUrl, QStringLiteral("9"));
        parser->totalPage();
        records = parser->sqlParserViewsInPage(1, 0);
        rectangle = std::make_unique<QQmlComponent>(&engine);
        rectangle->setData("import QtQuick\nRectangle { color: \"#80336699\"; border.width: 1; radius: 2 }", QUrl());
    }
    // A page built the first time (cold: its pictures are decoded) or again (its
    // pictures come from the reader's cache).
    std::unique_ptr<QQuickItem> buildElements(bool cold)
    {
        if (cold)
            pictures.clear();
        auto page = std::make_unique<QQuickItem>();
        for (const LKViewPtr &v : records)
            LKModelView::descriptionLKView(*v, *parser, page.get(), &pictures);
        return page;
    }
    // Until every picture asked for has been handed over. Busy, so that this
    // thread does not sleep and wake on a cold core before the next timed part.
    void waitForPictures()
    {
        while (pictures.isLoading())
            QCoreApplication::processEvents();
    }
    void buildRectangles()
    {
        QQuickItem page;
        for (const LKViewPtr &v : records) {
            auto *r = qobject_cast<QQuickItem *>(rectangle->create());
            r->setParentItem(&page);
            r->setParent(&page);
            r->setPosition(QPointF(parser->floatValueWithAnotherInt(v->vleft, false),
                                   parser->floatValueWithAnotherInt(v->vtop, true)));
            r->setSize(QSizeF(parser->floatValueWithAnotherInt(v->vwidth, false),
                              parser->floatValueWithAnotherInt(v->vheight, true)));
        }
    }
    QTemporaryDir dir;
    std::unique_ptr<LKSqlParserPages> parser;
    LKViewList records;
    LKPictureCache pictures;
    QQmlEngine engine;
    std::unique_ptr<QQmlComponent> rectangle;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_PageElements(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        auto page = f.buildElements(state.range(0));
        state.PauseTiming();
        f.waitForPictures();
        state.ResumeTiming();
        page.reset();
    }
}
BENCHMARK(BM_PageElements)->ArgName("cold")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_QmlRectangles(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        f.buildRectangles();
}
BENCHMARK(BM_QmlRectangles)->Unit(benchmark::kMicrosecond);

void BM_ElementsVsRectangles(benchmark::State &state)
{
    using clock = std::chrono::steady_clock;
    Fixture &f = fixture();
    std::chrono::duration<double> elements{0}, rectangles{0}, shown{0};
    for (auto _ : state) {
        // Built and let go again, as the rectangles are.
        auto t0 = clock::now();
        auto page = f.buildElements(state.range(0));
        auto t1 = clock::now();
        f.waitForPictures();
        auto t2 = clock::now();
        page.reset();
        auto t3 = clock::now();
        f.buildRectangles();
        auto t4 = clock::now();
        elements += (t1 - t0) + (t3 - t2);
        shown += t2 - t0;
        rectangles += t4 - t3;
    }
    state.counters["elements_us"] = elements.count() * 1e6 / double(state.iterations());
    state.counters["shown_us"] = shown.count() * 1e6 / double(state.iterations());
    state.counters["rectangles_us"] = rectangles.count() * 1e6 / double(state.iterations());
    state.counters["ratio"] = elements.count() / rectangles.count();
}
BENCHMARK(BM_ElementsVsRectangles)->ArgName("cold")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Log lines ("vcmd::::::::...", the page database's) are dropped, not timed on a terminal.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    VerdictReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.ratio("BM_ElementsVsRectangles/cold:1", "page items / QML rectangles, first shown", 2.0);
    reporter.ratio("BM_ElementsVsRectangles/cold:0", "page items / QML rectangles, turned back to", 2.0);
    benchmark::Shutdown();
    return 0;
}
