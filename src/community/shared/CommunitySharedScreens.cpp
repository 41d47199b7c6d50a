#include "CommunitySharedScreens.h"

#include "AppScreens.h"
#include "ExchangeEntryViewController.h"
#include "ScreenLibrary.h"

void qml_register_types_Kwendalor_Community_Shared();

namespace {
const ScreenLibrary &library()
{
    static const ScreenLibrary lib =
        ScreenLibrary("Kwendalor/Community/Shared", qml_register_types_Kwendalor_Community_Shared)
            .buildsOn(registerAppQmlTypes)
            // The pictures of the shared cells' buttons.
            .pictures({"icon_post_good", "icon_post_good_s", "icon_post_like", "icon_post_like_s", "icon_post_reply"})
            // Screens that are opened from code, not from the storyboard.
            .view(QStringLiteral("PhotoBrowser"))
            // The exchange tab's root, in place of the shell's placeholder.
            .screen<ExchangeEntryViewController>(QStringLiteral("LKJiaoLiuTableViewController"));
    return lib;
}
}

void registerCommunitySharedQmlTypes()
{
    library().registerQmlTypes();
}

void registerCommunitySharedScreens()
{
    library().registerScreens();
}
