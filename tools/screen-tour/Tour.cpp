/*
 * Runs the screen tour inside the application's own process. TourSession sets it up in order:
 * prepareHome points the XDG folders into a temporary directory, startServer starts the sample
 * server and loads settings from it, and launch installs the platform, registers the screens and
 * waits for the window to be exposed. Tour then shows each storyboard screen, waits for it to
 * settle, grabs, checks and takes it away again. Failures collect as text, and the QML warnings
 * caught by the message handler since a screen began count against that screen.
 */
#include "Tour.h"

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

#include <QElapsedTimer>
#include <QJsonObject>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>

namespace {
// A request may take as long as a machine under load needs (the first frame
// drawn in software, a busy CPU): the sample server's answers come all the
// same, and the tour waits for what a screen shows anyway.
const QJsonObject kSettings{{QStringLiteral("requestTimeoutSeconds"), 300}};

// ---- messages ------------------------------------------------------------------------

QStringList g_qmlProblems;  // QML warnings and errors since the last screen began
// Kept so that catchQmlMessages can still pass every message on to the handler installed before
// it.
QtMessageHandler g_previousHandler = nullptr;

// Decides whether a message comes from QML or JavaScript by its category, its file or its text.
// Such messages of type QtWarningMsg or higher are recorded, except the web engine registration
// notice. Every message is forwarded either way.
void catchQmlMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Category and file may be null; they then read as empty strings.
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

// ---- what a grab shows ---------------------------------------------------------------

bool isOneColour(const QImage &image, const QRect &area)
{
    // Only the part of the area inside the image is checked. An area wholly outside the image
    // counts as one colour.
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

// Maps the item's bounds to scene coordinates, scales them by the device pixel ratio and rounds
// outward to whole pixels. For example, an item 10.5 wide at ratio 2 covers 21 pixels.
QRect sceneRect(QQuickItem *item, qreal dpr)
{
    const QRectF r = item->mapRectToScene(item->boundingRect());
    return QRectF(r.topLeft() * dpr, r.size() * dpr).toAlignedRect();
}
}

// ---- saying and waiting --------------------------------------------------------------

void tourSay(const QString &text)
{
    std::fprintf(stdout, "screen-tour: %s\n", qPrintable(text));
    // Flushed at once so each line appears while the tour is still waiting, even when output goes
    // to a pipe or a file.
    std::fflush(stdout);
}

void tourWait(int ms)
{
    // A local event loop lets timers, replies and rendering go on while the caller blocks. The
    // single shot quits it after ms.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool tourWaitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // done is checked before any wait, so a condition already true returns at once. Otherwise it
    // is polled every 10 ms until the timeout has passed.
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        tourWait(10);
    }
    return true;
}

QImage tourSettledGrab(QQuickWindow *window, bool *settled, int maxMs, int quietMs)
{
    // Grabs are at least 50 ms apart. With quietMs 300 they are 150 ms apart, so two equal grabs
    // in a row bring quiet to 300 and the frame counts as settled.
    const int step = std::max(50, quietMs / 2);
    QElapsedTimer timer;
    timer.start();
    QImage last = window->grabWindow();
    int quiet = 0;
    while (timer.elapsed() < maxMs) {
        tourWait(step);
        QImage next = window->grabWindow();
        // Any change resets the count, so the quiet time must be unbroken.
        quiet = next == last ? quiet + step : 0;
        last = std::move(next);
        if (quiet >= quietMs) {
            if (settled)
                *settled = true;
            return last;
        }
    }
    // On timeout the last grab is still returned, with settled set to false.
    if (settled)
        *settled = false;
    return last;
}

// ---- the session ---------------------------------------------------------------------

bool TourSession::prepareHome()
{
    // Fails when the temporary folder could not be created.
    if (!m_home.isValid())
        return false;
    const QDir homeDir(m_home.path());
    for (const char *name : {"config", "cache", "data", "runtime", "scratch"})
        homeDir.mkpath(QString::fromLatin1(name));
    // Made owner-only, as the XDG base directory rules require of XDG_RUNTIME_DIR (mode 0700).
    QFile::setPermissions(homeDir.filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Pointing the XDG variables at the run's folders keeps the configuration, caches and data the
    // run writes out of the user's own folders.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(homeDir.filePath(QStringLiteral("config"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(homeDir.filePath(QStringLiteral("cache"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(homeDir.filePath(QStringLiteral("data"))));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(homeDir.filePath(QStringLiteral("runtime"))));
    m_context.sourceDir = QDir(QStringLiteral(KW_SOURCE_DIR));
    m_context.scratch = QDir(homeDir.filePath(QStringLiteral("scratch")));
    return true;
}

QString TourSession::startServer(const QString &configFile)
{
    // The application and organisation names decide where QSettings and the standard paths keep
    // files, so they are set before the settings are loaded.
    QGuiApplication::setApplicationName(QStringLiteral("Kwendalor"));
    QGuiApplication::setOrganizationName(QStringLiteral("Kwendalor"));
    QGuiApplication::setApplicationVersion(AppDelegate::bundleShortVersionString());
    g_previousHandler = qInstallMessageHandler(catchQmlMessages);

    m_server = std::make_unique<SampleServerProcess>();
    QString error;
    // Settings are written only if the server started. Either failure leaves settings empty and
    // error holding the reason.
    const QString settings = m_server->start(m_context.sourceDir, &error)
        ? m_server->writeSettings(configFile, m_context.scratch, &error, kSettings)
        : QString();
    m_context.serverBase = m_server->base();
    // An error text is returned when starting the server, writing the settings or loading them
    // failed. "no settings" covers a failure that gave no reason.
    if (settings.isEmpty() || !Settings::instance().loadFile(settings, &error))
        return error.isEmpty() ? QStringLiteral("no settings") : error;
    tourSay(QStringLiteral("sample server at ") + m_context.serverBase);
    return {};
}

QString TourSession::launch()
{
    chooseInterfaceFont();
    m_alerts = std::make_shared<QmlAlertPresenter>();
    // The alert presenter is shared by the platform and by the UI below, which gets only a plain
    // pointer while the session keeps ownership.
    installDesktopPlatform(m_alerts);
    // The tour never reaches the keyring of the machine it runs on.
    Platform::setCredentials(std::make_shared<MemoryCredentialStore>());
    // The system clock is kept so the tour can restore it after holding a virtual clock during the
    // cube turn.
    m_systemClock = std::make_shared<SystemClock>();
    Platform::setClock(m_systemClock);
    m_ui = std::make_shared<QmlUi>(m_alerts.get());
    ScreenViews::setFactory(m_ui);
    // Screens are registered before the storyboard instantiates the initial controller below.
    registerAllScreens();
    registerDemonstrationScreens(m_context);

    m_window = std::make_unique<Window>();
    m_window->setRootViewController(Storyboard::main().instantiateInitialViewController());
    m_delegate = std::make_unique<AppDelegate>();
    m_delegate->window = m_window.get();
    Window *window = m_window.get();
    // The window becomes visible only when the delegate emits launched, which is why the quick
    // window is polled for below.
    QObject::connect(m_delegate.get(), &AppDelegate::launched, window, [window] { window->makeKeyAndVisible(); });
    m_delegate->application_didFinishLaunchingWithOptions({});
    // Ten seconds each for the quick window to exist and then to be exposed. The two messages tell
    // which step failed.
    if (!tourWaitFor([window] { return window->quickWindow() != nullptr; }, 10000))
        return QStringLiteral("the application did not finish launching");
    QQuickWindow *w = window->quickWindow();
    if (!tourWaitFor([w] { return w->isExposed(); }, 10000))
        return QStringLiteral("the window is never exposed (is there a display? run under xvfb-run -a)");
    return {};
}

TourSession::TourSession() = default;

TourSession::~TourSession()
{
    finish();
}

void TourSession::finish()
{
    // With no UI the session never launched or has already finished, so both finish and the
    // destructor may call this.
    if (!m_ui)
        return;
    // The delegate and window go before the factory and the platform are reset, so they are torn
    // down while those still exist.
    m_delegate.reset();
    m_window.reset();
    ScreenViews::setFactory(nullptr);
    Platform::reset();
    m_ui.reset();
}

Tour::Tour(Window &window, TourContext &context, const QDir &out, std::shared_ptr<Clock> systemClock,
           TourOptions options)
    : m_window(window), m_context(context), m_out(out), m_systemClock(std::move(systemClock)), m_options(options)
{
    // Entries are keyed by shot name. An entry whose name differs from its identifier is a further
    // look of that screen. A later entry with the same shot name replaces an earlier one.
    for (const TourScreen &s : tourScreens())
        m_entries.insert(s.shotName(), s);
}

LKTabBarController *Tour::tabs() const
{
    return qobject_cast<LKTabBarController *>(m_window.rootViewController());
}

NavigationController *Tour::frontNavigation() const
{
    // Null when there is no tab bar, or when the selected tab is not a navigation controller.
    return tabs() ? qobject_cast<NavigationController *>(tabs()->selectedViewController()) : nullptr;
}

void Tour::save(const QImage &image, const QString &name)
{
    // With pictures turned off nothing is written and the picture count stays at zero.
    if (!m_options.savePictures)
        return;
    const QString path = m_out.filePath(name + QStringLiteral(".png"));
    // Only pictures actually written are counted. A failed write becomes a failure under the
    // picture's name.
    if (image.save(path))
        ++m_pictures;
    else
        fail(name, QStringLiteral("cannot write ") + path);
}

// ---- the tour ------------------------------------------------------------------------

void Tour::showScreens(const QStringList &only)
{
    Storyboard &board = Storyboard::main();
    QStringList looks;  // further looks of screens toured by identifier, by name
    // Every entry must name a registered screen. Entries whose shot name differs from their
    // identifier are extra looks, shown after all the screens.
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        if (!board.contains(it->identifier))
            fail(it.key(), QStringLiteral("listed in TourScreens.cpp but not registered in the storyboard"));
        else if (it.key() != it->identifier)
            looks << it.key();
    }
    // Sorted so the looks come in name order; the QHash gives them in no fixed order.
    looks.sort();

    // The window as it starts, then the tabs in order, then every other screen.
    const QString initial = tabs() ? QStringLiteral("LKTabBarController") : QString();
    // For example, with tabs A and B and other screens D and C, the order is LKTabBarController,
    // A, B, then C and D, skipping any already placed, then the looks.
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

    // An unknown name is recorded as a failure but does not stop the others. tab-turn is let
    // through because it names the cube turn's pictures rather than a screen.
    for (const QString &id : only)
        if (!board.contains(id) && !looks.contains(id) && id != QLatin1String("tab-turn"))
            fail(id, QStringLiteral("asked for with --only but not registered in the storyboard"));
    // An empty only shows every screen. Otherwise the order above is kept and only the listed
    // names are shown.
    for (const QString &id : order)
        if (only.isEmpty() || only.contains(id))
            showScreen(id);
}

void Tour::showScreen(const QString &shot)
{
    QQuickWindow *w = m_window.quickWindow();
    LKTabBarController *tabBar = tabs();
    // A shot with no entry gets a default entry under its own name, so any storyboard identifier
    // can be shown.
    const TourScreen entry = m_entries.value(shot, TourScreen(shot));
    // Failures and the picture go by the shot's name, the screen by its identifier.
    const QString &identifier = shot;
    const QString &screenId = entry.identifier;
    // Cleared for each screen, so each QML warning is blamed on the screen showing when it came.
    g_qmlProblems.clear();
    tourSay(QStringLiteral("showing ") + identifier);

    // A failing prepare stops before anything is shown, so there is nothing to undo.
    if (entry.prepare) {
        const QString error = entry.prepare(m_context);
        if (!error.isEmpty()) {
            fail(identifier, error);
            return;
        }
    }

    ViewController *screen = nullptr;
    // undo takes back whatever the chosen way of showing did. It stays a no-op for the window's
    // own tab bar.
    std::function<void()> undo = [] {};
    // Only Auto entries may be shown as a tab. The value is -1 when the identifier is not a tab
    // root or the show mode is fixed.
    const int tab = entry.show == TourScreen::Show::Auto ? int(tabRootIdentifiers().indexOf(screenId)) : -1;
    const int initialTab = tabBar ? tabBar->selectedIndex() : -1;
    // There are three ways to show a screen: the root tab bar itself, a tab root by selecting its
    // tab, or a new instance presented or pushed.
    if (tabBar && screenId == QLatin1String("LKTabBarController")) {
        screen = tabBar;  // the window's own, as the application starts
    } else if (tabBar && tab >= 0 && tab < tabBar->viewControllers().size()) {
        // A tab root: its tab selected, as a tap on the tab bar does.
        tabBar->tabBarItemTapped(tab);
        auto *nav = qobject_cast<NavigationController *>(tabBar->selectedViewController());
        // The tab root is the first controller of that tab's navigation stack, or the tab's
        // controller itself when it is not a navigation controller.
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
        // Auto presents containers, and any screen when the front tab has no navigation
        // controller. Otherwise the screen is pushed onto the front tab's stack.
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
            // Popping to the root also drops anything the screen pushed on top of itself.
            undo = [nav] { nav->popToRootViewControllerAnimated(false); };
        }
    }

    // The QPointer turns null if the screen is deleted while the tour waits, which the checks
    // below report.
    QPointer<ViewController> shown(screen);
    // ready is polled for up to 30 seconds, and only while the screen still exists. A timeout is
    // recorded, but the grab still goes ahead.
    if (entry.ready && !tourWaitFor([&] { return shown && entry.ready(shown); }, 30000))
        fail(identifier, QStringLiteral("not ready after 30 s"));
    bool settled = false;
    const QImage frame = tourSettledGrab(w, &settled, m_options.maxSettleMs, m_options.quietMs);
    if (!settled)
        tourSay(identifier + QStringLiteral(": still changing after 8 s; grabbed as it was"));
    save(frame, identifier);

    // The view must belong to this window, be visible and have a positive size. For example, a
    // view 0 high fails as "no view on screen".
    QQuickItem *view = shown ? shown->viewIfLoaded() : nullptr;
    if (!shown)
        fail(identifier, QStringLiteral("the screen went away while it was shown"));
    else if (!view || view->window() != w || !view->isVisible() || view->width() <= 0 || view->height() <= 0)
        fail(identifier, QStringLiteral("no view on screen"));
    // A blank window is checked first. Only if the window is not blank is the screen's own area
    // checked, unless the entry allows an empty view.
    if (frame.isNull() || isOneColour(frame, frame.rect()))
        fail(identifier, QStringLiteral("the window is drawn in a single colour"));
    else if (view && !entry.mayBeEmpty && isOneColour(frame, sceneRect(view, w->effectiveDevicePixelRatio())))
        fail(identifier, QStringLiteral("its view is drawn in a single colour"));
    for (const QString &problem : std::as_const(g_qmlProblems))
        fail(identifier, problem);

    // The screen is undone before the entry's finish runs and before pending deletions are
    // processed.
    undo();
    if (entry.finish)
        entry.finish();
    // Pending deletions are processed now so removed screens do not pile up between shots. The
    // short wait lets the window redraw.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    tourWait(50);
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
    tourSay(QStringLiteral("turning the cube"));
    // Each progress value names a picture: 0.4 gives tab-turn-040, the percentage padded to three
    // digits.
    const QList<double> moments{0.2, 0.4, 0.6, 0.8};

    // Twice: forward as the application draws it (the pictures), then back
    // over a background the faces never show, to measure what they cover.
    const QColor background = tabBar->backgroundColor();
    const int start = tabBar->selectedIndex();
    // Turns to the next tab, or to the previous one when start is the last tab. For example, with
    // two tabs and tab 1 selected, the turn goes to tab 0.
    const int next = start + 1 < tabBar->viewControllers().size() ? start + 1 : start - 1;
    // The second pass turns back to start, so the tab bar ends on the tab it began with.
    for (const bool measuring : {false, true}) {
        const int to = measuring ? start : next;
        // This magenta is what checkCubeCoverage counts as background. The original colour is
        // restored after each pass.
        if (measuring)
            tabBar->setBackgroundColor(QColor(0xFF, 0x00, 0xFF));
        auto held = std::make_shared<VirtualClock>();
        // The held clock is installed only around the call that starts the turn. Afterwards the
        // platform clock is the system clock again.
        Platform::setClock(held);
        tabBar->SwipeSetSelectedViewController(tabBar->viewControllers().at(to));
        Platform::setClock(m_systemClock);
        QQuickItem *view = tabBar->viewIfLoaded();
        QObject *animation = view ? view->findChild<QObject *>(QStringLiteral("turnAnimation")) : nullptr;
        // With no running turn, or no object named turnAnimation, there is nothing to hold and the
        // method stops.
        if (!tabBar->isRotating() || !animation) {
            fail(QStringLiteral("tab-turn"), QStringLiteral("no turn to hold (the view's animation is named turnAnimation)"));
            return;
        }
        // While the animation is paused, the view's turn property stays at the values set below.
        animation->setProperty("paused", true);
        for (double progress : moments) {
            view->setProperty("turn", progress);
            const QImage frame = tourSettledGrab(m_window.quickWindow());
            const QString name = QStringLiteral("tab-turn-%1").arg(int(progress * 100), 3, 10, QLatin1Char('0'));
            if (!measuring)
                save(frame, name);
            else
                checkCubeCoverage(progress, name);
        }
        // Advancing the held clock by the whole rotation duration lets the controller end the
        // turn. The turn is then checked to have landed on the target tab.
        held->advance(LKTabBarController::rotationDuration());
        tabBar->setBackgroundColor(background);
        if (tabBar->isRotating() || tabBar->selectedIndex() != to)
            fail(QStringLiteral("tab-turn"), QStringLiteral("the turn did not end on the target tab"));
        // A settled grab lets the finished turn draw before the next pass or screen.
        tourSettledGrab(m_window.quickWindow());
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
    // The faces' container is two parents above the target's view. The view's parent is the slot
    // whose size the face matrices use, and the slot's parent is the area measured.
    ViewController *target = tabBar->rotationTarget();
    QQuickItem *slot = target && target->viewIfLoaded() ? target->viewIfLoaded()->parentItem() : nullptr;
    QQuickItem *superview = slot ? slot->parentItem() : nullptr;
    if (!superview) {
        fail(frame, QStringLiteral("the cube's faces are not found"));
        return;
    }
    const qreal dpr = w->effectiveDevicePixelRatio();
    const QRect area = sceneRect(superview, dpr);
    // Converted to RGB32 so the pixels are read as opaque RGB values.
    const QImage grab = w->grabWindow().convertToFormat(QImage::Format_RGB32);

    // The expected image paints both faces black over white, clipped to the measured area. White
    // pixels left inside it are what the geometry leaves uncovered.
    QImage expected(grab.size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        QPainter p(&expected);
        p.setClipRect(area);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        const QPointF origin = superview->mapToScene(QPointF(0, 0));
        for (bool targetFace : {false, true}) {
            // Each face's corners go through the controller's matrix for this progress, are moved
            // to the container's scene origin and are scaled to device pixels.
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
            // In the expected image, red above 127 means white, that is uncovered. In the grab,
            // red and blue above 230 with green below 25 count as the magenta background.
            if (qRed(expected.pixel(x, y)) > 127)
                ++uncovered;
            const QRgb c = grab.pixel(x, y);
            if (qRed(c) > 230 && qGreen(c) < 25 && qBlue(c) > 230)
                ++background;
        }
    // Edges are drawn smooth in the window and hard here: a margin for them.
    const qint64 margin = 2 * (area.width() + area.height()) + area.width() * area.height() / 100;
    tourSay(QStringLiteral("%1: background shows on %2 pixels, the cube's geometry leaves %3 uncovered")
            .arg(frame).arg(background).arg(uncovered));
    // Only the two counts are compared, not where the pixels lie.
    if (qAbs(background - uncovered) > margin)
        fail(frame, QStringLiteral("the background shows on %1 pixels where the cube's faces leave %2 uncovered")
                        .arg(background)
                        .arg(uncovered));
}
