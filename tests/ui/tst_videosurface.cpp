// Where the pictures of a movie or a lesson may go (VideoSurface): only a
// window drawn through a graphics interface shows video; no window, and a
// window drawn by Qt Quick's software renderer (what the offscreen platform
// gives, having no OpenGL, also where the application asks for OpenGL) do not.
// Qt Quick chooses its renderer once a process, before the first window, so
// each row is asked in a process of its own: this program, started again with
// "--window <kind>", shows that window, draws a frame and prints the rule's
// answer. The graphics interface there is Qt's null RHI, which draws through
// the same path as OpenGL or Vulkan without a GPU.
#include "LKWebView.h"
#include "VideoSurface.h"

#include <QGuiApplication>
#include <QProcess>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtTest>
#include <cstdio>

namespace {
const QString kNoWindow = QStringLiteral("none");
const QString kSoftware = QStringLiteral("software");
const QString kApplications = QStringLiteral("application");
const QString kGraphicsInterface = QStringLiteral("graphics interface");

// The process of one row: prints "drawsVideo=0" or "=1", or fails.
int answerFor(const QString &kind, int argc, char **argv)
{
    if (kind == kApplications) {
        LKWebView::initializeBeforeApplication();  // as main() does
    } else if (kind == kGraphicsInterface) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Null);
        QQuickWindow::setSceneGraphBackend(QStringLiteral("rhi"));
    } else if (kind != kNoWindow && kind != kSoftware) {
        std::fprintf(stderr, "unknown window %s\n", qPrintable(kind));
        return 2;
    }
    QGuiApplication app(argc, argv);
    bool draws = false;
    if (kind == kNoWindow) {
        draws = VideoSurface::drawsVideo(nullptr);
    } else {
        QQuickWindow window;
        window.resize(200, 200);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window, TestWaits::kWaitMs) || window.grabWindow().isNull()) {
            std::fprintf(stderr, "the window drew no frame\n");
            return 3;
        }
        draws = VideoSurface::drawsVideo(&window);
    }
    std::printf("drawsVideo=%d\n", draws ? 1 : 0);
    return 0;
}
}

class TestVideoSurface : public QObject
{
    Q_OBJECT

private slots:
    void drawsVideo_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("drawsVideo");
        QTest::newRow("no window") << kNoWindow << false;
        QTest::newRow("offscreen: the software renderer") << kSoftware << false;
        QTest::newRow("offscreen, OpenGL asked as the application does: the software renderer") << kApplications
                                                                                               << false;
        QTest::newRow("a window drawn through a graphics interface") << kGraphicsInterface << true;
    }
    void drawsVideo()
    {
        QFETCH(QString, window);
        QFETCH(bool, drawsVideo);
        QProcess row;
        row.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--window"), window});
        QVERIFY2(row.waitForFinished(TestWaits::kWaitMs), qPrintable(row.errorString()));
        const QByteArray errors = row.readAllStandardError();
        const QString ending = row.exitStatus() == QProcess::CrashExit
            ? QStringLiteral("crashed")
            : QStringLiteral("exit code %1").arg(row.exitCode());
        QVERIFY2(row.exitStatus() == QProcess::NormalExit && row.exitCode() == 0,
                 qPrintable(ending + QStringLiteral(": ") + QString::fromLocal8Bit(errors)));
        QCOMPARE(row.readAllStandardOutput().trimmed(), drawsVideo ? QByteArray("drawsVideo=1") : "drawsVideo=0");
    }
};

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--window") == 0)
        return answerFor(QString::fromLocal8Bit(argv[2]), argc, argv);
    QCoreApplication app(argc, argv);
    TestVideoSurface test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_videosurface.moc"
