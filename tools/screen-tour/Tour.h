#pragma once
#include "TourScreens.h"

#include <QDir>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class AppDelegate;
class Clock;
class LKTabBarController;
class NavigationController;
class QmlAlertPresenter;
class QmlUi;
class QQuickWindow;
class SampleServerProcess;
class Window;

// The screen tour's run, in one process: the screen tour (main.cpp) draws
// every screen into pictures with it, bench_memory tours every screen again
// and again with it.

// What is said on the way ("screen-tour: ..." on the standard output).
void tourSay(const QString &text);
// Runs the event loop for ms milliseconds.
void tourWait(int ms);
// Runs the event loop until done() (true) or timeoutMs (false).
bool tourWaitFor(const std::function<bool()> &done, int timeoutMs);
// The window once what it shows has stopped changing (pictures arrived,
// animations ended): grabbed until grabs quietMs apart in all are equal, for
// at most maxMs (settled says which).
QImage tourSettledGrab(QQuickWindow *window, bool *settled = nullptr, int maxMs = 8000, int quietMs = 300);

// Everything a tour runs in: configuration, caches and user defaults in a
// temporary folder of the run, the sample server, the settings moved to it,
// the platform of a desktop run (credentials in memory), the application's
// screens and the tour's demonstrations registered, and the window launched
// as the application launches it.
class TourSession
{
public:
    // Before the application object: the run's folders (false when there is no temporary folder).
    bool prepareHome();
    // After the application object: the sample server and the settings from
    // configFile with its server addresses moved there; an error text, or empty.
    QString startServer(const QString &configFile);
    // Then the platform, the screens and the window launched; an error text, or empty.
    QString launch();
    // The window and the platform gone (before the application object goes).
    void finish();
    TourSession();
    ~TourSession();

    Window &window() { return *m_window; }
    TourContext &context() { return m_context; }
    QmlUi &ui() { return *m_ui; }
    const std::shared_ptr<Clock> &systemClock() const { return m_systemClock; }

private:
    QTemporaryDir m_home;
    TourContext m_context;
    std::unique_ptr<SampleServerProcess> m_server;
    std::shared_ptr<QmlAlertPresenter> m_alerts;
    std::shared_ptr<Clock> m_systemClock;
    std::shared_ptr<QmlUi> m_ui;
    std::unique_ptr<Window> m_window;
    std::unique_ptr<AppDelegate> m_delegate;
};

// How a tour shows each screen.
struct TourOptions {
    // Each screen's picture written into the output folder.
    bool savePictures = true;
    // A screen is grabbed once what it shows has not changed for quietMs, or after maxSettleMs.
    int quietMs = 300;
    int maxSettleMs = 8000;
};

// One tour of the screens: every screen registered in the storyboard "Main"
// shown as the application shows it (see TourScreens.h), grabbed once it has
// settled, checked (a screen made, a view on screen, not drawn in one colour,
// no QML warning), and taken away again.
class Tour
{
public:
    Tour(Window &window, TourContext &context, const QDir &out, std::shared_ptr<Clock> systemClock,
         TourOptions options = {});

    // Every screen, or those named in only.
    void showScreens(const QStringList &only);
    // The cube turn between the first two tabs, held at a few moments.
    void turnTheCube();
    const QStringList &failures() const { return m_failures; }
    int pictures() const { return m_pictures; }

private:
    LKTabBarController *tabs() const;
    NavigationController *frontNavigation() const;
    void fail(const QString &what, const QString &why) { m_failures << what + QStringLiteral(": ") + why; }
    void save(const QImage &image, const QString &name);
    void showScreen(const QString &identifier);
    void checkCubeCoverage(double progress, const QString &frame);

    Window &m_window;
    TourContext &m_context;
    QDir m_out;
    std::shared_ptr<Clock> m_systemClock;
    TourOptions m_options;
    QHash<QString, TourScreen> m_entries;
    QStringList m_failures;
    int m_pictures = 0;
};
