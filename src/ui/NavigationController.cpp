/*
 * Keeps a stack of screens as weak pointers and sends every change (push, each kind of pop,
 * replacement) through transition, which swaps in a whole new stack. transition sets each new
 * screen's parent before any life-cycle call. While on screen, and only when the top changes, it
 * brackets the swap and stackChanged with begin and end appearance calls on the old and new top.
 * It then detaches each screen that left the stack and deletes it later. Readers skip entries
 * whose screen is already destroyed.
 */
#include "NavigationController.h"

NavigationController::NavigationController(ViewController *root, QObject *parent)
    : ViewController(parent), m_bar(new NavigationBar(this))
{
    // With no root the stack starts empty; otherwise the root goes through transition like any
    // later change.
    if (root)
        setViewControllers({root});
}

QList<ViewController *> NavigationController::viewControllers() const
{
    QList<ViewController *> out;
    // An entry turns null when its screen is destroyed elsewhere; it is skipped, so the list holds
    // live screens only.
    for (const auto &vc : m_stack)
        if (vc)
            out << vc.data();
    return out;
}

ViewController *NavigationController::topViewController() const
{
    // Scanning from the end means a destroyed top yields the nearest live screen below it; an
    // empty stack gives nullptr.
    for (auto it = m_stack.crbegin(); it != m_stack.crend(); ++it)
        if (*it)
            return it->data();
    return nullptr;
}

void NavigationController::setNavigationBarHidden(bool hidden, bool)
{
    // The animated flag is not used; an unchanged value emits nothing.
    if (m_barHidden == hidden)
        return;
    m_barHidden = hidden;
    emit navigationBarHiddenChanged();
}

// Counting starts at 1, so the root's own flag never counts: with [root, list, detail] and only
// list flagged, this stays true until list is popped.
bool NavigationController::hidesBottomBar() const
{
    // A screen pushed with hidesBottomBarWhenPushed keeps the bar hidden until it is popped.
    for (int i = 1; i < m_stack.size(); ++i)
        if (m_stack.at(i) && m_stack.at(i)->hidesBottomBarWhenPushed())
            return true;
    return false;
}

void NavigationController::pushViewController(ViewController *vc, bool animated)
{
    // A screen already on the stack is not pushed a second time.
    if (!vc || viewControllers().contains(vc))
        return;
    QList<ViewController *> stack = viewControllers();
    stack << vc;
    transition(stack, animated);
}

ViewController *NavigationController::popViewControllerAnimated(bool animated)
{
    QList<ViewController *> stack = viewControllers();
    // One screen or none: nothing is popped, so the root always stays.
    if (stack.size() < 2)
        return nullptr;
    // The returned screen has already been scheduled for deleteLater by transition.
    ViewController *top = stack.takeLast();
    transition(stack, animated);
    return top;
}

QList<ViewController *> NavigationController::popToRootViewControllerAnimated(bool animated)
{
    QList<ViewController *> stack = viewControllers();
    if (stack.size() < 2)
        return {};
    // Example: [A, B, C] returns [B, C] and leaves [A].
    const QList<ViewController *> popped = stack.mid(1);
    transition(stack.mid(0, 1), animated);
    return popped;
}

QList<ViewController *> NavigationController::popToViewController(ViewController *vc, bool animated)
{
    QList<ViewController *> stack = viewControllers();
    const int i = int(stack.indexOf(vc));
    // Not on the stack, or already the top: nothing changes. Example: [A, B, C] with B gives i =
    // 1, returns [C] and leaves [A, B].
    if (i < 0 || i == stack.size() - 1)
        return {};
    const QList<ViewController *> popped = stack.mid(i + 1);
    transition(stack.mid(0, i + 1), animated);
    return popped;
}

void NavigationController::setViewControllers(const QList<ViewController *> &controllers, bool animated)
{
    transition(controllers, animated);
}

void NavigationController::transition(const QList<ViewController *> &newStack, bool animated)
{
    ViewController *oldTop = topViewController();
    ViewController *newTop = newStack.isEmpty() ? nullptr : newStack.last();
    const QList<ViewController *> oldStack = viewControllers();
    // Taken before the stack changes; replacing only the screens below the top makes no appearance
    // calls.
    const bool switching = isOnScreen() && oldTop != newTop;
    // A screen knows its navigation controller from its first life-cycle call
    // on (viewDidLoad and viewWillAppear of a pushed screen), as on the platform.
    for (ViewController *vc : newStack)
        vc->setParentViewController(this);
    if (switching) {
        if (oldTop)
            oldTop->beginAppearanceTransition(false, animated);
        if (newTop)
            newTop->beginAppearanceTransition(true, animated);
    }
    m_stack.clear();
    for (ViewController *vc : newStack)
        m_stack << vc;
    // Emitted between the begin and end calls, so the view already shows the new top while both
    // screens are mid-transition.
    emit stackChanged();
    if (switching) {
        if (oldTop)
            oldTop->endAppearanceTransition();
        if (newTop)
            newTop->endAppearanceTransition();
    }
    // Screens that left the stack are released once they are off screen.
    for (ViewController *vc : oldStack)
        if (!newStack.contains(vc)) {
            vc->setParentViewController(nullptr);
            // Deletion waits for the event loop, so a caller can still use a screen just returned
            // by a pop.
            vc->deleteLater();
        }
}

void NavigationController::showViewController(ViewController *vc, QObject *)
{
    // The sender is not used; this is always an animated push.
    pushViewController(vc, true);
}

// Falls back to the controller's own item when the stack is empty or its root is destroyed.
TabBarItem *NavigationController::effectiveTabBarItem()
{
    // Like the platform's: the tab shows the item its root screen sets up.
    if (!m_stack.isEmpty() && m_stack.first())
        return m_stack.first()->tabBarItem();
    return tabBarItem();
}

QList<ViewController *> NavigationController::childrenForAppearance() const
{
    // Only the top screen is returned; an empty stack returns none.
    if (ViewController *top = topViewController())
        return {top};
    return {};
}
