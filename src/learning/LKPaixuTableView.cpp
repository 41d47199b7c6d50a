/*
 * Holds the one shared sort menu over a fixed list of sort entries, made on first use. The opener
 * fills it with albums, and a chosen row reorders those albums in place and closes the menu.
 * Closing by a choice or by dismissal posts "paixuhide", so an observer can read the albums and
 * chosenSort back.
 */
#include "LKPaixuTableView.h"

#include "LearningLists.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"

namespace {
LKPaixuTableView *g_sortMenu = nullptr;
}

LKPaixuTableView *LKPaixuTableView::shared()
{
    // Made lazily. forgetSharedMenu deletes it, and the next call builds a fresh one with its
    // entries again.
    if (!g_sortMenu)
        g_sortMenu = new LKPaixuTableView;
    return g_sortMenu;
}

void LKPaixuTableView::forgetSharedMenu()
{
    delete g_sortMenu;
    g_sortMenu = nullptr;
}

LKPaixuTableView *LKPaixuTableView::shareParxuTableViewWithBookAlbums(const LKList<LKBookAlbum> &albums)
{
    LKPaixuTableView *menu = shared();
    menu->m_albums = albums;
    // Each filling clears the last choice, both the stored row and the menu's highlighted row
    // (-1).
    menu->m_chosen = -1;
    menu->m_menu->setChosenIndex(0, -1);
    return menu;
}

LKPaixuTableView::LKPaixuTableView() : m_menu(new OverlayMenu(this))
{
    QList<OverlayMenu::Entry> entries;
    for (const auto &[id, name] : LearningLists::sortEntries())
        entries.append({id, name});
    m_menu->setEntries(entries);
    m_menu->setClosesOnChoice(false);  // closed by hides(), which posts
    connect(m_menu, &OverlayMenu::openChanged, this, &LKPaixuTableView::shownChanged);
    connect(m_menu, &OverlayMenu::chosen, this, [this](int, int row) {
        m_chosen = row;
        // Sorts whatever albums the menu holds now, so each choice reorders the list as last
        // sorted.
        m_albums = LearningLists::sortedAlbums(m_albums, row);
        hides();
    });
    connect(m_menu, &OverlayMenu::dismissed, this, [] {
        NotificationCenter::defaultCenter().post(Notifications::paixuhide);
    });
}

void LKPaixuTableView::show()
{
    m_menu->show();
}

void LKPaixuTableView::hides()
{
    // An already closed menu is left alone and posts nothing.
    if (!m_menu->isOpen())
        return;
    m_menu->hide();
    NotificationCenter::defaultCenter().post(Notifications::paixuhide);
}

void LKPaixuTableView::didSelectRowAtIndex(int row)
{
    // Goes through the menu so the chosen handler records the row and sorts.
    m_menu->choose(0, row);
}
