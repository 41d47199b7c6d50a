/*
 * Shared decoration and tab switching for the base screens, as free functions taking the screen.
 * awake and setUpTabBarItem give the tab item the same picture names, so a tab whose root is
 * missing looks like one that has it. addSwipes wires the swipes to callbacks that are usually
 * tappedRightButton and tappedLeftButton, which ask the screen's LKTabBarController to turn to the
 * neighbouring tab.
 */
#include "LKBaseScreen.h"

#include "LKTabBarController.h"
#include "ViewController.h"

void LKBaseScreen::awake(ViewController *screen, const QString &name, std::function<void()> share)
{
    // The tab title is also the selected picture's name, and with "2" appended the normal
    // picture's name.
    setUpTabBarItem(screen->tabBarItem(), name);
    screen->setTitle(name);

    auto *space = BarButtonItem::fixedSpaceItem(-10, screen->navigationItem());
    auto *button = new BarButtonItem(QStringLiteral("分享"), screen->navigationItem());
    button->setWidth(60);
    button->setHeight(20);
    button->setFontPixelSize(14);
    button->setImageName(QStringLiteral("icon_share"));
    button->setAction(std::move(share));
    screen->navigationItem()->setRightBarButtonItems({space, button});
}

void LKBaseScreen::setUpTabBarItem(TabBarItem *item, const QString &name)
{
    item->setTitle(name);
    item->setImageName(name + QStringLiteral("2"));
    item->setSelectedImageName(name);
    item->setOriginalRendering(true);
    item->setFontPixelSize(12);
}

void LKBaseScreen::addSwipes(ViewController *screen, std::function<void()> right, std::function<void()> left)
{
    // A leftward swipe brings in the tab on the right, so SwipeLeft calls right.
    screen->addSwipeGestureRecognizer(ViewController::SwipeLeft, std::move(right));
    screen->addSwipeGestureRecognizer(ViewController::SwipeRight, std::move(left));
}

void LKBaseScreen::tappedRightButton(ViewController *screen)
{
    // A screen outside an LKTabBarController, or outside any tab bar, does nothing.
    auto *tabs = qobject_cast<LKTabBarController *>(screen->tabBarController());
    if (!tabs)
        return;
    const QList<ViewController *> list = tabs->viewControllers();
    const int index = tabs->selectedIndex();
    // Stops at the last tab: with five tabs and index 4 there is no next tab.
    if (index < int(list.size()) - 1)
        tabs->SwipeSetSelectedViewController(list.at(index + 1));
}

void LKBaseScreen::tappedLeftButton(ViewController *screen)
{
    auto *tabs = qobject_cast<LKTabBarController *>(screen->tabBarController());
    if (!tabs)
        return;
    const QList<ViewController *> list = tabs->viewControllers();
    const int index = tabs->selectedIndex();
    // Stops at the first tab; index 0, or a negative index, has no previous tab.
    if (index > 0 && index <= int(list.size()))
        tabs->SwipeSetSelectedViewController(list.at(index - 1));
}
