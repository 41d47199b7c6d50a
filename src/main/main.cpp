/*
 * Registers every screen, then hands argc and argv to UIApplicationMain.
 */
#include "AllScreens.h"
#include "Application.h"

int main(int argc, char **argv)
{
    registerAllScreens();
    return UIApplicationMain(argc, argv);
}
