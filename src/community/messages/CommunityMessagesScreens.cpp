/*
 * Describes the Kwendalor/Community/Messages module once (its QML registration function, the
 * shared module it builds on, two pictures and four screens) and hands that one description to
 * both QML type registration and screen registration.
 */
#include "CommunityMessagesScreens.h"

#include "CommunitySharedScreens.h"
#include "LKMyLikeListTableViewController.h"
#include "LKMyMessageTableViewController.h"
#include "LKMyTiezTableViewController.h"
#include "LKSettingTableViewController.h"
#include "ScreenLibrary.h"

void qml_register_types_Kwendalor_Community_Messages();

namespace {
const ScreenLibrary &library()
{
    // A function-local static, so the builder chain runs on the first call only and both entry
    // points below use the same library.
    static const ScreenLibrary lib =
        ScreenLibrary("Kwendalor/Community/Messages", qml_register_types_Kwendalor_Community_Messages)
            .buildsOn(registerCommunitySharedQmlTypes)
            .pictures({"icon_part_delete", "img_enpty"})
            .screen<LKMyMessageTableViewController>()
            .screen<LKMyTiezTableViewController>()
            .screen<LKMyLikeListTableViewController>()
            .screen<LKSettingTableViewController>();
    return lib;
}
}

void registerCommunityMessagesQmlTypes()
{
    library().registerQmlTypes();
}

void registerCommunityMessagesScreens()
{
    library().registerScreens();
}
