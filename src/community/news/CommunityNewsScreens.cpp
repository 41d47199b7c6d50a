/*
 * Builds the news module's ScreenLibrary once, on first use, as a function-local static. It names
 * the shared community types it builds on, its picture, both news screens and the segue from the
 * list to the detail. Both exported functions register through that one library.
 */
#include "CommunityNewsScreens.h"

#include "CommunitySharedScreens.h"
#include "LKNewsDetailTableViewController.h"
#include "LKNewsTableViewController.h"
#include "ScreenLibrary.h"

void qml_register_types_Kwendalor_Community_News();

namespace {
const ScreenLibrary &library()
{
    static const ScreenLibrary lib =
        ScreenLibrary("Kwendalor/Community/News", qml_register_types_Kwendalor_Community_News)
            .buildsOn(registerCommunitySharedQmlTypes)
            .pictures({"icon_news_count"})
            // The news tab's root.
            .screen<LKNewsTableViewController>()
            // An article and its replies, opened with `newsid`.
            .screen<LKNewsDetailTableViewController>()
            // A row to the article's detail.
            .segue(QStringLiteral("LKNewsTableViewController"), LKNewsTableViewController::kDetailSegue,
                   LKNewsTableViewController::kDetailIdentifier);
    return lib;
}
}

void registerCommunityNewsQmlTypes()
{
    library().registerQmlTypes();
}

void registerCommunityNewsScreens()
{
    library().registerScreens();
}
