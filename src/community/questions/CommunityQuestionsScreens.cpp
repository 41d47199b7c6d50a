/*
 * Builds one ScreenLibrary for the QML module Kwendalor/Community/Questions, lazily, through a
 * function-local static, and sends both public entry points through it. The library builds on the
 * shared community types and carries three pictures, each given as a PNG and SVG pair, plus the
 * question list screen and its two segues. Either entry point may be called first, since both use
 * the same instance.
 */
#include "CommunityQuestionsScreens.h"

#include "CommunitySharedScreens.h"
#include "LKWendaTableViewController.h"
#include "ScreenLibrary.h"

void qml_register_types_Kwendalor_Community_Questions();

namespace {
const ScreenLibrary &library()
{
    static const ScreenLibrary lib =
        ScreenLibrary("Kwendalor/Community/Questions", qml_register_types_Kwendalor_Community_Questions)
            .buildsOn(registerCommunitySharedQmlTypes)
            .picture(QStringLiteral("dd1.png"), QStringLiteral("dd1.svg"))
            .picture(QStringLiteral("dd2.png"), QStringLiteral("dd2.svg"))
            .picture(QStringLiteral("icon_post.png"), QStringLiteral("icon_post.svg"))
            .screen<LKWendaTableViewController>()
            // The question list's segues: a row to the question's detail, the post button to the composer.
            .segue(QStringLiteral("LKWendaTableViewController"), QStringLiteral("showaskDetail"),
                   QStringLiteral("LKWendaDetailTableViewController"))
            .segue(QStringLiteral("LKWendaTableViewController"), QStringLiteral("postask"),
                   QStringLiteral("LKPostAskViewController"));
    return lib;
}
}

void registerCommunityQuestionsQmlTypes()
{
    library().registerQmlTypes();
}

void registerCommunityQuestionsScreens()
{
    library().registerScreens();
}
