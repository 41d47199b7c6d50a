// The journey test: the application's own start-up (UIApplicationMain, the
// storyboard "Main", the tab bar) in a real window under Xvfb, against the
// sample server on free ports, driven through the window step after step
// (Steps.cpp). A failing step ends the run: its name and reason are printed
// and the window as it was is kept as <shots>/<step>.png.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/journey/journey [--shots DIR] [--all-shots]
//
// --all-shots keeps every step's last frame (NN-<step>.png), to look at.
#include "Journey.h"

#include "AllScreens.h"
#include "Application.h"
#include "CredentialStore.h"
#include "LKWebView.h"
#include "Platform.h"
#include "SampleServerProcess.h"
#include "ViewController.h"
#include "Window.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>

namespace {
// A request may take as long as a machine under load needs (the first frame
// drawn in software, a busy CPU): the sample server's answers come all the
// same, and a step waits for what it shows anyway.
const QJsonObject kSettings{{QStringLiteral("requestTimeoutSeconds"), 300}};

void say(const QString &text)
{
    std::fprintf(stdout, "journey: %s\n", qPrintable(text));
    std::fflush(stdout);
}

// QML warnings and errors since the step began: each fails the step.
QStringList g_qmlProblems;
QtMessageHandler g_previousHandler = nullptr;

void catchQmlMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QString category = QString::fromLatin1(context.category ? context.category : "");
    const bool fromQml = category.startsWith(QLatin1String("qml")) || category.startsWith(QLatin1String("js"))
        || category.startsWith(QLatin1String("qt.qml"))
        || QString::fromLatin1(context.file ? context.file : "").endsWith(QLatin1String(".qml"))
        || message.contains(QLatin1String(".qml")) || message.contains(QLatin1String("QML "));
    if (type >= QtWarningMsg && fromQml && !LKWebView::isWebEngineRegistrationNotice(message))
        g_qmlProblems << message;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

class PupilsDay : public ApplicationDriver
{
public:
    PupilsDay(const QDir &scratch, const QDir &shots, bool allShots) : m_scratch(scratch), m_shots(shots), m_allShots(allShots) {}

    bool prepare(QString *settingsPath) override
    {
        g_previousHandler = qInstallMessageHandler(catchQmlMessages);
        // The journey never reaches the keyring of the machine it runs on.
        Platform::setCredentials(std::make_shared<MemoryCredentialStore>());
        QString error;
        const QDir source(QStringLiteral(KW_SOURCE_DIR));
        const QString settings = m_server.start(source, &error)
            ? m_server.writeSettings(source.filePath(QStringLiteral("config/kwendalor.sample.json")), m_scratch, &error,
                                     kSettings)
            : QString();
        if (settings.isEmpty()) {
            say(QStringLiteral("FAILED to start: ") + error);
            return false;
        }
        say(QStringLiteral("sample server at %1, push link on port %2").arg(m_server.base()).arg(m_server.pushPort()));
        *settingsPath = settings;
        return true;
    }

    int drive(Window &window) override
    {
        QElapsedTimer day;
        day.start();
        Journey j(window, m_server);
        if (!window.quickWindow() || !QTest::qWaitForWindowExposed(window.quickWindow(), 30000)) {
            say(QStringLiteral("FAILED: the window is never exposed (is there a display? run under xvfb-run -a)"));
            return 1;
        }
        int number = 0;
        for (const JourneyStep &step : pupilsDay()) {
            ++number;
            QElapsedTimer timer;
            timer.start();
            say(QStringLiteral("step %1 %2").arg(number).arg(step.name));
            g_qmlProblems.clear();
            j.clearFailure();
            bool ok = step.run(j);
            if (ok && !g_qmlProblems.isEmpty())
                ok = j.fail(QStringLiteral("QML warned: ") + g_qmlProblems.join(QStringLiteral("; ")));
            if (!ok || m_allShots)
                keep(window, ok ? QStringLiteral("%1-%2").arg(number, 2, 10, QLatin1Char('0')).arg(step.name) : step.name);
            if (!ok) {
                say(QStringLiteral("FAILED step %1 \"%2\": %3").arg(number).arg(step.name, j.failure()));
                say(QStringLiteral("the window as it was: ") + m_shots.filePath(step.name + QStringLiteral(".png")));
                return 1;
            }
            say(QStringLiteral("step %1 %2 passed in %3 ms").arg(number).arg(step.name).arg(timer.elapsed()));
        }
        say(QStringLiteral("the pupil's day: %1 steps passed in %2 s").arg(number).arg(day.elapsed() / 1000.0, 0, 'f', 1));
        return 0;
    }

private:
    void keep(Window &window, const QString &name)
    {
        const QString path = m_shots.filePath(name + QStringLiteral(".png"));
        if (!window.quickWindow() || !window.quickWindow()->grabWindow().save(path))
            say(QStringLiteral("cannot write ") + path);
    }

    SampleServerProcess m_server;
    QDir m_scratch;
    QDir m_shots;
    bool m_allShots;
};
}

int main(int argc, char **argv)
{
    // A real window drawn with OpenGL, whatever the shell exported for the tests.
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("QT_QUICK_BACKEND");
    if (qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND"))
        qputenv("QSG_RHI_BACKEND", "opengl");

    QString shots = QStringLiteral(KW_BINARY_DIR "/journey");
    bool allShots = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--shots" && i + 1 < argc)
            shots = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--all-shots")
            allShots = true;
    }
    const QDir shotsDir(shots);
    if (!QDir().mkpath(shotsDir.path())) {
        say(QStringLiteral("cannot make ") + shots);
        return 2;
    }
    for (const QString &old : shotsDir.entryList({QStringLiteral("*.png")}, QDir::Files))
        QFile::remove(shotsDir.filePath(old));

    // Configuration, caches and user defaults of this run only.
    QTemporaryDir home;
    if (!home.isValid()) {
        say(QStringLiteral("no temporary folder"));
        return 2;
    }
    const QDir homeDir(home.path());
    for (const char *name : {"config", "cache", "data", "runtime", "scratch"})
        homeDir.mkpath(QString::fromLatin1(name));
    QFile::setPermissions(homeDir.filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(homeDir.filePath(QStringLiteral("config"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(homeDir.filePath(QStringLiteral("cache"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(homeDir.filePath(QStringLiteral("data"))));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(homeDir.filePath(QStringLiteral("runtime"))));

    // The banners of every kind of event are on, as a pupil sets them.
    const QDir defaults(homeDir.filePath(QStringLiteral("config/Kwendalor/Kwendalor")));
    defaults.mkpath(QStringLiteral("."));
    QFile ini(defaults.filePath(QStringLiteral("userdefaults.ini")));
    if (!ini.open(QIODevice::WriteOnly)
        || ini.write("[General]\nreplyswitch=[true]\nchatswitch=[true]\nsysswitch=[true]\n") < 0) {
        say(QStringLiteral("cannot write ") + ini.fileName());
        return 2;
    }
    ini.close();

    registerAllScreens();
    PupilsDay day(QDir(homeDir.filePath(QStringLiteral("scratch"))), shotsDir, allShots);
    return UIApplicationMain(argc, argv, &day);
}
