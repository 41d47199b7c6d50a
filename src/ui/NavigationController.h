#pragma once
#include "ViewController.h"

#include <QFont>

// The look of a navigation bar (the view draws it).
class NavigationBar : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("every navigation controller has one")
    Q_PROPERTY(QColor barTintColor READ barTintColor WRITE setBarTintColor NOTIFY changed)
    Q_PROPERTY(QColor tintColor READ tintColor WRITE setTintColor NOTIFY changed)
    Q_PROPERTY(QColor titleColor READ titleColor WRITE setTitleColor NOTIFY changed)
    Q_PROPERTY(int titlePixelSize READ titlePixelSize WRITE setTitlePixelSize NOTIFY changed)
    Q_PROPERTY(bool titleBold READ titleBold WRITE setTitleBold NOTIFY changed)
    Q_PROPERTY(bool translucent READ isTranslucent WRITE setTranslucent NOTIFY changed)
    // No background picture or hairline: the bar is its tint colour only.
    Q_PROPERTY(bool plainBackground READ plainBackground WRITE setPlainBackground NOTIFY changed)
    // Back items show the arrow only (their title is moved off screen).
    Q_PROPERTY(bool backTitleHidden READ backTitleHidden WRITE setBackTitleHidden NOTIFY changed)
public:
    using QObject::QObject;
    QColor barTintColor() const { return m_barTint; }
    void setBarTintColor(const QColor &c) { m_barTint = c; emit changed(); }
    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor &c) { m_tint = c; emit changed(); }
    QColor titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor &c) { m_titleColor = c; emit changed(); }
    int titlePixelSize() const { return m_titlePixelSize; }
    void setTitlePixelSize(int px) { m_titlePixelSize = px; emit changed(); }
    bool titleBold() const { return m_titleBold; }
    void setTitleBold(bool b) { m_titleBold = b; emit changed(); }
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool t) { m_translucent = t; emit changed(); }
    bool plainBackground() const { return m_plain; }
    void setPlainBackground(bool p) { m_plain = p; emit changed(); }
    bool backTitleHidden() const { return m_backTitleHidden; }
    void setBackTitleHidden(bool h) { m_backTitleHidden = h; emit changed(); }

signals:
    void changed();

private:
    QColor m_barTint = QColor(0xF7, 0xF7, 0xF7);
    QColor m_tint = QColor(0x00, 0x7A, 0xFF);
    QColor m_titleColor = Qt::black;
    int m_titlePixelSize = 17;
    bool m_titleBold = true;
    bool m_translucent = true;
    bool m_plain = false;
    bool m_backTitleHidden = false;
};

// A stack of screens with a navigation bar; the top screen is shown.
class NavigationController : public ViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(NavigationBar *navigationBar READ navigationBar CONSTANT)
    Q_PROPERTY(ViewController *topViewController READ topViewController NOTIFY stackChanged)
    Q_PROPERTY(int depth READ depth NOTIFY stackChanged)
    Q_PROPERTY(bool navigationBarHidden READ isNavigationBarHidden WRITE setNavigationBarHidden NOTIFY navigationBarHiddenChanged)
    // Whether a screen on the stack asks the tab bar to hide.
    Q_PROPERTY(bool hidesBottomBar READ hidesBottomBar NOTIFY stackChanged)
public:
    explicit NavigationController(ViewController *root = nullptr, QObject *parent = nullptr);

    QList<ViewController *> viewControllers() const;
    ViewController *topViewController() const;
    int depth() const { return int(m_stack.size()); }
    NavigationBar *navigationBar() const { return m_bar; }
    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    bool hidesBottomBar() const;

    void pushViewController(ViewController *vc, bool animated = true);
    // Pops the top screen (never the root); returns it, or nullptr. Popped
    // screens are deleted once they are off screen.
    ViewController *popViewControllerAnimated(bool animated = true);
    QList<ViewController *> popToRootViewControllerAnimated(bool animated = true);
    QList<ViewController *> popToViewController(ViewController *vc, bool animated = true);
    void setViewControllers(const QList<ViewController *> &controllers, bool animated = false);

    void showViewController(ViewController *vc, QObject *sender = nullptr) override;
    TabBarItem *effectiveTabBarItem() override;
    QList<ViewController *> childrenForAppearance() const override;

    Q_INVOKABLE void popFromBar() { popViewControllerAnimated(true); }

signals:
    void stackChanged();
    void navigationBarHiddenChanged();

private:
    // Replaces the stack, with the appearance calls when on screen.
    void transition(const QList<ViewController *> &newStack, bool animated);

    NavigationBar *m_bar;
    QList<QPointer<ViewController>> m_stack;
    bool m_barHidden = false;
};
