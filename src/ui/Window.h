#pragma once
#include "Ui.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

#include <QQmlListProperty>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

class ViewController;

// The application window: a root screen and, over it, the screens presented
// from it. Without a QML engine (controller tests) it keeps the screens and
// drives their appearance only; with one (QmlUi) it shows a phone-sized
// portrait window drawn by AppWindow.qml.
class Window : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(UIWindow)
    QML_UNCREATABLE("the application makes its window")
    Q_PROPERTY(ViewController *rootViewController READ rootViewController NOTIFY rootViewControllerChanged)
    // The presented screens from the bottom up.
    Q_PROPERTY(QQmlListProperty<ViewController> presentedViewControllers READ presentedList NOTIFY presentationChanged)
    // Whether a menu's modal popup is on screen: the screens then take no
    // input, as under a presented screen or an alert with buttons.
    Q_PROPERTY(bool menuOpen READ isMenuOpen NOTIFY menuOpenChanged)
public:
    explicit Window(QObject *parent = nullptr);
    ~Window() override;

    static Window *keyWindow();
    static constexpr int kWidth = 375;
    static constexpr int kHeight = 667;

    // Takes ownership of the root screen.
    void setRootViewController(ViewController *root);
    ViewController *rootViewController() const { return m_root; }
    QList<ViewController *> presentedViewControllers() const;
    // Makes this the key window, brings the root screen on screen and shows the window.
    void makeKeyAndVisible();
    QQuickWindow *quickWindow() const { return m_quickWindow; }

    bool isMenuOpen() const;
    // A menu's modal popup came on screen or went (OverlayMenu tells its
    // window); a menu that is deleted goes with it.
    void setMenuShown(QObject *menu, bool shown);

signals:
    void rootViewControllerChanged();
    void presentationChanged();
    void menuOpenChanged();
    // The window drew its first frame.
    void firstFrameSwapped();

private:
    QQmlListProperty<ViewController> presentedList();
    void watchPresentations();
    void forgetDeletedMenus();

    QPointer<ViewController> m_root;
    QPointer<QQuickWindow> m_quickWindow;
    QList<QMetaObject::Connection> m_watches;
    QList<ViewController *> m_presented;  // presentedViewControllers() as last announced
    QList<QPointer<QObject>> m_menus;     // the menus on screen
};

// The production ScreenHost: the screens of the key window.
class WindowScreenHost : public ScreenHost
{
public:
    QObject *currentViewController() override;
    QObject *visibleViewController() override;
    void showLoginView() override;
};
