/*
 * Backs the settings screen: three booleans in the user defaults, indexed by tag through
 * kSwitchKeys and mirrored in m_switches, plus whether the sign-out button is hidden. Every change
 * writes the store first and then the mirror, so the properties follow what is stored.
 */
#include "LKSettingTableViewController.h"

#include "LKUtileClass.h"
#include "NavigationController.h"
#include "Platform.h"
#include "UserDefaults.h"

namespace {
// A switch's tag is its index here, so tags 0 to 2 are the only ones read or written.
const QString kSwitchKeys[3] = {QStringLiteral("replyswitch"), QStringLiteral("chatswitch"), QStringLiteral("sysswitch")};
}

LKSettingTableViewController::LKSettingTableViewController(QObject *parent) : ViewController(parent)
{
    // The view is made showing what is stored (its switches do not turn as it opens).
    loadSwitches();
    m_quitButtonHidden = !LKUtileClass::userInformationExits();
}

void LKSettingTableViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setTitle(QStringLiteral("设置"));
    loadSwitches();
    m_quitButtonHidden = !LKUtileClass::userInformationExits();
    // The constructor set the flag without emitting, so the view learns it here.
    emit quitButtonHiddenChanged();
}

void LKSettingTableViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(false);
}

void LKSettingTableViewController::loadSwitches()
{
    UserDefaults &defaults = Platform::userDefaults();
    for (int tag = 0; tag < 3; ++tag)
        m_switches[tag] = defaults.boolValue(kSwitchKeys[tag]);
    emit switchesChanged();
}

void LKSettingTableViewController::switchValueChanged(int tag, bool on)
{
    // Any other tag changes neither the store nor the view, since it would index past kSwitchKeys
    // and m_switches.
    if (tag < 0 || tag > 2)
        return;
    Platform::userDefaults().setValue(kSwitchKeys[tag], on);
    m_switches[tag] = on;
    emit switchesChanged();
}

void LKSettingTableViewController::quiteCurrentUser()
{
    LKUtileClass::clearLogin();
    UserDefaults &defaults = Platform::userDefaults();
    for (const QString &key : kSwitchKeys)
        defaults.setValue(key, false);
    // Reloading from the store, not clearing m_switches directly, keeps the shown switches equal
    // to what was just written.
    loadSwitches();
    m_quitButtonHidden = true;
    emit quitButtonHiddenChanged();
    // Pops only when this screen is on top, so signing out while another screen covers it leaves
    // that screen in place.
    if (NavigationController *nav = navigationController(); nav && nav->topViewController() == this)
        nav->popViewControllerAnimated(true);
}
