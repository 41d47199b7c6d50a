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
#include "TourScreens.h"

#include "AllScreens.h"
#include "AppDelegate.h"
#include "AppScreens.h"
#include "Application.h"
#include "Clock.h"
#include "CredentialStore.h"
#include "LKTabBarController.h"
#include "LKWebView.h"
#include "NavigationController.h"
#include "Platform.h"
#include "QmlAlertPresenter.h"
#include "QmlUi.h"
#include "SampleServerProcess.h"
#include "Settings.h"
#include "Storyboard.h"
#include "ViewController.h"
#include "Window.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {
// A request may take as long as a machine under load needs (the first frame
// drawn in software, a busy CPU): the sample server's answers come all the
// same, and a step waits for what it shows anyway.
const QJsonObject kSettings{{QStringLiteral("requestTimeoutSeconds"), 300}};

// ---- messages ------------------------------------------------------------------------

QStringList g_qmlProblems;  // QML warnings and errors since the last screen began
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

void say(const QString &text)
{
    std::fprintf(stdout, "screen-tour: %s\n", qPrintable(text));
    std::fflush(stdout);
}

// ---- waiting -------------------------------------------------------------------------

void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        wait(10);
    }
    return true;
}

// The window once what it shows has stopped changing (pictures arrived,
// animations ended): grabbed until two grabs 150 ms apart and 300 ms in all
// are equal, for at most maxMs.
QImage settledGrab(QQuickWindow *window, bool *settled = nullptr, int maxMs = 8000)
{
    QElapsedTimer timer;
    timer.start();
    QImage last = window->grabWindow();
    int quietMs = 0;
    while (timer.elapsed() < maxMs) {
        wait(150);
        QImage next = window->grabWindow();
        quietMs = next == last ? quietMs + 150 : 0;
        last = std::move(next);
        if (quietMs >= 300) {
            if (settled)
                *settled = true;
            return last;
        }
    }
    if (settled)
        *settled = false;
    return last;
}

// ---- what a grab shows ---------------------------------------------------------------

bool isOneColour(const QImage &image, const QRect &area)
{
    const QRect r = area.intersected(image.rect());
    if (r.isEmpty())
        return true;
    const QRgb first = image.pixel(r.topLeft());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

QRect sceneRect(QQuickItem *item, qreal dpr)
{
    const QRectF r = item->mapRectToScene(item->boundingRect());
    return QRectF(r.topLeft() * dpr, r.size() * dpr).toAlignedRect();
}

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

// ---- the tour ------------------------------------------------------------------------

class Tour
{
public:
    Tour(Window &window, TourContext &context, const QDir &out, std::shared_ptr<Clock> systemClock)
        : m_window(window), m_context(context), m_out(out), m_systemClock(std::move(systemClock))
    {
        for (const TourScreen &s : tourScreens())
            m_entries.insert(s.shotName(), s);
    }

    void showScreens(const QStringList &only);
    void turnTheCube();
    const QStringList &failures() const { return m_failures; }
    int pictures() const { return m_pictures; }

private:
    LKTabBarController *tabs() const { return qobject_cast<LKTabBarController *>(m_window.rootViewController()); }
    NavigationController *frontNavigation() const
    {
        return tabs() ? qobject_cast<NavigationController *>(tabs()->selectedViewController()) : nullptr;
    }
    void fail(const QString &what, const QString &why) { m_failures << what + QStringLiteral(": ") + why; }
    void save(const QImage &image, const QString &name)
    {
        const QString path = m_out.filePath(name + QStringLiteral(".png"));
        if (image.save(path))
            ++m_pictures;
        else
            fail(name, QStringLiteral("cannot write ") + path);
    }
    void showScreen(const QString &identifier);
    void checkCubeCoverage(double progress, const QString &frame);

    Window &m_window;
    TourContext &m_context;
    QDir m_out;
    std::shared_ptr<Clock> m_systemClock;
    QHash<QString, TourScreen> m_entries;
    QStringList m_failures;
    int m_pictures = 0;
};

void Tour::showScreens(const QStringList &only)
{
    Storyboard &board = Storyboard::main();
    QStringList looks;  // further looks of screens toured by identifier, by name
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        if (!board.contains(it->identifier))
            fail(it.key(), QStringLiteral("listed in TourScreens.cpp but not registered in the storyboard"));
        else if (it.key() != it->identifier)
            looks << it.key();
    }
    looks.sort();

    // The window as it starts, then the tabs in order, then every other screen.
    const QString initial = tabs() ? QStringLiteral("LKTabBarController") : QString();
    QStringList order;
    if (board.contains(initial))
        order << initial;
    for (const QString &id : tabRootIdentifiers())
        if (board.contains(id) && !order.contains(id))
            order << id;
    QStringList rest = board.identifiers();
    rest.sort();
    for (const QString &id : rest)
        if (!order.contains(id))
            order << id;

    order << looks;

    for (const QString &id : only)
        if (!board.contains(id) && !looks.contains(id) && id != QLatin1String("tab-turn"))
            fail(id, QStringLiteral("asked for with --only but not registered in the storyboard"));
    for (const QString &id : order)
        if (only.isEmpty() || only.contains(id))
            showScreen(id);
}

void Tour::showScreen(const QString &shot)
{
    QQuickWindow *w = m_window.quickWindow();
    LKTabBarController *tabBar = tabs();
    const TourScreen entry = m_entries.value(shot, TourScreen(shot));
    // Failures and the picture go by the shot's name, the screen by its identifier.
    const QString &identifier = shot;
    const QString &screenId = entry.identifier;
    g_qmlProblems.clear();
    say(QStringLiteral("showing ") + identifier);

    if (entry.prepare) {
        const QString error = entry.prepare(m_context);
        if (!error.isEmpty()) {
            fail(identifier, error);
            return;
        }
    }

    ViewController *screen = nullptr;
    std::function<void()> undo = [] {};
    const int tab = entry.show == TourScreen::Show::Auto ? int(tabRootIdentifiers().indexOf(screenId)) : -1;
    const int initialTab = tabBar ? tabBar->selectedIndex() : -1;
    if (tabBar && screenId == QLatin1String("LKTabBarController")) {
        screen = tabBar;  // the window's own, as the application starts
    } else if (tabBar && tab >= 0 && tab < tabBar->viewControllers().size()) {
        // A tab root: its tab selected, as a tap on the tab bar does.
        tabBar->tabBarItemTapped(tab);
        auto *nav = qobject_cast<NavigationController *>(tabBar->selectedViewController());
        screen = nav ? nav->viewControllers().value(0) : tabBar->selectedViewController();
        undo = [tabBar, initialTab] { tabBar->tabBarItemTapped(initialTab); };
    } else {
        screen = Storyboard::main().instantiate(screenId, entry.properties);
        if (!screen) {
            fail(identifier, QStringLiteral("the storyboard makes no screen (see the log above)"));
            return;
        }
        if (entry.configure)
            entry.configure(screen, m_context);
        const bool container = qobject_cast<NavigationController *>(screen) || qobject_cast<TabBarController *>(screen);
        NavigationController *nav = frontNavigation();
        const bool present = entry.show == TourScreen::Show::Present
            || (entry.show == TourScreen::Show::Auto && (container || !nav));
        if (present) {
            ViewController *front = m_window.rootViewController();
            front->presentViewController(screen, false);
            undo = [front] { front->dismissViewControllerAnimated(false); };
        } else {
            nav->pushViewController(screen, false);
            undo = [nav] { nav->popToRootViewControllerAnimated(false); };
        }
    }

    QPointer<ViewController> shown(screen);
    if (entry.ready && !waitFor([&] { return shown && entry.ready(shown); }, 30000))
        fail(identifier, QStringLiteral("not ready after 30 s"));
    bool settled = false;
    const QImage frame = settledGrab(w, &settled);
    if (!settled)
        say(identifier + QStringLiteral(": still changing after 8 s; grabbed as it was"));
    save(frame, identifier);

    QQuickItem *view = shown ? shown->viewIfLoaded() : nullptr;
    if (!shown)
        fail(identifier, QStringLiteral("the screen went away while it was shown"));
    else if (!view || view->window() != w || !view->isVisible() || view->width() <= 0 || view->height() <= 0)
        fail(identifier, QStringLiteral("no view on screen"));
    if (frame.isNull() || isOneColour(frame, frame.rect()))
        fail(identifier, QStringLiteral("the window is drawn in a single colour"));
    else if (view && !entry.mayBeEmpty && isOneColour(frame, sceneRect(view, w->effectiveDevicePixelRatio())))
        fail(identifier, QStringLiteral("its view is drawn in a single colour"));
    for (const QString &problem : std::as_const(g_qmlProblems))
        fail(identifier, problem);

    undo();
    if (entry.finish)
        entry.finish();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    wait(50);
}

// The turn from the initial tab to the next one, held at a few moments: the
// controller's end of the turn waits on a clock of the tour's own, and the
// view's animation is paused while the tour sets its progress.
void Tour::turnTheCube()
{
    LKTabBarController *tabBar = tabs();
    if (!tabBar || tabBar->viewControllers().size() < 2) {
        fail(QStringLiteral("tab-turn"), QStringLiteral("the window shows no tab bar controller with two tabs"));
        return;
    }
    g_qmlProblems.clear();
    say(QStringLiteral("turning the cube"));
    const QList<double> moments{0.2, 0.4, 0.6, 0.8};

    // Twice: forward as the application draws it (the pictures), then back
    // over a background the faces never show, to measure what they cover.
    const QColor background = tabBar->backgroundColor();
    const int start = tabBar->selectedIndex();
    const int next = start + 1 < tabBar->viewControllers().size() ? start + 1 : start - 1;
    for (const bool measuring : {false, true}) {
        const int to = measuring ? start : next;
        if (measuring)
            tabBar->setBackgroundColor(QColor(0xFF, 0x00, 0xFF));
        auto held = std::make_shared<VirtualClock>();
        Platform::setClock(held);
        tabBar->SwipeSetSelectedViewController(tabBar->viewControllers().at(to));
        Platform::setClock(m_systemClock);
        QQuickItem *view = tabBar->viewIfLoaded();
        QObject *animation = view ? view->findChild<QObject *>(QStringLiteral("turnAnimation")) : nullptr;
        if (!tabBar->isRotating() || !animation) {
            fail(QStringLiteral("tab-turn"), QStringLiteral("no turn to hold (the view's animation is named turnAnimation)"));
            return;
        }
        animation->setProperty("paused", true);
        for (double progress : moments) {
            view->setProperty("turn", progress);
            const QImage frame = settledGrab(m_window.quickWindow());
            const QString name = QStringLiteral("tab-turn-%1").arg(int(progress * 100), 3, 10, QLatin1Char('0'));
            if (!measuring)
                save(frame, name);
            else
                checkCubeCoverage(progress, name);
        }
        held->advance(LKTabBarController::rotationDuration());
        tabBar->setBackgroundColor(background);
        if (tabBar->isRotating() || tabBar->selectedIndex() != to)
            fail(QStringLiteral("tab-turn"), QStringLiteral("the turn did not end on the target tab"));
        settledGrab(m_window.quickWindow());
    }
    for (const QString &problem : std::as_const(g_qmlProblems))
        fail(QStringLiteral("tab-turn"), problem);
}

// The faces of the cube cover what the cube's geometry says they cover: the
// background shows only outside the two projected faces.
void Tour::checkCubeCoverage(double progress, const QString &frame)
{
    LKTabBarController *tabBar = tabs();
    QQuickWindow *w = m_window.quickWindow();
    ViewController *target = tabBar->rotationTarget();
    QQuickItem *slot = target && target->viewIfLoaded() ? target->viewIfLoaded()->parentItem() : nullptr;
    QQuickItem *superview = slot ? slot->parentItem() : nullptr;
    if (!superview) {
        fail(frame, QStringLiteral("the cube's faces are not found"));
        return;
    }
    const qreal dpr = w->effectiveDevicePixelRatio();
    const QRect area = sceneRect(superview, dpr);
    const QImage grab = w->grabWindow().convertToFormat(QImage::Format_RGB32);

    QImage expected(grab.size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        QPainter p(&expected);
        p.setClipRect(area);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        const QPointF origin = superview->mapToScene(QPointF(0, 0));
        for (bool targetFace : {false, true}) {
            const QMatrix4x4 m = tabBar->cubeFaceMatrix(progress, targetFace, slot->width(), slot->height());
            QPolygonF face;
            for (const QPointF &corner : {QPointF(0, 0), QPointF(slot->width(), 0), QPointF(slot->width(), slot->height()),
                                          QPointF(0, slot->height())})
                face << (origin + m.map(corner)) * dpr;
            p.drawPolygon(face);
        }
    }
    qint64 uncovered = 0, background = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qRed(expected.pixel(x, y)) > 127)
                ++uncovered;
            const QRgb c = grab.pixel(x, y);
            if (qRed(c) > 230 && qGreen(c) < 25 && qBlue(c) > 230)
                ++background;
        }
    // Edges are drawn smooth in the window and hard here: a margin for them.
    const qint64 margin = 2 * (area.width() + area.height()) + area.width() * area.height() / 100;
    say(QStringLiteral("%1: background shows on %2 pixels, the cube's geometry leaves %3 uncovered")
            .arg(frame).arg(background).arg(uncovered));
    if (qAbs(background - uncovered) > margin)
        fail(frame, QStringLiteral("the background shows on %1 pixels where the cube's faces leave %2 uncovered")
                        .arg(background)
                        .arg(uncovered));
}
}

int main(int argc, char **argv)
{
    // A real window drawn with OpenGL, whatever the shell exported for the tests.
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("QT_QUICK_BACKEND");
    if (qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND"))
        qputenv("QSG_RHI_BACKEND", "opengl");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE"))
        qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
    // Configuration, caches (books, pictures) and user defaults of this run only.
    QTemporaryDir home;
    if (!home.isValid()) {
        std::fputs("screen-tour: no temporary folder\n", stderr);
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

    LKWebView::initializeBeforeApplication();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Kwendalor"));
    QGuiApplication::setOrganizationName(QStringLiteral("Kwendalor"));
    QGuiApplication::setApplicationVersion(AppDelegate::bundleShortVersionString());
    g_previousHandler = qInstallMessageHandler(catchQmlMessages);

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

    TourContext context{.serverBase = {}, .sourceDir = QDir(QStringLiteral(KW_SOURCE_DIR)),
                        .scratch = QDir(homeDir.filePath(QStringLiteral("scratch")))};
    const QDir out(args.value(QStringLiteral("out")));
    if (!QDir().mkpath(out.path())) {
        say(QStringLiteral("cannot make ") + out.path());
        return 2;
    }
    for (const QString &old : out.entryList({QStringLiteral("*.png")}, QDir::Files))
        QFile::remove(out.filePath(old));

    SampleServerProcess server;
    QString error;
    const QString settings = server.start(context.sourceDir, &error)
        ? server.writeSettings(args.value(QStringLiteral("config")), context.scratch, &error, kSettings)
        : QString();
    context.serverBase = server.base();
    if (settings.isEmpty() || !Settings::instance().loadFile(settings, &error)) {
        say(error);
        return 2;
    }
    say(QStringLiteral("sample server at ") + context.serverBase);

    chooseInterfaceFont();
    auto alerts = std::make_shared<QmlAlertPresenter>();
    installDesktopPlatform(alerts);
    // The tour never reaches the keyring of the machine it runs on.
    Platform::setCredentials(std::make_shared<MemoryCredentialStore>());
    auto systemClock = std::make_shared<SystemClock>();
    Platform::setClock(systemClock);
    auto ui = std::make_shared<QmlUi>(alerts.get());
    ScreenViews::setFactory(ui);
    registerAllScreens();
    registerDemonstrationScreens(context);

    QStringList failures;
    int pictures = 0;
    {
        Window window;
        window.setRootViewController(Storyboard::main().instantiateInitialViewController());
        AppDelegate delegate;
        delegate.window = &window;
        QObject::connect(&delegate, &AppDelegate::launched, &window, [&window] { window.makeKeyAndVisible(); });
        delegate.application_didFinishLaunchingWithOptions({});
        if (!waitFor([&] { return window.quickWindow() != nullptr; }, 10000)) {
            failures << QStringLiteral("the application did not finish launching");
        } else {
            QQuickWindow *w = window.quickWindow();
            if (!waitFor([w] { return w->isExposed(); }, 10000))
                failures << QStringLiteral("the window is never exposed (is there a display? run under xvfb-run -a)");
        }
        if (failures.isEmpty()) {
            QQuickWindow *w = window.quickWindow();
            settledGrab(w);
            const bool openGL = w->rendererInterface()->graphicsApi() == QSGRendererInterface::OpenGL;
            say(QStringLiteral("platform %1, %2 renderer %3")
                    .arg(QGuiApplication::platformName(), openGL ? QStringLiteral("OpenGL") : QStringLiteral("non-OpenGL"),
                         openGLRenderer()));
            if (!openGL)
                failures << QStringLiteral("the window is not drawn with OpenGL");
        }
        if (failures.isEmpty()) {
            Tour tour(window, context, out, systemClock);
            const QStringList only = args.value(QStringLiteral("only")).split(QLatin1Char(','), Qt::SkipEmptyParts);
            tour.showScreens(only);
            if (only.isEmpty() || only.contains(QStringLiteral("tab-turn")))
                tour.turnTheCube();
            failures << tour.failures();
            pictures = tour.pictures();
        }
    }
    ScreenViews::setFactory(nullptr);
    Platform::reset();
    ui.reset();

    say(QStringLiteral("%1 pictures in %2").arg(pictures).arg(QDir(out).absolutePath()));
    for (const QString &f : std::as_const(failures))
        say(QStringLiteral("FAILED ") + f);
    say(failures.isEmpty() ? QStringLiteral("every screen drawn") : QStringLiteral("%1 failures").arg(failures.size()));
    return failures.isEmpty() ? 0 : 1;
}
