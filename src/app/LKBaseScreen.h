#pragma once
#include <QString>
#include <functional>

class TabBarItem;
class ViewController;

// What the twin base screens LKViewController and LKTableViewController share:
// the tab item and title made from the tab title, the "分享" button, and the
// sideways swipes to the neighbouring tabs.
namespace LKBaseScreen {
// awakeFromNib: tab item pictures "<title>2" and "<title>" in their own
// colours, tab title font 12, screen title, and the right items: a fixed space
// of -10 and the 60 x 20 "分享" button (font 14, picture "icon_share") calling share.
void awake(ViewController *screen, const QString &tabbarItemImageName, std::function<void()> share);
// The tab item of the tab titled name: pictures "<name>2" and "<name>" in
// their own colours, title name in font 12 (awake's tab item).
void setUpTabBarItem(TabBarItem *item, const QString &name);
// viewDidLoad: a leftward swipe calls right, a rightward swipe calls left.
void addSwipes(ViewController *screen, std::function<void()> right, std::function<void()> left);
// The next / previous tab of the tab bar controller holding the screen, with the cube rotation.
void tappedRightButton(ViewController *screen);
void tappedLeftButton(ViewController *screen);
}
