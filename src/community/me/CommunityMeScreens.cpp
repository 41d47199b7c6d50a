/*
 * Builds, on first use, one ScreenLibrary for the Me QML module. Pictures asked for under .png
 * names map to .svg files: the header icons, the level badges and the four menu icons. The library
 * then holds the me screen and its three segues to settings, messages and friends. Both register
 * functions share that library.
 */
#include "CommunityMeScreens.h"

#include "CommunitySharedScreens.h"
#include "LKFourthTableViewController.h"
#include "ScreenLibrary.h"

void qml_register_types_Kwendalor_Community_Me();

namespace {
const ScreenLibrary &library()
{
    // The source name of every segue registered below.
    static const QString me = QStringLiteral("LKFourthTableViewController");
    static const ScreenLibrary lib = [] {
        ScreenLibrary l("Kwendalor/Community/Me", qml_register_types_Kwendalor_Community_Me);
        l.buildsOn(registerCommunitySharedQmlTypes);
        // Pictures named as the screen asks for them ("v4.png", "icon_star_22.png").
        for (const char *name : {"userheaderimage", "iuserheaderimage", "icon_star_22", "icon_star_11",
                                 "icon_user_chat", "icon_user_add", "icon_user_setting"})
            l.picture(QString::fromLatin1(name) + QStringLiteral(".png"), QString::fromLatin1(name) + QStringLiteral(".svg"));
        // Levels 0 through 10 give eleven badges, named as levelImageNameFor builds them
        // ("v%1.png").
        for (int level = 0; level <= 10; ++level)
            l.picture(QStringLiteral("v%1.png").arg(level), QStringLiteral("v%1.svg").arg(level));
        l.pictures({"icon_me_posts", "icon_me_likes", "icon_me_messages", "icon_me_friends"});
        // The "我的" tab's root and every pupil's page.
        l.screen<LKFourthTableViewController>();
        l.segue(me, QStringLiteral("showsetting"), QStringLiteral("LKSettingTableViewController"));
        l.segue(me, QStringLiteral("showmyMessage"), QStringLiteral("LKMyMessageTableViewController"));
        l.segue(me, QStringLiteral("showmyFriends"), QStringLiteral("LKMyFriendTableViewController"));
        return l;
    }();
    return lib;
}
}

void registerCommunityMeQmlTypes()
{
    library().registerQmlTypes();
}

void registerCommunityMeScreens()
{
    library().registerScreens();
}
