// The screen tour: every screen of the storyboard "Main" in a real window,
// drawn by Qt Quick's normal OpenGL renderer (under Xvfb: Mesa's llvmpipe, in
// software), against the sample server, written as one PNG per screen plus a
// few frames of the cube turn between tabs. The offscreen platform of the
// tests draws without OpenGL's clipping and so hides faults that only a real
// window shows; this is where they show.
//
//   xvfb-run -a build/tools/screen-tour/screen_tour [--out DIR] [--only ID,...]
//
// It fails (exit status 1) when a screen is not made or shows no view, when
// QML warns or errs while it is shown, when the window or the screen's own
// area is drawn in a single colour, or when the turning cube leaves more of
// its background uncovered than the cube's geometry does. Screens that need
// key properties or a step before they are made are listed in TourScreens.cpp.
#include "Tour.h"

#include "LKWebView.h"
#include "ProcessMemory.h"
#include "ViewController.h"
#include "Window.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <cstdio>

namespace {
// The OpenGL implementation this run draws with ("llvmpipe ..." for Mesa in software).
QString openGLRenderer()
{
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext gl;
    if (!gl.create() || !gl.makeCurrent(&surface))
        return QStringLiteral("(none)");
    const QString name = QString::fromLatin1(reinterpret_cast<const char *>(gl.functions()->glGetString(GL_RENDERER)));
    gl.doneCurrent();
    return name;
}
}

int main(int argc, char **argv)
{
    ProcessMemory::keepLargeBlocks();
    // A real window drawn with OpenGL, whatever the shell exported for the tests.
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("QT_QUICK_BACKEND");
    if (qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND"))
        qputenv("QSG_RHI_BACKEND", "opengl");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE"))
        qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
    // Configuration, caches (books, pictures) and user defaults of this run only.
    TourSession session;
    if (!session.prepareHome()) {
        std::fputs("screen-tour: no temporary folder\n", stderr);
        return 2;
    }

    LKWebView::initializeBeforeApplication();
    QGuiApplication app(argc, argv);

    QCommandLineParser args;
    args.setApplicationDescription(QStringLiteral("Draws every registered screen into PNG files."));
    args.addHelpOption();
    args.addOption({QStringLiteral("out"), QStringLiteral("Folder of the pictures (default: build/tour)."),
                    QStringLiteral("DIR"), QStringLiteral(KW_BINARY_DIR "/tour")});
    args.addOption({QStringLiteral("only"), QStringLiteral("Only these screens (comma-separated identifiers)."),
                    QStringLiteral("IDS")});
    args.addOption({QStringLiteral("config"), QStringLiteral("The settings whose server addresses are moved to the sample server."),
                    QStringLiteral("FILE"), QStringLiteral(KW_SOURCE_DIR "/config/kwendalor.sample.json")});
    args.process(app);

    const QDir out(args.value(QStringLiteral("out")));
    if (!QDir().mkpath(out.path())) {
        tourSay(QStringLiteral("cannot make ") + out.path());
        return 2;
    }
    for (const QString &old : out.entryList({QStringLiteral("*.png")}, QDir::Files))
        QFile::remove(out.filePath(old));

    const QString error = session.startServer(args.value(QStringLiteral("config")));
    if (!error.isEmpty()) {
        tourSay(error);
        return 2;
    }
    QStringList failures;
    int pictures = 0;
    {
        const QString launched = session.launch();
        if (!launched.isEmpty())
            failures << launched;
        if (failures.isEmpty()) {
            QQuickWindow *w = session.window().quickWindow();
            tourSettledGrab(w);
            const bool openGL = w->rendererInterface()->graphicsApi() == QSGRendererInterface::OpenGL;
            tourSay(QStringLiteral("platform %1, %2 renderer %3")
                        .arg(QGuiApplication::platformName(), openGL ? QStringLiteral("OpenGL") : QStringLiteral("non-OpenGL"),
                             openGLRenderer()));
            if (!openGL)
                failures << QStringLiteral("the window is not drawn with OpenGL");
        }
        if (failures.isEmpty()) {
            Tour tour(session.window(), session.context(), out, session.systemClock());
            const QStringList only = args.value(QStringLiteral("only")).split(QLatin1Char(','), Qt::SkipEmptyParts);
            tour.showScreens(only);
            if (only.isEmpty() || only.contains(QStringLiteral("tab-turn")))
                tour.turnTheCube();
            failures << tour.failures();
            pictures = tour.pictures();
        }
        session.finish();
    }

    tourSay(QStringLiteral("%1 pictures in %2").arg(pictures).arg(QDir(out).absolutePath()));
    for (const QString &f : std::as_const(failures))
        tourSay(QStringLiteral("FAILED ") + f);
    tourSay(failures.isEmpty() ? QStringLiteral("every screen drawn") : QStringLiteral("%1 failures").arg(failures.size()));
    return failures.isEmpty() ? 0 : 1;
}
