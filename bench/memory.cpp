// The application's resident memory after touring every screen once, against
// after touring every screen five times, in one process (aim: at most 10 %
// more). A tour is the screen tour's (tools/screen-tour/Tour.h): every screen
// registered in the storyboard against the sample server, shown as the
// application shows it, left until it has settled (its rows, pictures and
// pages in) and taken away again; here, as in the tour, in a real window
// drawn with OpenGL in software under Xvfb (the program starts itself again
// under xvfb-run when there is no display), no picture written, so that the
// lesson screen's video is drawn as the application draws it (an offscreen
// window's software renderer draws none). After each tour the event loop drains, deferred deletions run, the
// QML engine collects its garbage and malloc gives its free memory back
// (malloc_trim), so the figure is what the application holds rather than what
// the allocator keeps for reuse; resident memory is read from /proc/self/statm.
// Printed: both figures (MB) and their ratio (five tours / one tour), and
// after each tour what the resident memory is made of (the allocator's blocks
// in use, other anonymous memory such as the QML engine's JavaScript heap and
// the GL driver's buffers, mapped files), so that a growth can be placed.
#include "Verdict.h"

#include "LKWebView.h"
#include "PictureLoader.h"
#include "ProcessMemory.h"
#include "QmlUi.h"
#include "Tour.h"
#include "ViewController.h"
#include "Window.h"

#include <QFile>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <unistd.h>
#include <vector>

namespace {
// The tours of the second figure (KW_MEMORY_TOURS may ask for another number, e.g. under heaptrack).
int tours()
{
    const int asked = qEnvironmentVariableIntValue("KW_MEMORY_TOURS");
    return asked >= 1 ? asked : 5;
}

TourSession *g_session = nullptr;

// The items in the window's scene (views left behind by screens that went show here).
int itemsInScene(QQuickItem *item)
{
    int n = 1;
    for (QQuickItem *child : item->childItems())
        n += itemsInScene(child);
    return n;
}

// What the resident memory is made of, in MB: malloc's blocks in use, the
// rest of the anonymous memory (the free parts of the allocator's heaps that
// stay resident, the JavaScript heap's chunks, thread stacks), and mapped
// files (code, fonts, shared memory of the display).
struct ResidentParts {
    double mallocInUse = 0, otherAnonymous = 0, files = 0;
};
ResidentParts residentParts()
{
    ResidentParts parts;
    const struct mallinfo2 info = mallinfo2();
    parts.mallocInUse = double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return parts;
    double anonymous = 0;
    bool file = false;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.isEmpty() || fields.at(0).isEmpty())
            continue;
        if (fields.at(0).contains('-') && !fields.at(0).endsWith(':')) {  // a mapping's first line
            file = fields.size() > 5 && fields.at(5).startsWith('/');
            continue;
        }
        if (fields.at(0) == "Rss:" && fields.size() > 1)
            (file ? parts.files : anonymous) += fields.at(1).toDouble() / 1024.0;
    }
    parts.otherAnonymous = anonymous - parts.mallocInUse;
    return parts;
}

// What is resident after n tours, how much of it the picture loader keeps (a
// bounded cache), and how many items the window's scene holds.
void sayResident(int n, double mb)
{
    tourSay(QStringLiteral("resident after %1 tour%2: %3 MB (pictures kept in memory: %4 MB; items in the window: %5)")
                .arg(n)
                .arg(n == 1 ? "" : "s")
                .arg(mb, 0, 'f', 1)
                .arg(double(PictureLoader::shared()->memoryUsed()) / (1024.0 * 1024.0), 0, 'f', 1)
                .arg(itemsInScene(g_session->window().quickWindow()->contentItem())));
    const ResidentParts parts = residentParts();
    tourSay(QStringLiteral("  of it: malloc's blocks in use %1 MB, other anonymous memory %2 MB, mapped files %3 MB"
                           " (threads: %4)")
                .arg(parts.mallocInUse, 0, 'f', 1)
                .arg(parts.otherAnonymous, 0, 'f', 1)
                .arg(parts.files, 0, 'f', 1)
                .arg(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size()));
}

// Resident memory in MB.
double residentMB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// What is left to do done: posted events, deferred deletions, the QML
// engine's garbage, malloc's free memory.
void drain(TourSession &session)
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        tourWait(100);
    }
    session.ui().engine()->collectGarbage();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    malloc_trim(0);
}

// One tour of every screen; its failures said (a screen not shown is not measured).
int tour(TourSession &session)
{
    TourOptions options;
    options.savePictures = false;
    options.quietMs = 200;
    options.maxSettleMs = 3000;
    Tour t(session.window(), session.context(), QDir(), session.systemClock(), options);
    t.showScreens({});
    for (const QString &f : t.failures())
        tourSay(QStringLiteral("FAILED ") + f);
    return int(t.failures().size());
}

void BM_ResidentAfterTours(benchmark::State &state)
{
    TourSession &session = *g_session;
    for (auto _ : state) {
        int failures = tour(session);
        drain(session);
        const double once = residentMB();
        sayResident(1, once);
        for (int i = 2; i <= tours(); ++i) {
            failures += tour(session);
            drain(session);
            sayResident(i, residentMB());
        }
        const double five = residentMB();
        state.counters["once_MB"] = once;
        state.counters["five_MB"] = five;
        state.counters["failures"] = failures;
        state.counters["ratio"] = once > 0 ? five / once : 0;
        if (failures > 0) {
            state.SkipWithError("screens failed in the tours (see FAILED above)");
            break;
        }
    }
}

BENCHMARK(BM_ResidentAfterTours)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// Starts this program again under xvfb-run (a display of 1280 x 1024 at 24 bits,
// enough for OpenGL); returns only when that cannot be done.
void runUnderXvfb(int argc, char **argv)
{
    setenv("KW_BENCH_UNDER_XVFB", "1", 1);
    std::vector<char *> args{const_cast<char *>("xvfb-run"), const_cast<char *>("-a"), const_cast<char *>("-s"),
                             const_cast<char *>("-screen 0 1280x1024x24")};
    args.insert(args.end(), argv, argv + argc);
    args.push_back(nullptr);
    execvp("xvfb-run", args.data());
    std::perror("bench_memory: xvfb-run");
}
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("KW_BENCH_UNDER_XVFB"))
        runUnderXvfb(argc, argv);
    ProcessMemory::keepLargeBlocks();
    // A real window drawn with OpenGL in software, as the screen tour draws.
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("QT_QUICK_BACKEND");
    if (qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND"))
        qputenv("QSG_RHI_BACKEND", "opengl");
    if (qEnvironmentVariableIsEmpty("LIBGL_ALWAYS_SOFTWARE"))
        qputenv("LIBGL_ALWAYS_SOFTWARE", "1");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE"))
        qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
    // Web views as the tests show them (no sandbox for a root run, no GPU).
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    TourSession session;
    if (!session.prepareHome()) {
        std::fputs("bench_memory: no temporary folder\n", stderr);
        return 2;
    }
    LKWebView::initializeBeforeApplication();
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QString error = session.startServer(QStringLiteral(KW_SOURCE_DIR "/config/kwendalor.sample.json"));
    if (error.isEmpty())
        error = session.launch();
    if (!error.isEmpty()) {
        std::fprintf(stderr, "bench_memory: %s\n", qPrintable(error));
        return 2;
    }
    tourSettledGrab(session.window().quickWindow());
    g_session = &session;
    VerdictReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.ratio("BM_ResidentAfterTours", "resident memory, five tours of every screen / one tour", 1.1);
    benchmark::Shutdown();
    g_session = nullptr;
    session.finish();
    return 0;
}
