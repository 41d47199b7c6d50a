/*
 * Holds a window's root screen, the screens presented above it, overlay screens added as subviews,
 * and the open menus, and exposes them to QML. makeKeyAndVisible marks the key window in one
 * global; a root change sends appearance calls only in the key window. watchPresentations connects
 * to presentationChanged on the root and on each presented screen, and every change rebuilds
 * m_presented and rewires those connections. WindowScreenHost reads the key window to find the
 * root or the screen in front.
 */
#include "Window.h"

#include "Log.h"
#include "NavigationController.h"
#include "QmlList.h"
#include "QmlUi.h"
#include "Storyboard.h"
#include "TabBarController.h"
#include "ViewController.h"

#include <QQuickWindow>
#include <utility>

namespace {
// A QPointer, so keyWindow returns null once the key window is deleted.
QPointer<Window> g_keyWindow;
}

Window::Window(QObject *parent)
    : QObject(parent)
{
}

Window::~Window()
{
    // Screens (and their views) go before the window that draws them.
    qDeleteAll(std::exchange(m_subviews, {}));
    delete m_root.data();
    delete m_quickWindow.data();
}

Window *Window::keyWindow()
{
    return g_keyWindow;
}

void Window::setRootViewController(ViewController *root)
{
    if (root == m_root)
        return;
    ViewController *old = m_root;
    // Only the key window sends appearance calls. The old root disappears before the switch, the
    // new root appears after the signals, and the old root is deleted last.
    const bool visible = g_keyWindow == this;
    if (visible && old) {
        old->beginAppearanceTransition(false, false);
        old->endAppearanceTransition();
    }
    m_root = root;
    if (root)
        root->setParent(this);
    // Connections to the old chain are dropped, and the new root's chain is watched.
    watchPresentations();
    emit rootViewControllerChanged();
    emit presentationChanged();
    if (visible && root) {
        root->beginAppearanceTransition(true, false);
        root->endAppearanceTransition();
    }
    delete old;
}

void Window::makeKeyAndVisible()
{
    g_keyWindow = this;
    // The root appears only if it is not already on screen, so repeated calls do not repeat the
    // hooks.
    if (m_root && !m_root->isOnScreen()) {
        m_root->beginAppearanceTransition(true, false);
        m_root->endAppearanceTransition();
    }
    // The Qt window is created once, and only when QmlUi exists; firstFrameSwapped fires on the
    // first swapped frame only.
    if (!m_quickWindow && QmlUi::instance()) {
        m_quickWindow = QmlUi::instance()->createWindow(this);
        if (m_quickWindow) {
            connect(m_quickWindow, &QQuickWindow::frameSwapped, this, &Window::firstFrameSwapped,
                    Qt::SingleShotConnection);
        }
    }
    if (m_quickWindow)
        m_quickWindow->show();
}

QList<ViewController *> Window::presentedViewControllers() const
{
    QList<ViewController *> out;
    // Each screen answers for its hierarchy root, so if root R presents A and A presents B, the
    // list is [A, B].
    for (ViewController *p = m_root ? m_root->presentedViewController() : nullptr; p; p = p->presentedViewController())
        out << p;
    return out;
}

void Window::addSubview(ViewController *view)
{
    // Null and duplicate screens are ignored. The window takes ownership, and the destroyed
    // handler drops a screen deleted elsewhere. The screen appears at once, whether or not this
    // window is key.
    if (!view || m_subviews.contains(view))
        return;
    view->setParent(this);
    m_subviews.append(view);
    connect(view, &QObject::destroyed, this, [this, view] {
        if (m_subviews.removeOne(view))
            emit subviewsChanged();
    });
    view->beginAppearanceTransition(true, false);
    view->endAppearanceTransition();
    emit subviewsChanged();
}

void Window::watchPresentations()
{
    for (const auto &c : m_watches)
        disconnect(c);
    m_watches.clear();
    m_presented = presentedViewControllers();
    QList<ViewController *> chain;
    if (m_root)
        chain << m_root.data();
    chain << m_presented;
    for (ViewController *vc : chain)
        m_watches << connect(vc, &ViewController::presentationChanged, this, [this] {
            watchPresentations();
            emit presentationChanged();
        });
}

bool Window::isMenuOpen() const
{
    // Entries whose menu was deleted read as null and do not count.
    for (const auto &menu : m_menus)
        if (menu)
            return true;
    return false;
}

void Window::setMenuShown(QObject *menu, bool shown)
{
    if (!menu)
        return;
    const bool before = isMenuOpen();
    // Removing dead entries and any earlier copy keeps each menu listed at most once.
    // UniqueConnection stops repeated shows from stacking destroyed handlers, and the signal fires
    // only when the open state flips.
    m_menus.removeIf([menu](const QPointer<QObject> &m) { return !m || m == menu; });
    if (shown) {
        m_menus << menu;
        connect(menu, &QObject::destroyed, this, &Window::forgetDeletedMenus, Qt::UniqueConnection);
    }
    if (isMenuOpen() != before)
        emit menuOpenChanged();
}

void Window::forgetDeletedMenus()
{
    // Called as a menu is deleted: its pointer is already cleared.
    const bool before = !m_menus.isEmpty();
    m_menus.removeIf([](const QPointer<QObject> &m) { return !m; });
    if (before && !isMenuOpen())
        emit menuOpenChanged();
}

QQmlListProperty<ViewController> Window::presentedList()
{
    return qmlList(this, &m_presented);
}

QQmlListProperty<ViewController> Window::subviewList()
{
    return qmlList(this, &m_subviews);
}

// ---- WindowScreenHost --------------------------------------------------------------

QObject *WindowScreenHost::currentViewController()
{
    Window *w = Window::keyWindow();
    return w ? w->rootViewController() : nullptr;
}

QObject *WindowScreenHost::visibleViewController()
{
    Window *w = Window::keyWindow();
    ViewController *vc = w ? w->rootViewController() : nullptr;
    // Starts from the topmost presented screen, or the root, then unwraps a tab bar and then a
    // navigation stack. For example, a selected tab holding a navigation stack gives that stack's
    // top screen.
    if (w && !w->presentedViewControllers().isEmpty())
        vc = w->presentedViewControllers().last();
    if (auto *tabs = qobject_cast<TabBarController *>(vc))
        vc = tabs->selectedViewController();
    if (auto *nav = qobject_cast<NavigationController *>(vc))
        vc = nav->topViewController();
    return vc;
}

void WindowScreenHost::showLoginView()
{
    // A root with no parent screen finds no navigation controller, so showViewController presents
    // the login screen from it.
    auto *front = qobject_cast<ViewController *>(currentViewController());
    ViewController *login = Storyboard::main().instantiateViewControllerWithIdentifier(
        QStringLiteral("LKLoginTableViewController"));
    if (!login)
        return;
    if (!front) {
        Log::write(QStringLiteral("showLoginView: no screen in front"));
        delete login;
        return;
    }
    front->showViewController(login, nullptr);
    // A presentation the front screen refused leaves the login screen unshown.
    if (!login->parent())
        delete login;
}
