#pragma once
#include <QString>
#include <memory>

class QmlAlertPresenter;
class Window;

// The entry point of the application: makes the application object with the
// delegate AppDelegate, installs the platform services of a desktop run
// (settings from --config FILE or KWENDALOR_CONFIG, the QML screens and alerts,
// the local kits), builds the window from the storyboard "Main", runs the
// launch sequence, shows the window and runs the main loop.
//
// Options: --config FILE; --quit-after-first-frame (leave once the window has
// drawn its first frame: start-up measurements).
//
// With a driver (the journey test), the driver runs in the main loop once the
// window is shown, and the application leaves with the status it returns.
class ApplicationDriver;
int UIApplicationMain(int argc, char **argv, ApplicationDriver *driver = nullptr);

// What drives a run from inside: the journey test.
class ApplicationDriver
{
public:
    virtual ~ApplicationDriver() = default;
    // Once the application object exists, before the settings are read; it
    // may name another settings file. False ends the run (status 2).
    virtual bool prepare(QString *settingsPath) { return true; }
    // In the main loop once the window is shown; the run's exit status.
    virtual int drive(Window &window) = 0;
};

// The platform services of a desktop run: alerts drawn by the window, the
// local kits, the store version read over the network, the application state
// file in the configuration folder, the screens of the key window. The screen
// tour installs the same.
void installDesktopPlatform(const std::shared_ptr<QmlAlertPresenter> &alerts);
// The interface font: WenQuanYi Micro Hei, when installed.
void chooseInterfaceFont();
