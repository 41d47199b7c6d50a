/*
 * Opens the album list's sort menu or its grade chooser once, on the first count change that finds
 * albums loaded.
 */
#include "CatalogueMenusDemo.h"

CatalogueMenusDemo::CatalogueMenusDemo(Menu menu, QObject *parent)
    : LKDianduTableViewController(parent), m_menu(menu)
{
    setProperty("aubumid", QStringLiteral("1"));
}

void CatalogueMenusDemo::viewDidLoad()
{
    LKDianduTableViewController::viewDidLoad();
    connect(list()->model(), &LKListModel::countChanged, this, [this] {
        // m_opened keeps later count changes from opening the menu again.
        if (m_opened || albums().isEmpty())
            return;
        m_opened = true;
        if (m_menu == SortMenu)
            menuLand();
        else
            clickedHeaderButton(0);
    });
}
