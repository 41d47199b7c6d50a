/*
 * Keeps the tabs as guarded pointers, a parallel list of their tab items and the selected index. A
 * change of tabs or of selection is bracketed by begin and end appearance transitions on the old
 * and new selected screens, but only while this controller is on screen. watchSelected ties
 * tabBarHiddenChanged to the selected navigation controller's stack.
 */
#include "TabBarController.h"

#include "NavigationController.h"
#include "QmlList.h"

TabBarController::TabBarController(QObject *parent)
    : ViewController(parent), m_tabBar(new TabBar(this))
{
}

QList<ViewController *> TabBarController::viewControllers() const
{
    QList<ViewController *> out;
    // Tabs deleted elsewhere are null in m_tabs and left out, so this list can be shorter than
    // m_tabs.
    for (const auto &vc : m_tabs)
        if (vc)
            out << vc.data();
    return out;
}

void TabBarController::setViewControllers(const QList<ViewController *> &controllers)
{
    ViewController *old = selectedViewController();
    const bool on = isOnScreen();
    // The old selection is kept if it is still among the new tabs, otherwise the first tab is
    // taken; an empty list selects nothing (-1).
    ViewController *next = controllers.isEmpty() ? nullptr : controllers.first();
    if (old && controllers.contains(old))
        next = old;
    // The transitions begin before the lists are replaced and end after the signals, bracketing
    // the swap; nothing is sent when the selection stays the same or the controller is off screen.
    if (on && old != next) {
        if (old)
            old->beginAppearanceTransition(false, false);
        if (next)
            next->beginAppearanceTransition(true, false);
    }
    m_tabs.clear();
    m_items.clear();
    for (ViewController *vc : controllers) {
        m_tabs << vc;
        // Items are read once here, one per tab, in tab order.
        m_items << vc->effectiveTabBarItem();
        vc->setParentViewController(this);
    }
    // Tabs [A, B, C] with the old selection B give index 1.
    m_selected = next ? int(controllers.indexOf(next)) : -1;
    emit viewControllersChanged();
    emit selectionChanged();
    watchSelected();
    if (on && old != next) {
        if (old)
            old->endAppearanceTransition();
        if (next)
            next->endAppearanceTransition();
    }
}

ViewController *TabBarController::selectedViewController() const
{
    if (m_selected < 0 || m_selected >= m_tabs.size())
        return nullptr;
    // This can still be nullptr when the tab at m_selected has been deleted.
    return m_tabs.at(m_selected);
}

void TabBarController::setSelectedIndex(int index)
{
    // An out-of-range index or the current one changes nothing and emits no signal.
    if (index < 0 || index >= m_tabs.size() || index == m_selected)
        return;
    ViewController *old = selectedViewController();
    ViewController *next = m_tabs.at(index);
    const bool on = isOnScreen();
    if (on) {
        if (old)
            old->beginAppearanceTransition(false, false);
        if (next)
            next->beginAppearanceTransition(true, false);
    }
    m_selected = index;
    emit selectionChanged();
    watchSelected();
    if (on) {
        if (old)
            old->endAppearanceTransition();
        if (next)
            next->endAppearanceTransition();
    }
}

void TabBarController::setSelectedViewController(ViewController *vc)
{
    // A screen that is not a tab gives -1, which setSelectedIndex ignores.
    setSelectedIndex(int(viewControllers().indexOf(vc)));
}

void TabBarController::tabBarItemTapped(int index)
{
    // Taps are ignored while the controller does not receive touches.
    if (!receivesTouches())
        return;
    // A tap on the selected tab pops a navigation controller to its root and does nothing for
    // other screens.
    if (index == m_selected) {
        if (auto *nav = qobject_cast<NavigationController *>(selectedViewController()))
            nav->popToRootViewControllerAnimated(true);
        return;
    }
    setSelectedIndex(index);
}

bool TabBarController::isTabBarHidden() const
{
    auto *nav = qobject_cast<NavigationController *>(selectedViewController());
    return nav && nav->hidesBottomBar();
}

void TabBarController::watchSelected()
{
    // The old connection is dropped so only the current tab's stack drives tabBarHidden. The
    // signal is emitted once here because the new selection may change it.
    disconnect(m_selectedWatch);
    if (auto *nav = qobject_cast<NavigationController *>(selectedViewController()))
        m_selectedWatch = connect(nav, &NavigationController::stackChanged, this, &TabBarController::tabBarHiddenChanged);
    emit tabBarHiddenChanged();
}

QList<ViewController *> TabBarController::childrenForAppearance() const
{
    if (ViewController *vc = selectedViewController())
        return {vc};
    return {};
}

QQmlListProperty<TabBarItem> TabBarController::tabBarItemList()
{
    // Exposes m_items to QML as the tabBarItems list.
    return qmlList(this, &m_items);
}
