#pragma once
#include "ViewController.h"

// The look of the tab bar (the view draws it).
class TabBar : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("every tab bar controller has one")
    Q_PROPERTY(QColor tintColor READ tintColor WRITE setTintColor NOTIFY changed)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY changed)
    Q_PROPERTY(bool translucent READ isTranslucent WRITE setTranslucent NOTIFY changed)
public:
    using QObject::QObject;
    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor &c) { m_tint = c; emit changed(); }
    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor &c) { m_background = c; emit changed(); }
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool t) { m_translucent = t; emit changed(); }

signals:
    void changed();

private:
    QColor m_tint = QColor(0x00, 0x7A, 0xFF);
    QColor m_background = QColor(0xF7, 0xF7, 0xF7);
    bool m_translucent = true;
};

// Tabs of screens; the selected one is shown above the tab bar.
class TabBarController : public ViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(TabBar *tabBar READ tabBar CONSTANT)
    Q_PROPERTY(QQmlListProperty<TabBarItem> tabBarItems READ tabBarItemList NOTIFY viewControllersChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectionChanged)
    Q_PROPERTY(ViewController *selectedViewController READ selectedViewController NOTIFY selectionChanged)
    Q_PROPERTY(bool tabBarHidden READ isTabBarHidden NOTIFY tabBarHiddenChanged)
public:
    explicit TabBarController(QObject *parent = nullptr);

    QList<ViewController *> viewControllers() const;
    void setViewControllers(const QList<ViewController *> &controllers);
    int selectedIndex() const { return m_selected; }
    ViewController *selectedViewController() const;
    // The platform's ordinary selection (no animation).
    void setSelectedIndex(int index);
    void setSelectedViewController(ViewController *vc);
    TabBar *tabBar() const { return m_tabBar; }
    // Hidden while the selected tab's navigation stack holds a screen that hides it.
    bool isTabBarHidden() const;

    // A tap on a tab item: selects it; a tap on the selected tab pops its stack to the root.
    Q_INVOKABLE void tabBarItemTapped(int index);

    QList<ViewController *> childrenForAppearance() const override;

signals:
    void viewControllersChanged();
    void selectionChanged();
    void tabBarHiddenChanged();

private:
    QQmlListProperty<TabBarItem> tabBarItemList();
    void watchSelected();

    TabBar *m_tabBar;
    QList<QPointer<ViewController>> m_tabs;
    QList<TabBarItem *> m_items;  // the tab items shown, one per tab
    int m_selected = -1;
    QMetaObject::Connection m_selectedWatch;
};
