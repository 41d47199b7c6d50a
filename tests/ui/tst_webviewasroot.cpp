// Web views in a run as root. Chromium refuses its sandbox as root and then
// ends the whole process when the first web view starts; the application turns
// the sandbox off itself in that case (LKWebView::initializeBeforeApplication,
// with a log line). ctest runs this program with QTWEBENGINE_DISABLE_SANDBOX
// unset (tests/ui/CMakeLists.txt), so what lets the article below load is the
// application's own rule: the process living on through the load is the check.
// An ordinary user keeps the sandbox; the root case is skipped there.
#include "ScreenHarness.h"

#include "AllScreens.h"
#include "LKNewsDetailTableViewController.h"
#include "LKWebView.h"

#include <QFile>
#include <QtTest>
#include <unistd.h>

namespace {
constexpr char kDisableSandbox[] = "QTWEBENGINE_DISABLE_SANDBOX";

// Whether the variable was in the environment this process was started with
// (/proc/self/environ keeps that one, whatever was set since).
bool inStartEnvironment(const QByteArray &name)
{
    QFile file(QStringLiteral("/proc/self/environ"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> entries = file.readAll().split('\0');
    return std::any_of(entries.begin(), entries.end(),
                       [&](const QByteArray &entry) { return entry.startsWith(name + '='); });
}

bool root()
{
    return ::geteuid() == 0;
}
}

class TestWebViewAsRoot : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(!inStartEnvironment(kDisableSandbox),
                 "this check runs without QTWEBENGINE_DISABLE_SANDBOX (ctest unsets it; unset it by hand too)");
        registerAllScreens();
    }

    // Before the application object, the rule turned the sandbox off for root only.
    void sandboxOffOnlyAsRoot() { QCOMPARE(qEnvironmentVariableIsSet(kDisableSandbox), root()); }

    // A news article's web view (the first web view of the run) loads its page
    // and measures it, and the process is still here to see it.
    void articleOpensAsRoot()
    {
        if (!root())
            QSKIP("the tests do not run as root here: Chromium keeps its sandbox, so a root's run is not shown");
        ScreenHarness h;
        auto *screen = h.openScreen<LKNewsDetailTableViewController>(QStringLiteral("LKNewsDetailTableViewController"),
                                                                      {{"newsid", "301"}});
        QVERIFY(screen);
        QVERIFY(ScreenHarness::settled(screen->list()));
        QVERIFY(screen->webView()->contentHeight() > 100);
        QVERIFY(screen->webView()->html().contains(QStringLiteral("春季运动会")));
    }
};

QTEST_MAIN(TestWebViewAsRoot)
#include "tst_webviewasroot.moc"
