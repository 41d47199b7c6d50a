/*
 * Shows a grade chooser, an overlay menu with seven entries. It opens when the screen has appeared
 * and closes as the screen leaves, and chosenName reports the chosen entry's name.
 */
#include "OverlayMenuDemo.h"

OverlayMenuDemo::OverlayMenuDemo(QObject *parent) : ViewController(parent), m_menu(new OverlayMenu(this))
{
    setTitle(QStringLiteral("选择年级"));
    m_menu->setEntries({{"0", QStringLiteral("全部")},
                        {"1", QStringLiteral("一年级")},
                        {"2", QStringLiteral("二年级")},
                        {"3", QStringLiteral("三年级")},
                        {"4", QStringLiteral("四年级")},
                        {"5", QStringLiteral("五年级")},
                        {"6", QStringLiteral("六年级")}});
    m_menu->setChosenIndex(0, 3);
    // Forwards the menu's change so anything bound to chosenName reads it again.
    connect(m_menu, &OverlayMenu::chosenChanged, this, &OverlayMenuDemo::chosenNameChanged);
}

void OverlayMenuDemo::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // Opened only after the screen has appeared, so the menu lies over the visible screen.
    m_menu->show();
}

void OverlayMenuDemo::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    m_menu->hide();
}
