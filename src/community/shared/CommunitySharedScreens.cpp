#include "CommunitySharedScreens.h"

#include "AppScreens.h"
#include "ExchangeEntryViewController.h"
#include "ScreenViews.h"
#include "Storyboard.h"

void qml_register_types_Kwendalor_Community_Shared();

void registerCommunitySharedQmlTypes()
{
    static const bool done = [] {
        registerAppQmlTypes();
        qml_register_types_Kwendalor_Community_Shared();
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
