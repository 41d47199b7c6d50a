/*
 * Builds, on first use, one static ScreenLibrary for the Friends QML module, stacked on the shared
 * community types and listing the friend list and chat screens. Both register functions forward to
 * that same library.
 */
#include "CommunityFriendsScreens.h"

#include "CommunitySharedScreens.h"
#include "LKFriendDiscussTableViewController.h"
#include "LKMyFriendTableViewController.h"
#include "ScreenLibrary.h"

void qml_register_types_Kwendalor_Community_Friends();

namespace {
const ScreenLibrary &library()
{
    static const ScreenLibrary lib =
        ScreenLibrary("Kwendalor/Community/Friends", qml_register_types_Kwendalor_Community_Friends)
            .buildsOn(registerCommunitySharedQmlTypes)
            // The friend list.
            .screen<LKMyFriendTableViewController>()
            // The chat, opened by its openers with `friendid`.
            .screen<LKFriendDiscussTableViewController>();
    return lib;
}
}

void registerCommunityFriendsQmlTypes()
{
    library().registerQmlTypes();
}

void registerCommunityFriendsScreens()
{
    library().registerScreens();
}
