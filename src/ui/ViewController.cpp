/*
 * Bar buttons, navigation and tab items, and the screen controller that owns them: a screen
 * creates its view once, on first need, through ScreenViews. Appearance calls move a four-state
 * machine and are passed down to childrenForAppearance, adding and removing notification
 * observations as they go. Presentations are links between hierarchy roots, found by walking
 * m_parentVC, so present, dismiss and back all act from the root of the caller's hierarchy. Segues
 * come from the Storyboard, pass through prepareForSegue, and then present or show. A finished
 * drag is classified as a swipe direction and runs the recognisers waiting for it.
 */
#include "ViewController.h"

#include "Log.h"
#include "NavigationController.h"
#include "NotificationCenter.h"
#include "QmlList.h"
#include "ScreenViews.h"
#include "Storyboard.h"
#include "TabBarController.h"

#include <QQuickItem>
#include <cmath>

// ---- BarButtonItem ------------------------------------------------------

BarButtonItem::BarButtonItem(const QString &title, QObject *parent)
    : QObject(parent), m_title(title)
{
}

// A spacer has no title, and trigger ignores it, so it never emits triggered or runs an action.
BarButtonItem *BarButtonItem::fixedSpaceItem(double width, QObject *parent)
{
    auto *item = new BarButtonItem({}, parent);
    item->m_fixedSpace = true;
    item->m_width = width;
    return item;
}

// Setters emit changed on every call, even when the value is equal; all properties share this one
// notify signal.
void BarButtonItem::setTitle(const QString &t) { m_title = t; emit changed(); }
void BarButtonItem::setImageName(const QString &name) { m_imageName = name; emit changed(); }
void BarButtonItem::setWidth(double w) { m_width = w; emit changed(); }
void BarButtonItem::setHeight(double h) { m_height = h; emit changed(); }
void BarButtonItem::setFontPixelSize(int px) { m_fontPixelSize = px; emit changed(); }
void BarButtonItem::setEnabled(bool e) { m_enabled = e; emit changed(); }

// Disabled items and spacers do nothing. The signal goes out before the action runs, so its
// listeners see the state from before the action.
void BarButtonItem::trigger()
{
    if (m_fixedSpace || !m_enabled)
        return;
    emit triggered();
    if (m_action)
        m_action();
}

// ---- NavigationItem / TabBarItem ---------------------------------------------

void NavigationItem::setTitle(const QString &t) { m_title = t; emit changed(); }

// The previous list is replaced without deleting its items. New items that have no owner are
// adopted, so they are deleted with this navigation item; items that already have a parent keep
// it.
void NavigationItem::setRightBarButtonItems(const QList<BarButtonItem *> &items)
{
    m_right = items;
    for (BarButtonItem *i : items)
        if (i && !i->parent())
            i->setParent(this);
    emit changed();
}

void NavigationItem::setLeftBarButtonItems(const QList<BarButtonItem *> &items)
{
    m_left = items;
    for (BarButtonItem *i : items)
        if (i && !i->parent())
            i->setParent(this);
    emit changed();
}

void NavigationItem::setHidesBackButton(bool h) { m_hidesBack = h; emit changed(); }

// Setting the same view again does nothing. m_titleView is a QPointer, so a destroyed view reads
// as null, and the destroyed connection emits changed so that bindings see it go.
void NavigationItem::setTitleView(QQuickItem *view)
{
    if (m_titleView == view)
        return;
    m_titleView = view;
    if (view)
        connect(view, &QObject::destroyed, this, &NavigationItem::changed);
    emit changed();
}

QQmlListProperty<BarButtonItem> NavigationItem::rightItemList() { return qmlList(this, &m_right); }
QQmlListProperty<BarButtonItem> NavigationItem::leftItemList() { return qmlList(this, &m_left); }

void TabBarItem::setTitle(const QString &t) { m_title = t; emit changed(); }
void TabBarItem::setImageName(const QString &n) { m_image = n; emit changed(); }
void TabBarItem::setSelectedImageName(const QString &n) { m_selectedImage = n; emit changed(); }
void TabBarItem::setOriginalRendering(bool o) { m_original = o; emit changed(); }
void TabBarItem::setFontPixelSize(int px) { m_fontPixelSize = px; emit changed(); }

// ---- ViewController -----------------------------------------------------------

ViewController::ViewController(QObject *parent)
    : QObject(parent), m_navigationItem(new NavigationItem(this)), m_tabBarItem(new TabBarItem(this))
{
}

// m_view is a QPointer, so a view destroyed elsewhere first reads as null here, and the delete
// does nothing.
ViewController::~ViewController()
{
    // The view goes with its controller, wherever it is shown.
    delete m_view.data();
}

// metaObject() is virtual, so this gives the most-derived class; the name appears in log messages.
QString ViewController::className() const
{
    return QString::fromLatin1(metaObject()->className());
}

// The flag is set before loadView, so a nested call from loadView or viewDidLoad returns at once.
// It stays set even when no view was made, so a failed load is not retried.
void ViewController::loadViewIfNeeded()
{
    if (m_viewLoaded)
        return;
    m_viewLoaded = true;
    loadView();
    viewDidLoad();
    emit viewLoaded();
}

// This screen's view loads first, then each shown child's, recursively and depth first; null
// children are skipped.
void ViewController::loadViewHierarchyIfNeeded()
{
    loadViewIfNeeded();
    for (ViewController *child : childrenForAppearance())
        if (child)
            child->loadViewHierarchyIfNeeded();
}

// With no factory, or no URL for this class (logged), m_view stays null, but the screen still
// counts as loaded.
void ViewController::loadView()
{
    ScreenViews::Factory *factory = ScreenViews::factory();
    if (!factory)
        return;
    const QUrl url = ScreenViews::urlFor(metaObject());
    if (url.isEmpty()) {
        Log::write(QStringLiteral("no view for %1").arg(className()));
        return;
    }
    m_view = factory->createView(this, url);
}

// Each item emits its own changed before titleChanged; there is no equality check.
void ViewController::setTitle(const QString &title)
{
    m_title = title;
    m_navigationItem->setTitle(title);
    m_tabBarItem->setTitle(title);
    emit titleChanged();
}

void ViewController::setHidesBottomBarWhenPushed(bool hides)
{
    if (m_hidesBottomBarWhenPushed == hides)
        return;
    m_hidesBottomBarWhenPushed = hides;
    emit hidesBottomBarWhenPushedChanged();
}

void ViewController::setUserInteractionEnabled(bool enabled)
{
    if (m_userInteractionEnabled == enabled)
        return;
    m_userInteractionEnabled = enabled;
    emit userInteractionEnabledChanged();
}

void ViewController::setViewBackgroundColor(const QColor &c)
{
    m_backgroundColor = c;
    emit viewBackgroundColorChanged();
}

ViewController *ViewController::parentViewController() const
{
    return m_parentVC;
}

// A null parent clears the link but leaves the current QObject parent in place. m_parentVC is a
// QPointer, so a deleted container reads as null.
void ViewController::setParentViewController(ViewController *parent)
{
    m_parentVC = parent;
    if (parent)
        setParent(parent);
}

// Starts at the parent, not at this screen, and skips other kinds of container, so the nearest
// navigation controller above wins.
NavigationController *ViewController::navigationController() const
{
    for (ViewController *p = m_parentVC; p; p = p->m_parentVC)
        if (auto *nav = qobject_cast<NavigationController *>(p))
            return nav;
    return nullptr;
}

TabBarController *ViewController::tabBarController() const
{
    for (ViewController *p = m_parentVC; p; p = p->m_parentVC)
        if (auto *tab = qobject_cast<TabBarController *>(p))
            return tab;
    return nullptr;
}

// ---- appearance ----------------------------------------------------------------

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    // A second call in the same direction is ignored, so a container and the window can both send
    // it. Appearing loads the view before viewWillAppear. Observations are added before
    // viewWillAppear and removed before viewWillDisappear. Children receive the call after this
    // screen's own hook.
    if (appearing) {
        if (m_appearance == Appearing || m_appearance == Appeared)
            return;
        loadViewIfNeeded();
        m_appearance = Appearing;
        observe(true);
        viewWillAppear(animated);
    } else {
        if (m_appearance == Disappearing || m_appearance == Disappeared)
            return;
        m_appearance = Disappearing;
        observe(false);
        viewWillDisappear(animated);
    }
    for (ViewController *child : childrenForAppearance())
        if (child)
            child->beginAppearanceTransition(appearing, animated);
}

// Only completes a transition that was begun; from a settled state it returns without reaching the
// children. The did-hooks always receive false for animated.
void ViewController::endAppearanceTransition()
{
    if (m_appearance == Appearing) {
        m_appearance = Appeared;
        viewDidAppear(false);
    } else if (m_appearance == Disappearing) {
        m_appearance = Disappeared;
        viewDidDisappear(false);
    } else {
        return;
    }
    for (ViewController *child : childrenForAppearance())
        if (child)
            child->endAppearanceTransition();
}

// ---- moving between screens ----------------------------------------------------

void ViewController::showViewController(ViewController *vc, QObject *)
{
    // A null screen is ignored, and sender is not used. With no navigation controller above, the
    // screen is presented.
    if (!vc)
        return;
    if (NavigationController *nav = navigationController())
        nav->pushViewController(vc, true);
    else
        presentViewController(vc, true);
}

// Presentation sets only the QObject parent and m_presenting, never m_parentVC, so a presented
// screen is the root of its own hierarchy.
const ViewController *ViewController::hierarchyRoot() const
{
    const ViewController *root = this;
    while (root->m_parentVC)
        root = root->m_parentVC;
    return root;
}

ViewController *ViewController::hierarchyRoot()
{
    return const_cast<ViewController *>(std::as_const(*this).hierarchyRoot());
}

void ViewController::presentViewController(ViewController *vc, bool animated, std::function<void()> completion)
{
    if (!vc)
        return;
    // Full-screen presentation: from the root of this screen's hierarchy.
    presentFrom(hierarchyRoot(), vc, animated, std::move(completion));
}

// When the base already presents a screen, vc is refused and keeps its old parent, so the caller
// still owns it. The will-hooks run before the links change, and the did-hooks run after
// presentationChanged. Appearance calls happen only when the base is on screen. The completion
// runs synchronously before this returns.
void ViewController::presentFrom(ViewController *base, ViewController *vc, bool animated,
                                 std::function<void()> completion)
{
    if (base->m_presented) {
        Log::write(QStringLiteral("Warning: Attempt to present %1 on %2 which is already presenting %3")
                       .arg(vc->className(), base->className(), base->m_presented->className()));
        return;
    }
    const bool onScreen = base->isOnScreen();
    if (onScreen) {
        base->beginAppearanceTransition(false, animated);
        vc->beginAppearanceTransition(true, animated);
    }
    vc->setParent(base);
    vc->m_presenting = base;
    base->m_presented = vc;
    emit base->presentationChanged();
    if (onScreen) {
        base->endAppearanceTransition();
        vc->endAppearanceTransition();
    }
    if (completion)
        completion();
}

// The target is what the root presented or, when the root presents nothing but was itself
// presented, the root. For example, if window root R presents A and A presents B, a call from R
// dismisses A together with B, and R reappears; a call from B dismisses only B, and A reappears.
// With nothing to dismiss, only the completion runs.
void ViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion)
{
    ViewController *root = hierarchyRoot();
    ViewController *target = root->m_presented ? root->m_presented.data() : (root->m_presenting ? root : nullptr);
    if (!target) {
        if (completion)
            completion();
        return;
    }
    ViewController *presenter = target->m_presenting;
    // Everything presented above the target goes with it.
    QList<ViewController *> chain;
    // The walk follows m_presented and prepends each screen, so first is the topmost: [B, A] in
    // the example above.
    for (ViewController *p = target; p; p = p->m_presented)
        chain.prepend(p);
    const bool onScreen = chain.first()->isOnScreen();
    if (onScreen) {
        chain.first()->beginAppearanceTransition(false, animated);
        presenter->beginAppearanceTransition(true, animated);
    }
    // Clearing the links of each chain member also clears the presenter's m_presented, because the
    // target's m_presenting is the presenter.
    for (ViewController *p : chain) {
        if (p->m_presenting)
            p->m_presenting->m_presented = nullptr;
        p->m_presenting = nullptr;
    }
    emit presenter->presentationChanged();
    if (onScreen) {
        chain.first()->endAppearanceTransition();
        presenter->endAppearanceTransition();
    }
    // Deletion waits for the event loop, so the completion and the callers still on the stack see
    // a live target. Screens presented above it are its QObject children and are deleted with it.
    target->deleteLater();
    if (completion)
        completion();
}

// An unknown identifier is logged, and a destination that cannot be made ends the segue silently.
// prepareForSegue sees the destination before it is shown.
void ViewController::performSegueWithIdentifier(const QString &identifier, QObject *sender)
{
    const Storyboard::Segue *segue = Storyboard::main().segueFor(metaObject(), identifier);
    if (!segue) {
        Log::write(QStringLiteral("Receiver (%1) has no segue with identifier '%2'").arg(className(), identifier));
        return;
    }
    const Storyboard::SegueKind kind = segue->kind;
    ViewController *destination = Storyboard::main().instantiateViewControllerWithIdentifier(segue->destination);
    if (!destination)
        return;
    StoryboardSegue s;
    s.identifier = identifier;
    s.source = this;
    s.destination = destination;
    prepareForSegue(s, sender);
    // Present segues present from the root of this screen's hierarchy; other segues push when a
    // navigation controller holds this screen.
    if (kind == Storyboard::SegueKind::Present)
        presentViewController(destination, true);
    else
        showViewController(destination, sender);
}

// Pops only when this screen is the top of a stack more than one deep. Otherwise, a presented
// hierarchy is dismissed, and a root that was not presented does nothing.
void ViewController::navigateBack()
{
    NavigationController *nav = navigationController();
    if (nav && nav->depth() > 1 && nav->topViewController() == this) {
        nav->popViewControllerAnimated(true);
        return;
    }
    // The root screen of a presented stack closes the presentation.
    ViewController *root = hierarchyRoot();
    if (root->m_presenting)
        root->dismissViewControllerAnimated(true);
}

// ---- in-app notifications ------------------------------------------------------

void ViewController::observeWhileOnScreen(const QString &name, std::function<void(const QVariant &)> handler)
{
    // Each observation is kept for every later appearance. Because observe(true) runs only when
    // appearance begins, a screen already on screen registers the new one at once as well.
    // Registering the same name twice keeps two entries.
    m_observations.push_back({name, handler});
    if (isOnScreen())
        NotificationCenter::defaultCenter().addObserver(this, name, std::move(handler));
}

void ViewController::observe(bool on)
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    for (const Observation &o : m_observations) {
        if (on)
            center.addObserver(this, o.name, o.handler);
        else
            center.removeObserver(this, o.name);
    }
}

// ---- gestures -------------------------------------------------------------------

void ViewController::addSwipeGestureRecognizer(SwipeDirection direction, std::function<void()> action)
{
    // Several recognisers can share a direction; swipeFinished runs all of them.
    m_swipes.push_back({direction, std::move(action)});
    emit swipeRecognizersChanged();
}

// The flags are ORed together: for example, left (2) and right (1) give 3.
int ViewController::swipeDirections() const
{
    int directions = 0;
    for (const Swipe &s : m_swipes)
        directions |= s.direction;
    return directions;
}

// The drag must run at least 40 points along one axis and more than twice as far as along the
// other. For example, dx -60 and dy 20 gives SwipeLeft, while dx 50 and dy 30 gives 0, since 50 is
// not more than 60 and 30 is under 40. A negative dy reads as up.
int ViewController::swipeDirectionOf(double dx, double dy)
{
    constexpr double kMinimum = 40.0;
    if (std::abs(dx) >= kMinimum && std::abs(dx) > 2 * std::abs(dy))
        return dx < 0 ? SwipeLeft : SwipeRight;
    if (std::abs(dy) >= kMinimum && std::abs(dy) > 2 * std::abs(dx))
        return dy < 0 ? SwipeUp : SwipeDown;
    return 0;
}

bool ViewController::receivesTouches() const
{
    // Walks this screen and its m_parentVC ancestors; a presenter is not among them, so it cannot
    // block a presented screen.
    for (const ViewController *p = this; p; p = p->m_parentVC)
        if (!p->m_userInteractionEnabled)
            return false;
    return true;
}

// Returns true only when at least one action ran. It returns false when the drag is no swipe, when
// touches are blocked, or when no recogniser waits for that direction.
bool ViewController::swipeFinished(double dx, double dy)
{
    const int direction = swipeDirectionOf(dx, dy);
    if (!direction || !receivesTouches())
        return false;
    // Copies: an action may change the recognisers or leave the screen.
    std::vector<std::function<void()>> actions;
    for (const Swipe &s : m_swipes)
        if (s.direction == direction)
            actions.push_back(s.action);
    for (auto &a : actions)
        a();
    return !actions.empty();
}
