#include "AppScreens.h"

#include "LKNavigationController.h"
#include "QmlUi.h"
#include "LKTabBarController.h"
#include "LKTopNotiView.h"
#include "ShellScreens.h"
#include "Storyboard.h"
#include "UIImage.h"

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

void registerImages()
{
    const QString dir = QStringLiteral("qrc:/Kwendalor/App/images/");
    const char *const files[] = {"tab_home", "tab_course", "tab_exchange", "tab_news", "tab_me"};
    for (int i = 0; i < 5; ++i) {
        const QString file = QString::fromLatin1(files[i]);
        // "<title>2" is the normal picture, "<title>" the selected one.
        UIImage::registerImage(tabTitles().at(i) + QStringLiteral("2"), QUrl(dir + file + QStringLiteral(".svg")));
        UIImage::registerImage(tabTitles().at(i), QUrl(dir + file + QStringLiteral("_selected.svg")));
    }
    UIImage::registerImage(QStringLiteral("icon_share"), QUrl(dir + QStringLiteral("icon_share.svg")));
    UIImage::registerImage(QStringLiteral("back_arrow"), QUrl(dir + QStringLiteral("back_arrow.svg")));
    UIImage::registerImage(QStringLiteral("图标定稿-01"), QUrl(dir + QStringLiteral("app_icon.svg")));
}
}

void qml_register_types_Kwendalor_App();

void registerAppQmlTypes()
{
    static const bool done = [] {
        QmlUi::registerQmlTypes();
        qml_register_types_Kwendalor_App();
        return true;
    }();
    Q_UNUSED(done);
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
    registerAppQmlTypes();
    registerImages();

    ScreenViews::registerView(QStringLiteral("LKNavigationController"), QString::fromLatin1(module));
    ScreenViews::registerView(QStringLiteral("LKTabBarController"), QString::fromLatin1(module));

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
