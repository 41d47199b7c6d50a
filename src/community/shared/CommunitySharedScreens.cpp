#include "CommunitySharedScreens.h"

#include "AppScreens.h"
#include "ExchangeEntryViewController.h"
#include "ScreenViews.h"
#include "Storyboard.h"
#include "UIImage.h"

void qml_register_types_Kwendalor_Community_Shared();

namespace {
// The pictures of the shared cells' buttons.
void registerImages()
{
    const QString dir = QStringLiteral("qrc:/Kwendalor/Community/Shared/images/");
    for (const char *name : {"icon_post_good", "icon_post_good_s", "icon_post_like", "icon_post_like_s", "icon_post_reply"})
        UIImage::registerImage(QString::fromLatin1(name), QUrl(dir + QString::fromLatin1(name) + QStringLiteral(".svg")));
}
}

void registerCommunitySharedQmlTypes()
{
    static const bool done = [] {
        registerAppQmlTypes();
        qml_register_types_Kwendalor_Community_Shared();
        registerImages();
        return true;
    }();
    Q_UNUSED(done);
}

void registerCommunitySharedScreens()
{
    registerCommunitySharedQmlTypes();
    // Screens that are opened from code, not from the storyboard.
    const QString module = QStringLiteral("Kwendalor/Community/Shared");
    ScreenViews::registerView(QStringLiteral("PhotoBrowser"), module);
    // The exchange tab's root, in place of the shell's placeholder.
    Storyboard::main().registerScreen<ExchangeEntryViewController>("Kwendalor/Community/Shared",
                                                                   QStringLiteral("LKJiaoLiuTableViewController"));
}
