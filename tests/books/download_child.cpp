// A process that downloads one book package and stops for good at a named point,
// so that the crash test can kill it there (SIGKILL) and look at what it left.
//
//   download_child BOOKS URL POINT PASSWORD
//
// POINT is one of the downloader's fault points (FaultPoint.h), or "body": the
// first block of the package written while more is to come. On reaching it the
// program writes "at POINT" to its output and waits to be killed. It writes
// "state N" for every state the download reports and ends by itself at state 2 or 3.
#include "FaultPoint.h"
#include "RVDownloadManager.h"
#include "Settings.h"

#include <QCoreApplication>
#include <cstdio>
#include <unistd.h>

namespace {
[[noreturn]] void stopHere(const char *point)
{
    std::printf("at %s\n", point);
    std::fflush(stdout);
    for (;;)
        pause();  // until the test kills the process
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: download_child BOOKS URL POINT PASSWORD\n");
        return 2;
    }
    const QString books = QString::fromLocal8Bit(argv[1]);
    const QString url = QString::fromLocal8Bit(argv[2]);
    const QByteArray point = argv[3];
    Settings::instance().set(QStringLiteral("packagePassword"), QString::fromLocal8Bit(argv[4]));
    FaultPoint::setHandler([point](const char *name) {
        if (point == name)
            stopHere(name);
    });

    RVDownloadManager manager(books);
    manager.download(
        url,
        [point](qint64 written, qint64 total, double) {
            if (point == "body" && written < total)
                stopHere("body");
        },
        [](int state) {
            std::printf("state %d\n", state);
            std::fflush(stdout);
            if (state == RVDownloadStateComplete || state == RVDownloadStateNone)
                QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        });
    return app.exec();
}
