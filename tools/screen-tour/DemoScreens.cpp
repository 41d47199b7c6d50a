#include "TourScreens.h"

#include "Storyboard.h"
#include "WebViewDemo.h"

void registerDemonstrationScreens()
{
    Storyboard &board = Storyboard::main();
    board.registerScreen<WebViewDemoViewController>("Kwendalor/Tour");
}
