/*
 * Wires the account module into the app. QML types are registered first, once per process. Then
 * the login, reset-user-name, register, find-password and agreement screens go into the main
 * storyboard, and the login screen's named segues are tied to the other four by their class-name
 * text. registerAccountScreens calls registerAccountQmlTypes itself, so callers need no particular
 * order.
 */
#include "AccountScreens.h"

#include "AppScreens.h"
#include "LKFindPasswordTableViewController.h"
#include "LKLoginTableViewController.h"
#include "LKNavigationController.h"
#include "LKRegisterTableViewController.h"
#include "LKResetUserNameViewController.h"
#include "LKXYViewController.h"
#include "Storyboard.h"

void qml_register_types_Kwendalor_Account();

void registerAccountQmlTypes()
{
    // The static initialiser runs the lambda on the first call only, so repeated calls register
    // nothing twice; the app's base types go in before the account module that builds on them.
    static const bool done = [] {
        registerAppQmlTypes();
        qml_register_types_Kwendalor_Account();
        return true;
    }();
    Q_UNUSED(done);
}

void registerAccountScreens()
{
    registerAccountQmlTypes();
    const char *module = "Kwendalor/Account";
    Storyboard &main = Storyboard::main();

    // The login screen in a navigation controller of its own (in place of the shell's stand-in).
    const QString login = QString::fromLatin1(LKLoginTableViewController::staticMetaObject.className());
    ScreenViews::registerView(login, QString::fromLatin1(module));
    main.registerFactory(login, [] {
        auto *screen = new LKLoginTableViewController;
        screen->awakeFromNib();
        return new LKNavigationController(screen);  // the storyboard wakes it
    });
    main.registerScreen<LKResetUserNameViewController>(module);
    main.registerScreen<LKRegisterTableViewController>(module);
    main.registerScreen<LKFindPasswordTableViewController>(module);
    main.registerScreen<LKXYViewController>(module);

    main.registerSegue(login, QStringLiteral("register"), QStringLiteral("LKRegisterTableViewController"));
    main.registerSegue(login, QStringLiteral("findPassword"), QStringLiteral("LKFindPasswordTableViewController"));
    main.registerSegue(login, QStringLiteral("agreement"), QStringLiteral("LKXYViewController"));
    main.registerSegue(login, QStringLiteral("resetUserName"), QStringLiteral("LKResetUserNameViewController"));
}
