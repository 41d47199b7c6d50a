#include "AppScreens.h"

#include "LKNavigationController.h"
#include "QmlUi.h"
#include "LKTabBarController.h"
#include "LKTopNotiView.h"
#include "ScreenLibrary.h"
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

    // The tab bar with one navigation controller per tab.
    main.registerFactory(QStringLiteral("LKTabBarController"), [] {
        auto *tabs = new LKTabBarController;
        QList<ViewController *> navs;
        for (const QString &id : tabRootIdentifiers()) {
            ViewController *root = Storyboard::main().instantiateViewControllerWithIdentifier(id);
            auto *nav = new LKNavigationController(root);
            nav->awakeFromNib();
            navs << nav;
        }
        tabs->setViewControllers(navs);
        tabs->setSelectedIndex(kInitialTab);
        return tabs;
    });
    main.setInitialViewController(QStringLiteral("LKTabBarController"));

    // Placeholders until the libraries that own these screens register theirs
    // (a library registered earlier keeps its own).
    ScreenViews::registerView(QStringLiteral("LKTabPlaceholderViewController"), QString::fromLatin1(module));
    for (int i = 0; i < tabRootIdentifiers().size(); ++i) {
        if (main.contains(tabRootIdentifiers().at(i)))
            continue;
        const QString title = tabTitles().at(i);
        main.registerFactory(tabRootIdentifiers().at(i), [title] { return new LKTabPlaceholderViewController(title); });
    }

    // The push banner over the key window, the presenter of the banner gate.
    ScreenViews::registerView(QStringLiteral("LKTopNotiView"), QString::fromLatin1(module));
    LKTopNotiView::install();

    main.registerScreen<LKTextBookCollectionViewController>(module);
    main.registerScreen<LKapicsViewController>(module);
}
