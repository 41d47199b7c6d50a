#include "TourScreens.h"

#include "QuestionPickerDemo.h"
#include "ReplyBarDemo.h"
#include "Storyboard.h"

void registerDemonstrationScreens()
{
    Storyboard &board = Storyboard::main();
    board.registerScreen<ReplyBarDemoViewController>("Kwendalor/Tour");
    // Its view is the question list's own.
    board.registerFactory(QStringLiteral("LKgradesubjectView"), [] { return new QuestionPickerDemoViewController; });
}
