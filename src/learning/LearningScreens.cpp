#include "LearningScreens.h"

#include "ContentViewController.h"
#include "PageAppViewController.h"
#include "ScreenViews.h"
#include "Storyboard.h"

namespace {
constexpr const char *kLearningModule = "Kwendalor/Learning";
}

void registerLearningScreens()
{
    Storyboard &board = Storyboard::main();
    board.registerScreen<PageAppViewController>(kLearningModule);
    board.registerScreen<ContentViewController>(kLearningModule);
    ScreenViews::registerView(QStringLiteral("LKMoviePlayerViewController"), QString::fromLatin1(kLearningModule));
}
