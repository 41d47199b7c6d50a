#pragma once
#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QQmlListProperty>
#include <QQuickItem>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <vector>

class NavigationController;
class StoryboardSegue;
class TabBarController;

// A button of a navigation bar: a titled or pictured button, or a fixed space
// (negative widths pull the neighbouring item towards the bar's edge).
class BarButtonItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its screen")
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY changed)
    Q_PROPERTY(QString imageName READ imageName WRITE setImageName NOTIFY changed)
    Q_PROPERTY(bool fixedSpace READ isFixedSpace CONSTANT)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY changed)
    Q_PROPERTY(double height READ height WRITE setHeight NOTIFY changed)
    Q_PROPERTY(int fontPixelSize READ fontPixelSize WRITE setFontPixelSize NOTIFY changed)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY changed)
public:
    explicit BarButtonItem(const QString &title = {}, QObject *parent = nullptr);
    static BarButtonItem *fixedSpaceItem(double width, QObject *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &t);
    QString imageName() const { return m_imageName; }
    void setImageName(const QString &name);
    bool isFixedSpace() const { return m_fixedSpace; }
    double width() const { return m_width; }
    void setWidth(double w);
    double height() const { return m_height; }
    void setHeight(double h);
    int fontPixelSize() const { return m_fontPixelSize; }
    void setFontPixelSize(int px);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool e);

    // The touch-up action.
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    // The view reports a tap (tests call it too).
    Q_INVOKABLE void trigger();

signals:
    void changed();
    void triggered();

private:
    QString m_title, m_imageName;
    bool m_fixedSpace = false;
    double m_width = 0, m_height = 0;
    int m_fontPixelSize = 17;
    bool m_enabled = true;
    std::function<void()> m_action;
};

// What a screen shows in the navigation bar while it is on top of its stack.
class NavigationItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("every screen has one")
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY changed)
    // Right items are laid out from the bar's right edge inwards, in list order.
    Q_PROPERTY(QQmlListProperty<BarButtonItem> rightBarButtonItems READ rightItemList NOTIFY changed)
    Q_PROPERTY(QQmlListProperty<BarButtonItem> leftBarButtonItems READ leftItemList NOTIFY changed)
    Q_PROPERTY(bool hidesBackButton READ hidesBackButton WRITE setHidesBackButton NOTIFY changed)
    // A view in place of the title text (a title button): an item of the
    // screen's view, which the navigation bar shows while the screen is on top.
    Q_PROPERTY(QQuickItem *titleView READ titleView WRITE setTitleView NOTIFY changed)
public:
    using QObject::QObject;
    QString title() const { return m_title; }
    void setTitle(const QString &t);
    QList<BarButtonItem *> rightBarButtonItems() const { return m_right; }
    void setRightBarButtonItems(const QList<BarButtonItem *> &items);
    void setRightBarButtonItem(BarButtonItem *item) { setRightBarButtonItems(item ? QList{item} : QList<BarButtonItem *>{}); }
    QList<BarButtonItem *> leftBarButtonItems() const { return m_left; }
    void setLeftBarButtonItems(const QList<BarButtonItem *> &items);
    void setLeftBarButtonItem(BarButtonItem *item) { setLeftBarButtonItems(item ? QList{item} : QList<BarButtonItem *>{}); }
    bool hidesBackButton() const { return m_hidesBack; }
    void setHidesBackButton(bool h);
    QQuickItem *titleView() const { return m_titleView; }
    void setTitleView(QQuickItem *view);

    QQmlListProperty<BarButtonItem> rightItemList();
    QQmlListProperty<BarButtonItem> leftItemList();

signals:
    void changed();

private:
    QString m_title;
    QList<BarButtonItem *> m_right, m_left;
    bool m_hidesBack = false;
    QPointer<QQuickItem> m_titleView;
};

// The item a screen shows in the tab bar: a title and two pictures by name.
class TabBarItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("every screen has one")
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY changed)
    Q_PROPERTY(QString imageName READ imageName WRITE setImageName NOTIFY changed)
    Q_PROPERTY(QString selectedImageName READ selectedImageName WRITE setSelectedImageName NOTIFY changed)
    // Pictures drawn in their own colours rather than tinted.
    Q_PROPERTY(bool originalRendering READ originalRendering WRITE setOriginalRendering NOTIFY changed)
    Q_PROPERTY(int fontPixelSize READ fontPixelSize WRITE setFontPixelSize NOTIFY changed)
public:
    using QObject::QObject;
    QString title() const { return m_title; }
    void setTitle(const QString &t);
    QString imageName() const { return m_image; }
    void setImageName(const QString &n);
    QString selectedImageName() const { return m_selectedImage; }
    void setSelectedImageName(const QString &n);
    bool originalRendering() const { return m_original; }
    void setOriginalRendering(bool o);
    int fontPixelSize() const { return m_fontPixelSize; }
    void setFontPixelSize(int px);

signals:
    void changed();

private:
    QString m_title, m_image, m_selectedImage;
    bool m_original = false;
    int m_fontPixelSize = 10;
};

// A screen: the controller of one view, in the shape the platform's view
// controllers have. The controller holds the screen's state and operations;
// its view is the QML file named after its class (see ScreenViews), created
// when the screen is first needed and bound to the controller.
//
// Life cycle: awakeFromNib (when made from the storyboard), viewDidLoad (once,
// when the view is first needed), then viewWillAppear / viewDidAppear and
// viewWillDisappear / viewDidDisappear around every time it comes on and goes
// off screen. Containers (navigation and tab bar controllers) pass the
// appearance calls on to the child they show.
//
// Ownership: a container owns its children (QObject parent); a popped or
// dismissed screen is deleted once it is off screen, so completions tied to
// it (a context object) are dropped.
class ViewController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(NavigationItem *navigationItem READ navigationItem CONSTANT)
    Q_PROPERTY(TabBarItem *tabBarItem READ tabBarItem CONSTANT)
    Q_PROPERTY(QQuickItem *view READ viewIfLoaded NOTIFY viewLoaded)
    Q_PROPERTY(bool hidesBottomBarWhenPushed READ hidesBottomBarWhenPushed WRITE setHidesBottomBarWhenPushed NOTIFY hidesBottomBarWhenPushedChanged)
    Q_PROPERTY(bool userInteractionEnabled READ isUserInteractionEnabled WRITE setUserInteractionEnabled NOTIFY userInteractionEnabledChanged)
    Q_PROPERTY(QColor viewBackgroundColor READ viewBackgroundColor WRITE setViewBackgroundColor NOTIFY viewBackgroundColorChanged)
    Q_PROPERTY(bool hasSwipeRecognizers READ hasSwipeRecognizers NOTIFY swipeRecognizersChanged)
    // The directions the recognisers wait for (SwipeDirection flags): the view
    // takes drags only along their axes, so a list keeps its vertical drags
    // on a screen that swipes sideways.
    Q_PROPERTY(int swipeDirections READ swipeDirections NOTIFY swipeRecognizersChanged)
    Q_PROPERTY(QString className READ className CONSTANT)
public:
    explicit ViewController(QObject *parent = nullptr);
    ~ViewController() override;

    // ---- life cycle (override and call the base first) ----
    virtual void awakeFromNib() {}
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) {}
    virtual void viewDidAppear(bool animated) {}
    virtual void viewWillDisappear(bool animated) {}
    virtual void viewDidDisappear(bool animated) {}

    void loadViewIfNeeded();
    // Also the views of the children a container shows (to draw it before it appears).
    void loadViewHierarchyIfNeeded();
    bool isViewLoaded() const { return m_viewLoaded; }
    QQuickItem *viewIfLoaded() const { return m_view; }
    // Between viewWillAppear and viewWillDisappear.
    bool isOnScreen() const { return m_appearance == Appearing || m_appearance == Appeared; }

    // ---- what the screen shows ----
    QString title() const { return m_title; }
    // Also the title of its navigation item and its tab item.
    void setTitle(const QString &title);
    NavigationItem *navigationItem() const { return m_navigationItem; }
    TabBarItem *tabBarItem() const { return m_tabBarItem; }
    // The tab item a tab bar shows for this screen (a navigation controller
    // shows its root screen's).
    virtual TabBarItem *effectiveTabBarItem() { return m_tabBarItem; }
    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBarWhenPushed; }
    void setHidesBottomBarWhenPushed(bool hides);
    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled);
    QColor viewBackgroundColor() const { return m_backgroundColor; }
    void setViewBackgroundColor(const QColor &c);
    QString className() const;

    // ---- the screens around it ----
    ViewController *parentViewController() const;
    NavigationController *navigationController() const;  // nearest navigation controller holding it
    TabBarController *tabBarController() const;          // nearest tab bar controller holding it
    // Presentations belong to the root of a hierarchy (the window's root screen
    // or a presented screen): every screen inside it answers for its root.
    ViewController *presentingViewController() const { return hierarchyRoot()->m_presenting; }
    ViewController *presentedViewController() const { return hierarchyRoot()->m_presented; }

    // ---- moving between screens ----
    // Pushes onto the navigation controller holding this screen, or presents
    // when there is none (the platform's show operation).
    virtual void showViewController(ViewController *vc, QObject *sender = nullptr);
    // Full-screen presentation over everything from the root of this screen's
    // hierarchy; a screen that already presents one ignores a second (logged).
    void presentViewController(ViewController *vc, bool animated = true, std::function<void()> completion = {});
    // Dismisses what this screen's hierarchy presented or, when it presents
    // nothing, the presented hierarchy this screen is in.
    void dismissViewControllerAnimated(bool animated = true, std::function<void()> completion = {});
    // Storyboard transitions from this screen's class (see Storyboard::registerSegue).
    void performSegueWithIdentifier(const QString &identifier, QObject *sender = nullptr);
    virtual void prepareForSegue(StoryboardSegue &segue, QObject *sender) {}

    // ---- in-app notifications ----
    // Observes the notification name while this screen is on screen (from
    // viewWillAppear to viewWillDisappear), so only the screen in front reacts;
    // register once (in viewDidLoad), the screen adds and removes it each time:
    //   observeWhileOnScreen("reloadAction", [this](const QVariant &) { headerRereshing(); });
    void observeWhileOnScreen(const QString &name, std::function<void(const QVariant &object)> handler);

    // ---- gestures ----
    enum SwipeDirection { SwipeRight = 1, SwipeLeft = 2, SwipeUp = 4, SwipeDown = 8 };
    Q_ENUM(SwipeDirection)
    void addSwipeGestureRecognizer(SwipeDirection direction, std::function<void()> action);
    bool hasSwipeRecognizers() const { return !m_swipes.empty(); }
    int swipeDirections() const;
    // A drag on the view ended with this translation: when it reads as a swipe
    // that a recogniser waits for, and touches reach this screen, runs it.
    Q_INVOKABLE bool swipeFinished(double dx, double dy);
    // The direction a drag reads as (0: none): mostly along one axis, at least 40 points.
    static int swipeDirectionOf(double dx, double dy);
    // Whether touches reach this screen (none while an ancestor blocks them).
    bool receivesTouches() const;

    // ---- appearance plumbing (containers and the window) ----
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    virtual QList<ViewController *> childrenForAppearance() const { return {}; }
    // Makes this controller's parent the given container (internal).
    void setParentViewController(ViewController *parent);

    // Back button of the navigation bar and the QML views.
    Q_INVOKABLE void navigateBack();

signals:
    void titleChanged();
    void viewLoaded();
    void hidesBottomBarWhenPushedChanged();
    void userInteractionEnabledChanged();
    void viewBackgroundColorChanged();
    void swipeRecognizersChanged();
    void presentationChanged();

protected:
    // Creates the view; the default asks ScreenViews for the QML view of this class.
    virtual void loadView();

private:
    void presentFrom(ViewController *base, ViewController *vc, bool animated, std::function<void()> completion);
    const ViewController *hierarchyRoot() const;
    ViewController *hierarchyRoot();

    enum Appearance { Disappeared, Appearing, Appeared, Disappearing };
    QString m_title;
    NavigationItem *m_navigationItem;
    TabBarItem *m_tabBarItem;
    QPointer<QQuickItem> m_view;
    bool m_viewLoaded = false;
    Appearance m_appearance = Disappeared;
    bool m_hidesBottomBarWhenPushed = false;
    bool m_userInteractionEnabled = true;
    QColor m_backgroundColor = Qt::white;
    QPointer<ViewController> m_parentVC;
    QPointer<ViewController> m_presenting;
    QPointer<ViewController> m_presented;
    struct Observation {
        QString name;
        std::function<void(const QVariant &)> handler;
    };
    std::vector<Observation> m_observations;
    void observe(bool on);
    struct Swipe {
        SwipeDirection direction;
        std::function<void()> action;
    };
    std::vector<Swipe> m_swipes;
};

// A transition of the storyboard, handed to prepareForSegue before it runs.
class StoryboardSegue
{
public:
    QString identifier;
    ViewController *source = nullptr;
    ViewController *destination = nullptr;
};
