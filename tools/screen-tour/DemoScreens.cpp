#include "TourScreens.h"

#include "ReplyBarDemo.h"
#include "Storyboard.h"
#include "WebViewDemo.h"

void registerDemonstrationScreens()
{
    Storyboard &board = Storyboard::main();
    board.registerScreen<ReplyBarDemoViewController>("Kwendalor/Tour");
    board.registerScreen<WebViewDemoViewController>("Kwendalor/Tour");
}
