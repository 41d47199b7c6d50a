#include "CommunityPostsScreens.h"

#include "CommunitySharedScreens.h"
#include "LKPicPostViewController.h"
#include "LKTuShuoTableViewController.h"
#include "LKTushuoDetailTableViewController.h"
#include "ScreenLibrary.h"

void qml_register_types_Kwendalor_Community_Posts();

namespace {
const ScreenLibrary &library()
{
    static const ScreenLibrary lib =
        ScreenLibrary("Kwendalor/Community/Posts", qml_register_types_Kwendalor_Community_Posts)
            .buildsOn(registerCommunitySharedQmlTypes)
            .pictures({"icon_post_add", "img_post_add"})
            .picture(QStringLiteral("diandu_delete.png"), QStringLiteral("diandu_delete.svg"))
            .screen<LKTuShuoTableViewController>()
            .screen<LKPicPostViewController>()
            .screen<LKTushuoDetailTableViewController>();
    return lib;
}
}

void registerCommunityPostsQmlTypes()
{
    library().registerQmlTypes();
}

void registerCommunityPostsScreens()
{
    library().registerScreens();
}
