#include "LearningScreens.h"

#include "ContentViewController.h"
#include "LKBookpartTableViewController.h"
#include "LKDianduTableViewController.h"
#include "LKFirstViewController.h"
#include "LKSecondViewController.h"
#include "LKVideoPartTableViewController.h"
#include "LKZuoWenTableViewController.h"
#include "LKZuowenListTableViewController.h"
#include "LKwktTableViewController.h"
#include "PageAppViewController.h"
#include "ScreenViews.h"
#include "Storyboard.h"
#include "UIImage.h"

#include "AppScreens.h"

void qml_register_types_Kwendalor_Learning();

namespace {
constexpr const char *kLearningModule = "Kwendalor/Learning";

void registerImages()
{
    const QString dir = QStringLiteral("qrc:/Kwendalor/Learning/images/");
    const QList<QPair<QString, QString>> images{
        {QStringLiteral("ic_sysbar_menu_land"), QStringLiteral("ic_sysbar_menu_land.svg")},
        {QStringLiteral("icon_video_select.png"), QStringLiteral("icon_video_select.svg")},
        {QStringLiteral("小学作文"), QStringLiteral("zuowen_primary.svg")},
        {QStringLiteral("中学作文"), QStringLiteral("zuowen_middle.svg")},
        {QStringLiteral("搜作文"), QStringLiteral("zuowen_search.svg")},
        {QStringLiteral("icon_unit_arrow"), QStringLiteral("icon_unit_arrow.svg")},
        {QStringLiteral("icon_filter_arrow"), QStringLiteral("icon_filter_arrow.svg")},
    };
    for (const auto &[name, file] : images)
        UIImage::registerImage(name, QUrl(dir + file));
}
}

void registerLearningQmlTypes()
{
    static const bool done = [] {
        registerAppQmlTypes();
        qml_register_types_Kwendalor_Learning();
        registerImages();
        return true;
    }();
    Q_UNUSED(done);
}

void registerLearningScreens()
{
    registerLearningQmlTypes();
    Storyboard &board = Storyboard::main();
    board.registerScreen<PageAppViewController>(kLearningModule);
    board.registerScreen<ContentViewController>(kLearningModule);
    ScreenViews::registerView(QStringLiteral("LKMoviePlayerViewController"), QString::fromLatin1(kLearningModule));

    // The two learning tabs (in place of the shell's placeholders).
    board.registerScreen<LKFirstViewController>(kLearningModule);
    board.registerScreen<LKSecondViewController>(kLearningModule);
    // The textbook catalogue, the lessons and the composition albums.
    board.registerScreen<LKDianduTableViewController>(kLearningModule);
    board.registerScreen<LKBookpartTableViewController>(kLearningModule);
    board.registerScreen<LKwktTableViewController>(kLearningModule);
    board.registerScreen<LKVideoPartTableViewController>(kLearningModule);
    board.registerScreen<LKZuoWenTableViewController>(kLearningModule);
    board.registerScreen<LKZuowenListTableViewController>(kLearningModule);

    const QString courses = QStringLiteral("LKSecondViewController");
    board.registerSegue(courses, QStringLiteral("showdiandu"), QStringLiteral("LKDianduTableViewController"));
    board.registerSegue(courses, QStringLiteral("weiketang"), QStringLiteral("LKwktTableViewController"));
    board.registerSegue(courses, QStringLiteral("shouzuowen"), QStringLiteral("LKZuoWenTableViewController"));
    // The composition search comes with the composition pages.
    board.registerSegue(courses, QStringLiteral("showSearchZW"), QStringLiteral("LKSearchZWCollectionViewController"));
    board.registerSegue(QStringLiteral("LKDianduTableViewController"), QStringLiteral("showbookpart"),
                        QStringLiteral("LKBookpartTableViewController"));
    board.registerSegue(QStringLiteral("LKwktTableViewController"), QStringLiteral("videoPart"),
                        QStringLiteral("LKVideoPartTableViewController"));
    board.registerSegue(QStringLiteral("LKZuoWenTableViewController"), QStringLiteral("showZuowenList"),
                        QStringLiteral("LKZuowenListTableViewController"));
}
