// The news detail's header: from the article's HTML received (the screen has
// the first page's answer and hands the HTML to its web view) to the header's
// height known (the page loaded and measured, the header as tall as its
// content + 10, the held replies shown), against a plain WebEngineView loading
// the same HTML and measuring its body with a script. The detail is the real
// screen in the real offscreen window (ScreenHarness: the sample answers over
// loopback; the article's picture comes from that server); the plain view is
// alone in a second offscreen window of the same size, with the same settings
// (page scripts off, the measuring script in the application's world). Each
// iteration times both, in turn, the order alternating; only the span from
// the HTML to the height counts on each side (the detail's request for the
// page does not). The ratio (detail / plain view) is printed after the runs
// with its aim (<= 1.2).
#include "Verdict.h"

#include "AllScreens.h"
#include "LKNewsDetailTableViewController.h"
#include "LKWebView.h"
#include "QmlUi.h"
#include "ScreenHarness.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <unistd.h>

namespace {
constexpr double kAim = 1.2;
constexpr int kTimeoutMs = 30000;
using Clock = std::chrono::steady_clock;

// Runs the event loop until done() (false after the time-out).
template <typename Done>
bool waitUntil(Done &&done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > kTimeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// Counts the plain view's measurements and keeps the time of the last.
class Counter : public QObject
{
    Q_OBJECT
public:
    int calls = 0;
    Clock::time_point at;
public slots:
    void count()
    {
        at = Clock::now();
        ++calls;
    }
};

struct Fixture {
    Fixture()
    {
        screen = h.push<LKNewsDetailTableViewController>(QStringLiteral("LKNewsDetailTableViewController"),
                                                          {{QStringLiteral("newsid"), QStringLiteral("301")}});
        if (!screen || !h.waitForView(screen) || !ScreenHarness::settled(screen->list(), kTimeoutMs))
            qFatal("the news detail does not open");
        html = screen->webView()->html();
        QObject::connect(screen->webView(), &LKWebView::loadRequested, screen, [this] { oursStart = Clock::now(); });
        QObject::connect(screen->webView(), &LKWebView::webViewDidFinishLoad, screen, [this] {
            oursEnd = Clock::now();
            ++oursDone;
        });

        QQmlComponent component(h.ui->engine());
        component.setData("import QtQuick\n"
                          "import QtWebEngine\n"
                          "WebEngineView {\n"
                          "    width: 375; height: 667\n"
                          "    signal measured(real height)\n"
                          "    settings.javascriptEnabled: false\n"
                          "    settings.showScrollBars: false\n"
                          "    onLoadingChanged: loading => {\n"
                          "        if (loading.status === WebEngineView.LoadSucceededStatus)\n"
                          "            runJavaScript('document.body.scrollHeight', 1, height => measured(height))\n"
                          "    }\n"
                          "}\n",
                          QUrl(QStringLiteral("qrc:/bench/Plain.qml")));
        plain.reset(qobject_cast<QQuickItem *>(component.create()));
        if (!plain)
            qFatal("WebEngineView: %s", qPrintable(component.errorString()));
        plainWindow.resize(375, 667);
        plain->setParentItem(plainWindow.contentItem());
        plainWindow.show();
        if (!QObject::connect(plain.get(), SIGNAL(measured(double)), &counter, SLOT(count())))
            qFatal("the plain view has no measured signal");
    }

    // Ours: a pull-down; timed from the HTML handed to the web view to the height known.
    bool ours(Clock::duration &spent)
    {
        const int before = oursDone;
        screen->headerRereshing();
        if (!waitUntil([&] { return oursDone > before && !screen->list()->isHeaderRefreshing(); }))
            return false;
        spent += oursEnd - oursStart;
        return screen->headerHeight() > 100;
    }
    // The plain view: the same HTML loaded and its body measured.
    bool theirs(Clock::duration &spent)
    {
        const int before = counter.calls;
        const auto start = Clock::now();
        QMetaObject::invokeMethod(plain.get(), "loadHtml", Q_ARG(QString, html), Q_ARG(QUrl, QUrl()));
        if (!waitUntil([&] { return counter.calls > before; }))
            return false;
        spent += counter.at - start;
        return true;
    }

    ScreenHarness h;
    LKNewsDetailTableViewController *screen = nullptr;
    QString html;
    Clock::time_point oursStart, oursEnd;
    int oursDone = 0;
    QQuickWindow plainWindow;
    std::unique_ptr<QQuickItem> plain;
    Counter counter;
};

// Made by main's first call and taken away before the application object
// goes (its windows cannot outlive the application).
std::unique_ptr<Fixture> g_fixture;

Fixture &fixture()
{
    if (!g_fixture) {
        g_fixture = std::make_unique<Fixture>();
        // Once each, untimed: the web engine's processes and the picture's cache warm, as in a running application.
        Clock::duration unused{};
        if (!g_fixture->ours(unused) || !g_fixture->theirs(unused))
            qFatal("the sides do not finish");
    }
    return *g_fixture;
}

double g_ratio = -1;

void BM_NewsDetailHeaderVsPlainWebView(benchmark::State &state)
{
    Fixture &f = fixture();
    Clock::duration ours{}, theirs{};
    bool oursFirst = true;
    for (auto _ : state) {
        const bool ok = oursFirst ? f.ours(ours) && f.theirs(theirs) : f.theirs(theirs) && f.ours(ours);
        oursFirst = !oursFirst;
        if (!ok) {
            state.SkipWithError("a page did not load");
            return;
        }
    }
    const double n = double(state.iterations());
    const double oursUs = std::chrono::duration<double, std::micro>(ours).count() / n;
    const double theirsUs = std::chrono::duration<double, std::micro>(theirs).count() / n;
    state.counters["detail_us"] = oursUs;
    state.counters["plain_us"] = theirsUs;
    state.counters["ratio"] = g_ratio = theirsUs > 0 ? oursUs / theirsUs : 0;
}
BENCHMARK(BM_NewsDetailHeaderVsPlainWebView)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Chromium offscreen: no GPU process; as root only without its sandbox (as the tests run it).
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    LKWebView::initializeBeforeApplication();
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerAllScreens();
    fixture();
    VerdictReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (g_ratio > 0)
        VerdictReporter::print("news detail header / plain web view (in turn)", g_ratio, kAim);
    benchmark::Shutdown();
    g_fixture.reset();
    return 0;
}

#include "newsdetail.moc"
