#include "CommunityQuestionsScreens.h"

#include "CommunitySharedScreens.h"
#include "LKWendaTableViewController.h"
#include "Storyboard.h"
#include "UIImage.h"

void qml_register_types_Kwendalor_Community_Questions();

void registerCommunityQuestionsQmlTypes()
{
    static const bool done = [] {
        registerCommunitySharedQmlTypes();
        qml_register_types_Kwendalor_Community_Questions();
        return true;
    }();
    Q_UNUSED(done);
}

void registerCommunityQuestionsScreens()
{
    registerCommunityQuestionsQmlTypes();
    const QString images = QStringLiteral("qrc:/Kwendalor/Community/Questions/images/");
    for (const char *name : {"dd1", "dd2", "icon_post"})
        UIImage::registerImage(QString::fromLatin1(name) + QStringLiteral(".png"),
                               QUrl(images + QString::fromLatin1(name) + QStringLiteral(".svg")));

    Storyboard &main = Storyboard::main();
    main.registerScreen<LKWendaTableViewController>("Kwendalor/Community/Questions");
    const QString list = QStringLiteral("LKWendaTableViewController");
    main.registerSegue(list, QStringLiteral("showaskDetail"), QStringLiteral("LKWendaDetailTableViewController"));
    main.registerSegue(list, QStringLiteral("postask"), QStringLiteral("LKPostAskViewController"));
}
