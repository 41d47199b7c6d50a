/*
 * Describes the learning module once, as a ScreenLibrary built by a chain of calls, and hands it
 * to the two public register functions. The chain names the module and its registration function,
 * adds the module it builds on, maps picture names to files, lists the screens and the segues
 * between them. registerLearningQmlTypes and registerLearningScreens both use the same built
 * library.
 */
#include "LearningScreens.h"

#include "AppScreens.h"
#include "LKBookpartTableViewController.h"
#include "LKDianduTableViewController.h"
#include "LKFirstViewController.h"
#include "LKSearchListTableViewController.h"
#include "LKSearchZWCollectionViewController.h"
#include "LKSecondViewController.h"
#include "LKVideoPartTableViewController.h"
#include "LKZuoWenDetailViewController.h"
#include "LKZuoWenTableViewController.h"
#include "LKZuoWenZhiDaoViewController.h"
#include "LKZuowenListTableViewController.h"
#include "LKwktTableViewController.h"
#include "ScreenLibrary.h"

// The module's type-registration function, handed to the library together with the module's name.
void qml_register_types_Kwendalor_Learning();

namespace {
const ScreenLibrary &library()
{
    // The Courses tab's screen, the source of the first four segues below.
    const QString courses = QStringLiteral("LKSecondViewController");
    // A function-local static, so the chain runs once, on the first call of either register
    // function, and later calls reuse it. Each segue takes the source screen, the identifier the
    // source performs and the destination screen; an identifier must match what the screen uses,
    // as "videoPart" matches LKwktTableViewController::kVideoPart.
    static const ScreenLibrary lib =
        ScreenLibrary("Kwendalor/Learning", qml_register_types_Kwendalor_Learning)
            .buildsOn(registerAppQmlTypes)
            .pictures({"ic_sysbar_menu_land", "icon_unit_arrow", "icon_filter_arrow"})
            .picture(QStringLiteral("icon_video_select.png"), QStringLiteral("icon_video_select.svg"))
            .picture(QStringLiteral("小学作文"), QStringLiteral("zuowen_primary.svg"))
            .picture(QStringLiteral("中学作文"), QStringLiteral("zuowen_middle.svg"))
            .picture(QStringLiteral("搜作文"), QStringLiteral("zuowen_search.svg"))
            // The two learning tabs' roots.
            .screen<LKFirstViewController>()
            .screen<LKSecondViewController>()
            // The textbook catalogue, the lessons and the composition albums.
            .screen<LKDianduTableViewController>()
            .screen<LKBookpartTableViewController>()
            .screen<LKwktTableViewController>()
            .screen<LKVideoPartTableViewController>()
            .screen<LKZuoWenTableViewController>()
            .screen<LKZuowenListTableViewController>()
            // The composition pages and the composition search.
            .screen<LKZuoWenDetailViewController>()
            .screen<LKZuoWenZhiDaoViewController>()
            .screen<LKSearchZWCollectionViewController>()
            .screen<LKSearchListTableViewController>()
            .segue(courses, QStringLiteral("showdiandu"), QStringLiteral("LKDianduTableViewController"))
            .segue(courses, QStringLiteral("weiketang"), QStringLiteral("LKwktTableViewController"))
            .segue(courses, QStringLiteral("shouzuowen"), QStringLiteral("LKZuoWenTableViewController"))
            .segue(courses, QStringLiteral("showSearchZW"), QStringLiteral("LKSearchZWCollectionViewController"))
            .segue(QStringLiteral("LKDianduTableViewController"), QStringLiteral("showbookpart"),
                   QStringLiteral("LKBookpartTableViewController"))
            .segue(QStringLiteral("LKwktTableViewController"), QStringLiteral("videoPart"),
                   QStringLiteral("LKVideoPartTableViewController"))
            .segue(QStringLiteral("LKZuoWenTableViewController"), QStringLiteral("showZuowenList"),
                   QStringLiteral("LKZuowenListTableViewController"));
    return lib;
}
}

void registerLearningQmlTypes()
{
    // Covers this module's types and those of the module added with buildsOn.
    library().registerQmlTypes();
}

void registerLearningScreens()
{
    library().registerScreens();
}
