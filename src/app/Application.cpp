#include "Application.h"

#include "AppDelegate.h"
#include "LKUtileClass.h"
#include "LocalKits.h"
#include "LKWebView.h"
#include "Log.h"
#include "Platform.h"
#include "ProcessMemory.h"
#include "QmlAlertPresenter.h"
#include "QmlUi.h"
#include "ScreenImagePicker.h"
#include "Settings.h"
#include "Singleton.h"
#include "Storyboard.h"
#include "ViewController.h"
#include "Window.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageReader>
#include <QStandardPaths>
#include <QThreadPool>
#include <QTimer>
#include <cstdio>

void installDesktopPlatform(const std::shared_ptr<QmlAlertPresenter> &alerts)
{
    Platform::setAlerts(alerts);
    Platform::setShareKit(std::make_shared<LocalShareKit>());
    Platform::setAnalytics(std::make_shared<LocalAnalyticsKit>());
    Platform::setPushKit(std::make_shared<LocalPushKit>());
    Platform::setSocialSignIn(std::make_shared<LocalSocialSignInKit>());
    Platform::setStoreVersion(std::make_shared<NetworkStoreVersionSource>());
    const QString state = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(state);
    Platform::setApplication(std::make_shared<LocalApplication>(state + QStringLiteral("/application.ini")));
    Platform::setScreens(std::make_shared<WindowScreenHost>());
    Platform::setImagePicker(std::make_shared<ScreenImagePicker>());
    // The push link of the run (it lives as long as the application object).
    Platform::setPushLink(std::shared_ptr<PushLinkControl>(Singleton::sharedInstance(), [](PushLinkControl *) {}));
}

void chooseInterfaceFont()
{
    const QString cjk = QStringLiteral("WenQuanYi Micro Hei");
    if (QFontDatabase::families().contains(cjk)) {
        QFont font(cjk);
        font.setPixelSize(14);
        // Text as a phone draws it, from the glyphs' own outlines and widths. Hinted
        // widths would make FreeType's auto-hinter study the Chinese font first,
        // for each size, a good part of what start-up spends on text.
        font.setHintingPreference(QFont::PreferNoHinting);
        QGuiApplication::setFont(font);
    }
}

int UIApplicationMain(int argc, char **argv, ApplicationDriver *driver)
{
    ProcessMemory::keepLargeBlocks();
    if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE"))
        qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
    // What the web views need before the application object; WebEngine itself
    // loads only with the first web view.
    LKWebView::initializeBeforeApplication();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Kwendalor"));
    QGuiApplication::setOrganizationName(QStringLiteral("Kwendalor"));
    QGuiApplication::setApplicationVersion(AppDelegate::bundleShortVersionString());
    // The first picture a view shows makes Qt Quick ask for every image format
    // there is, which loads every image plugin; a pool thread does that from the
    // start, while this one reads the settings and the fonts and makes the engine.
    QThreadPool::globalInstance()->start([] { QImageReader::supportedImageFormats(); });

    const QStringList args = QGuiApplication::arguments();
    QString config = Settings::configPathFromArguments(args);
    if (driver && !driver->prepare(&config))
        return 2;
    if (!config.isEmpty()) {
        QString error;
        if (!Settings::instance().loadFile(config, &error)) {
            std::fprintf(stderr, "kwendalor: cannot read the settings %s: %s\n", qPrintable(config), qPrintable(error));
            return 2;
        }
    } else {
        Log::write(QStringLiteral("no settings file: run with --config FILE"));
    }

    auto alerts = std::make_shared<QmlAlertPresenter>();
    installDesktopPlatform(alerts);
    auto ui = std::make_shared<QmlUi>(alerts.get());
    ScreenViews::setFactory(ui);

    // A keyring that asks for its password holds this read, before there is a
    // window to freeze; the credential store answers later reads at once and
    // sends its changes in the background.
    LKUtileClass::loadStoredCredentials();

    int status = 0;
    {
        Window window;
        window.setRootViewController(Storyboard::main().instantiateInitialViewController());
        // The first views' files compile on the engine's thread while the fonts are read here.
        ui->preloadViews(window.rootViewController());
        chooseInterfaceFont();
        AppDelegate delegate;
        delegate.window = &window;

        if (args.contains(QStringLiteral("--quit-after-first-frame")))
            QObject::connect(&window, &Window::firstFrameSwapped, &app, [] {
                std::fputs("first-frame\n", stdout);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        QObject::connect(&delegate, &AppDelegate::launched, &window, [&window, driver] {
            window.makeKeyAndVisible();
            if (driver)
                QTimer::singleShot(0, &window, [&window, driver] { QCoreApplication::exit(driver->drive(window)); });
        });
        QObject::connect(&app, &QGuiApplication::applicationStateChanged, &delegate,
                         [&delegate, previous = Qt::ApplicationActive](Qt::ApplicationState state) mutable {
                             const bool wasAway = previous == Qt::ApplicationHidden
                                 || previous == Qt::ApplicationSuspended;
                             if (wasAway && (state == Qt::ApplicationActive || state == Qt::ApplicationInactive))
                                 delegate.applicationWillEnterForeground();
                             previous = state;
                         });
        QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate,
                         [&delegate] { delegate.applicationWillTerminate(); });

        delegate.application_didFinishLaunchingWithOptions({});
        status = QGuiApplication::exec();
    }
    // The screens are gone; now the engine that drew them.
    ScreenViews::setFactory(nullptr);
    Platform::reset();
    return status;
}
