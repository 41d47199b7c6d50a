#include "ScreenHelpers.h"

#include "LKUtileClass.h"
#include "Log.h"
#include "Storyboard.h"
#include "ViewController.h"

namespace ScreenHelpers {

ViewController *show(ViewController *from, const QString &identifier, const QVariantMap &properties, TabBar tabBar)
{
    if (!from) {
        Log::write(QStringLiteral("%1 has no screen to be shown from").arg(identifier));
        return nullptr;
    }
    ViewController *screen = Storyboard::main().instantiate(identifier, properties);
    if (!screen)
        return nullptr;
    // The opener can only add the hiding: a screen that hides the tab bar
    // itself does so however it is opened.
    if (tabBar == HidesTabBar)
        screen->setHidesBottomBarWhenPushed(true);
    from->showViewController(screen);
    // Pushed or presented, its container or presenter owns it now; a refused
    // presentation left it to us.
    if (!screen->parent()) {
        delete screen;
        return nullptr;
    }
    return screen;
}

ViewController *showUserPage(ViewController *from, const QString &userid)
{
    return show(from, kUserPage, {{QStringLiteral("userid"), userid}}, HidesTabBar);
}

bool requireSignIn()
{
    if (LKUtileClass::userInformationExits())
        return true;
    LKUtileClass::showLoginView();
    return false;
}
}
