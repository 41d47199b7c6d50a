#include "LearningScreens.h"

#include "AppScreens.h"
#include "ContentViewController.h"
#include "LKSearchListTableViewController.h"
#include "LKSearchZWCollectionViewController.h"
#include "LKZuoWenDetailViewController.h"
#include "LKZuoWenZhiDaoViewController.h"
#include "PageAppViewController.h"
#include "ScreenLibrary.h"

void qml_register_types_Kwendalor_Learning();

namespace {
const ScreenLibrary &library()
{
    static const ScreenLibrary lib = ScreenLibrary("Kwendalor/Learning", qml_register_types_Kwendalor_Learning)
                                         .buildsOn(registerAppQmlTypes)
                                         .screen<PageAppViewController>()
                                         .screen<ContentViewController>()
                                         .view(QStringLiteral("LKMoviePlayerViewController"))
                                         // The composition pages and the composition search.
                                         .pictures({"arrow_list_common_white_left"})
                                         .picture(QStringLiteral("icon_arrow.png"), QStringLiteral("icon_arrow.svg"))
                                         .screen<LKZuoWenDetailViewController>()
                                         .screen<LKZuoWenZhiDaoViewController>()
                                         .screen<LKSearchZWCollectionViewController>()
                                         .screen<LKSearchListTableViewController>()
                                         .segue(QStringLiteral("LKSecondViewController"), QStringLiteral("showSearchZW"),
                                                QStringLiteral("LKSearchZWCollectionViewController"));
    return lib;
}
}

void registerLearningQmlTypes()
{
    library().registerQmlTypes();
}

void registerLearningScreens()
{
    library().registerScreens();
}
