#include "LearningScreens.h"

#include "ContentViewController.h"
#include "PageAppViewController.h"
#include "ScreenViews.h"
#include "Storyboard.h"

#include "AppScreens.h"

void qml_register_types_Kwendalor_Learning();

namespace {
constexpr const char *kLearningModule = "Kwendalor/Learning";
}

void registerLearningQmlTypes()
{
    static const bool done = [] {
        registerAppQmlTypes();
        qml_register_types_Kwendalor_Learning();
        return true;
    }();
    Q_UNUSED(done);
}

void registerLearningScreens()
{
    registerLearningQmlTypes();
    Storyboard &board = Storyboard::main();
    board.registerScreen<PageAppViewController>(kLearningModule);
    board.registerScreen<ContentViewController>(kLearningModule);
    ScreenViews::registerView(QStringLiteral("LKMoviePlayerViewController"), QString::fromLatin1(kLearningModule));
}
