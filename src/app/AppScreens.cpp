#include "AppScreens.h"

#include "LKBaseScreen.h"
#include "LKNavigationController.h"
#include "QmlUi.h"
#include "LKTabBarController.h"
#include "LKTopNotiView.h"
#include "ScreenLibrary.h"
#include "Settings.h"
#include "ShellScreens.h"
#include "Storyboard.h"

void qml_register_types_Kwendalor_App();

namespace {
// The tab roots' titles, in tab order.
const QStringList &tabTitles()
{
    static const QStringList titles{QStringLiteral("首页"), QStringLiteral("课程"), QStringLiteral("交流"),
                                    QStringLiteral("资讯"), QStringLiteral("我的")};
    return titles;
}

// The tab shown first: the Courses tab, whose loading makes the start-up requests.
constexpr int kInitialTab = 1;

// The screen made as the root of the tab of identifier id: the exchange tab's
// is the feed, or the circle menu when the settings choose it ("exchangeTabRoot").
QString tabRootScreen(const QString &id)
{
    const QString circle = QStringLiteral("LKThirdTableViewController");
    if (id == QLatin1String("LKJiaoLiuTableViewController")
        && Settings::instance().text(QStringLiteral("exchangeTabRoot")) == circle && Storyboard::main().contains(circle))
        return circle;
    return id;
}

// The shell's QML module with its pictures and the views of its containers.
const ScreenLibrary &library()
{
    static const ScreenLibrary lib = [] {
        ScreenLibrary l(ScreenViews::kAppModule, qml_register_types_Kwendalor_App);
        l.buildsOn(QmlUi::registerQmlTypes);
        const char *const files[] = {"tab_home", "tab_course", "tab_exchange", "tab_news", "tab_me"};
        for (int i = 0; i < 5; ++i) {
            const QString file = QString::fromLatin1(files[i]);
            // "<title>2" is the normal picture, "<title>" the selected one.
            l.picture(tabTitles().at(i) + QStringLiteral("2"), file + QStringLiteral(".svg"));
            l.picture(tabTitles().at(i), file + QStringLiteral("_selected.svg"));
        }
        l.pictures({"icon_share", "back_arrow"}).picture(QStringLiteral("图标定稿-01"), QStringLiteral("app_icon.svg"));
        l.view(QStringLiteral("LKNavigationController")).view(QStringLiteral("LKTabBarController"));
        return l;
    }();
    return lib;
}
}

void registerAppQmlTypes()
{
    library().registerQmlTypes();
}

const QStringList &tabRootIdentifiers()
{
    static const QStringList ids{
        QStringLiteral("LKFirstViewController"),        // 首页
        QStringLiteral("LKSecondViewController"),       // 课程
        QStringLiteral("LKJiaoLiuTableViewController"), // 交流
        QStringLiteral("LKNewsTableViewController"),    // 资讯
        QStringLiteral("LKFourthTableViewController"),  // 我的
    };
    return ids;
}

void registerAppScreens()
{
    Storyboard &main = Storyboard::main();
    const char *module = ScreenViews::kAppModule;
    library().registerScreens();

    // The tab bar with one navigation controller per tab. Each tab's root comes
    // from the library that owns it; a tab whose library is not registered
    // keeps its place with an empty stack (the storyboard logs the unknown
    // identifier), its tab showing its title and pictures.
    main.registerFactory(QStringLiteral("LKTabBarController"), [] {
        auto *tabs = new LKTabBarController;
        QList<ViewController *> navs;
        for (int i = 0; i < tabRootIdentifiers().size(); ++i) {
            const QString id = tabRootScreen(tabRootIdentifiers().at(i));
            ViewController *root = Storyboard::main().instantiateViewControllerWithIdentifier(id);
            auto *nav = new LKNavigationController(root);
            nav->awakeFromNib();
            if (!root)
                LKBaseScreen::setUpTabBarItem(nav->tabBarItem(), tabTitles().at(i));
            navs << nav;
        }
        tabs->setViewControllers(navs);
        tabs->setSelectedIndex(kInitialTab);
        return tabs;
    });
    main.setInitialViewController(QStringLiteral("LKTabBarController"));

    // The push banner over the key window, the presenter of the banner gate.
    ScreenViews::registerView(QStringLiteral("LKTopNotiView"), QString::fromLatin1(module));
    LKTopNotiView::install();

    main.registerScreen<LKTextBookCollectionViewController>(module);
    main.registerScreen<LKapicsViewController>(module);
}
