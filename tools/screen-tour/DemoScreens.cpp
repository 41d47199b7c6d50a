#include "TourScreens.h"

#include "ReplyBarDemo.h"
#include "Storyboard.h"

void registerDemonstrationScreens()
{
    Storyboard &board = Storyboard::main();
    board.registerScreen<ReplyBarDemoViewController>("Kwendalor/Tour");
}
