#include "CommunityPostsScreens.h"

#include "CommunitySharedScreens.h"
#include "LKPicPostViewController.h"
#include "LKTuShuoTableViewController.h"
#include "Storyboard.h"
#include "UIImage.h"

void qml_register_types_Kwendalor_Community_Posts();

namespace {
void registerImages()
{
    const QString dir = QStringLiteral("qrc:/Kwendalor/Community/Posts/images/");
    const char *const names[] = {"icon_post_add", "img_post_add"};
    for (const char *name : names)
        UIImage::registerImage(QString::fromLatin1(name),
                               QUrl(dir + QString::fromLatin1(name) + QStringLiteral(".svg")));
}
}

void registerCommunityPostsQmlTypes()
{
    static const bool done = [] {
        registerCommunitySharedQmlTypes();
        qml_register_types_Kwendalor_Community_Posts();
        registerImages();
        return true;
    }();
    Q_UNUSED(done);
}

void registerCommunityPostsScreens()
{
    registerCommunityPostsQmlTypes();
    const char *module = "Kwendalor/Community/Posts";
    Storyboard::main().registerScreen<LKTuShuoTableViewController>(module);
    Storyboard::main().registerScreen<LKPicPostViewController>(module);
}
