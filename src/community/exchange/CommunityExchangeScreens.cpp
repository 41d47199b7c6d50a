/*
 * Describes the exchange library once: its QML module, the shared module it builds on, the
 * pictures its views use, two screens and their segues. Both entry points hand that one
 * description to type or screen registration.
 */
#include "CommunityExchangeScreens.h"

#include "CommunitySharedScreens.h"
#include "LKJiaoLiuTableViewController.h"
#include "LKThirdTableViewController.h"
#include "ScreenLibrary.h"

void qml_register_types_Kwendalor_Community_Exchange();

namespace {
const ScreenLibrary &library()
{
    // A function-local static: built on the first call of either entry point, then shared by both.
    static const ScreenLibrary lib =
        ScreenLibrary("Kwendalor/Community/Exchange", qml_register_types_Kwendalor_Community_Exchange)
            .buildsOn(registerCommunitySharedQmlTypes)
            .picture(QStringLiteral("post_icon_art.png"), QStringLiteral("post_icon_art.svg"))
            .picture(QStringLiteral("post_icon_ask.png"), QStringLiteral("post_icon_ask.svg"))
            .picture(QStringLiteral("post_icon_err.png"), QStringLiteral("post_icon_err.svg"))
            .picture(QStringLiteral("post_icon_pic.png"), QStringLiteral("post_icon_pic.svg"))
            .picture(QStringLiteral("post_icon_rst.png"), QStringLiteral("post_icon_rst.svg"))
            .picture(QStringLiteral("ani_photo.png"), QStringLiteral("ani_photo.svg"))
            // The coin beside a question's reward in the feed.
            .picture(QStringLiteral("icon_gold.png"), QStringLiteral("icon_gold.svg"))
            // The feed is the exchange tab's root (the tab bar makes it by this identifier).
            .screen<LKJiaoLiuTableViewController>()
            .screen<LKThirdTableViewController>()
            // Both screens' "showWenda" leads to the question list.
            .segue(QStringLiteral("LKJiaoLiuTableViewController"), QStringLiteral("showWenda"),
                   QStringLiteral("LKWendaTableViewController"))
            .segue(QStringLiteral("LKThirdTableViewController"), QStringLiteral("showWenda"),
                   QStringLiteral("LKWendaTableViewController"));
    return lib;
}
}

void registerCommunityExchangeQmlTypes()
{
    library().registerQmlTypes();
}

void registerCommunityExchangeScreens()
{
    library().registerScreens();
}
