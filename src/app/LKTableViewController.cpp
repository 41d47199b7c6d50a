#include "LKTableViewController.h"

#include "LKBaseScreen.h"
#include "LKUtileClass.h"

LKTableViewController::LKTableViewController(QObject *parent)
    : ViewController(parent)
{
}

void LKTableViewController::setTabbarItemImageName(const QString &name)
{
    m_tabbarItemImageName = name;
    emit tabbarItemImageNameChanged();
}

void LKTableViewController::awakeFromNib()
{
    ViewController::awakeFromNib();
    LKBaseScreen::awake(this, m_tabbarItemImageName, [this] { shareAppToSomeWhere(); });
}

void LKTableViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    LKBaseScreen::addSwipes(this, [this] { tappedRightButton(); }, [this] { tappedLeftButton(); });
}

void LKTableViewController::shareAppToSomeWhere()
{
    LKUtileClass::shareApp();
}

void LKTableViewController::tappedRightButton()
{
    LKBaseScreen::tappedRightButton(this);
}

void LKTableViewController::tappedLeftButton()
{
    LKBaseScreen::tappedLeftButton(this);
}
