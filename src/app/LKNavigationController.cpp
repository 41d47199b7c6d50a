/*
 * Styles every navigation bar of the application once its view has loaded.
 */
#include "LKNavigationController.h"

#include "LKColor.h"

LKNavigationController::LKNavigationController(ViewController *root, QObject *parent)
    : NavigationController(root, parent)
{
}

void LKNavigationController::viewDidLoad()
{
    // The base sets up the bar first; the styling below then overrides its defaults.
    NavigationController::viewDidLoad();
    NavigationBar *bar = navigationBar();
    bar->setTranslucent(false);
    bar->setBarTintColor(LKColor::systemDefaultColorStyle());
    bar->setTitleColor(Qt::white);
    bar->setTitleBold(true);
    bar->setTitlePixelSize(21);
    bar->setTintColor(Qt::white);
    bar->setPlainBackground(true);
    bar->setBackTitleHidden(true);
}
