/*
 * Builds the posts module's ScreenLibrary once, on first use, over the shared community types,
 * with its two pictures and its two screens. Both exported functions register through that one
 * library.
 */
#include "CommunityPostsScreens.h"

#include "CommunitySharedScreens.h"
#include "LKPicPostViewController.h"
#include "LKTuShuoTableViewController.h"
#include "ScreenLibrary.h"

void qml_register_types_Kwendalor_Community_Posts();

namespace {
const ScreenLibrary &library()
{
    static const ScreenLibrary lib =
        ScreenLibrary("Kwendalor/Community/Posts", qml_register_types_Kwendalor_Community_Posts)
            .buildsOn(registerCommunitySharedQmlTypes)
            .pictures({"icon_post_add", "img_post_add"})
            .screen<LKTuShuoTableViewController>()
            .screen<LKPicPostViewController>();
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
