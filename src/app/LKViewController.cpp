/*
 * Hands the screen's life-cycle steps to LKBaseScreen: awakeFromNib passes the tab image name and
 * the share action, viewDidLoad the right and left swipe handlers, and the button slots call the
 * shared helpers with this screen.
 */
#include "LKViewController.h"

#include "LKBaseScreen.h"
#include "LKUtileClass.h"

LKViewController::LKViewController(QObject *parent)
    : ViewController(parent)
{
}

void LKViewController::setTabbarItemImageName(const QString &name)
{
    m_tabbarItemImageName = name;
    emit tabbarItemImageNameChanged();
}

void LKViewController::awakeFromNib()
{
    ViewController::awakeFromNib();
    // Reads m_tabbarItemImageName here, so it must already be set; the lambdas capture this.
    LKBaseScreen::awake(this, m_tabbarItemImageName, [this] { shareAppToSomeWhere(); });
}

void LKViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    LKBaseScreen::addSwipes(this, [this] { tappedRightButton(); }, [this] { tappedLeftButton(); });
}

void LKViewController::shareAppToSomeWhere()
{
    LKUtileClass::shareApp();
}

void LKViewController::tappedRightButton()
{
    LKBaseScreen::tappedRightButton(this);
}

void LKViewController::tappedLeftButton()
{
    LKBaseScreen::tappedLeftButton(this);
}
