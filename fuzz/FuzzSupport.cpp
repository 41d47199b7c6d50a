/*
 * Sets up and serves the state that fuzz targets share for the whole process. init builds the Qt
 * application once, then the test platform and a temporary work folder; environment and workFolder
 * dereference these, so init must come first. settle runs posted events and deferred deletes,
 * moves the virtual clock forward while timers wait, and clears the platform's recordings between
 * inputs. answerOf splits an input with splitFirstLine into a status line and a body.
 */
#include "FuzzSupport.h"

#include "Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
std::unique_ptr<QCoreApplication> application;
std::unique_ptr<TestEnvironment> platform;
std::unique_ptr<QTemporaryDir> work;
}

void Fuzz::init(App app)
{
    // A repeat call returns here, so the platform, the work folder and the exit handler are each
    // set up only once.
    if (application)
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps the arguments it is given: its own, not libFuzzer's.
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    if (app == App::Gui)
        application = std::make_unique<QGuiApplication>(argc, argv);
    else
        application = std::make_unique<QCoreApplication>(argc, argv);
    if (qEnvironmentVariableIsEmpty("KW_FUZZ_LOG"))
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    platform = std::make_unique<TestEnvironment>();
    work = std::make_unique<QTemporaryDir>();
    // At the end the platform goes before the services it uses, and the work folder
    // with it; the application is left to the system, with whatever it still holds.
    std::atexit([] {
        platform.reset();
        work.reset();
        (void)application.release();
    });
}

TestEnvironment &Fuzz::environment()
{
    return *platform;
}

QString Fuzz::workFolder()
{
    return work->path();
}

void Fuzz::settle(qint64 step)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // At most four steps: with the default step of a day, a timer due in five days is still
    // pending afterwards.
    TestEnvironment &env = *platform;
    // Timers (fading alerts, delays) run out, so nothing piles up from input to input.
    for (int i = 0; i < 4 && env.clock->pendingCount() > 0; ++i)
        env.clock->advance(step);
    // Cleared after the timers ran, so calls those timers made do not carry over to the next
    // input.
    env.alerts->shown.clear();
    env.alerts->dismissed.clear();
    env.share->titles.clear();
    env.share->sheets.clear();
    env.share->screens.clear();
    env.analytics->starts.clear();
    env.analytics->events.clear();
    env.analytics->users.clear();
    env.push->calls.clear();
}

void Fuzz::fail(const char *rule, const QString &detail)
{
    std::fprintf(stderr, "\n==fuzz== broken rule: %s\n%s\n", rule, qPrintable(detail));
    std::fflush(stderr);
    std::abort();
}

QStringList Fuzz::allFiles(const QString &root)
{
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(root).relativeFilePath(it.next());
    // Sorted, so two listings compare equal whatever order the directory walk gives.
    out.sort();
    return out;
}

void Fuzz::splitFirstLine(const QByteArray &input, QByteArray *line, QByteArray *rest)
{
    const qsizetype nl = input.indexOf('\n');
    if (nl < 0) {
        *line = QByteArray();
        *rest = input;
        return;
    }
    *line = input.left(nl);
    *rest = input.mid(nl + 1);
}

HttpResponse Fuzz::answerOf(const QByteArray &input)
{
    QByteArray line, body;
    splitFirstLine(input, &line, &body);
    HttpResponse response;
    response.transportOk = true;
    response.status = 200;
    response.contentType = "application/json";
    if (!line.isEmpty()) {
        const qsizetype blank = line.indexOf(' ');
        bool ok = false;
        // "404 text/html" gives status 404 and "text/html"; "abc" keeps status 200 and, having no
        // blank, gets an empty content type rather than the default.
        const int status = line.left(blank < 0 ? line.size() : blank).toInt(&ok);
        if (ok)
            response.status = status;
        response.contentType = blank < 0 ? QByteArray() : line.mid(blank + 1);
    }
    response.body = body;
    return response;
}
