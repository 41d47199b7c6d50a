#pragma once
#include "LKModels.h"
#include "OverlayMenu.h"
#include "SharedMenu.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The sort menu of the textbook album list: six entries in a column at the
// window's right edge below the navigation bar ("默认排序", "分类排序",
// "版本排序", "年级排序", "热度排序", "完成度排序"). Choosing one orders the
// albums it was given (LearningLists::sortedAlbums) and closes the menu; a tap
// outside it closes it without choosing. Closing posts "paixuhide" (no object);
// the album list, observing it, takes the albums back from the menu when an
// entry was chosen.
class LKPaixuTableView : public QObject, public SharedMenu<LKPaixuTableView>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("one menu: LKPaixuTableView::shared()")
    Q_PROPERTY(OverlayMenu *menu READ menu CONSTANT)
    Q_PROPERTY(bool shown READ isShown NOTIFY shownChanged)
public:
    // Fills the shared menu with the albums shown (nothing chosen yet), not yet shown.
    static LKPaixuTableView *shareParxuTableViewWithBookAlbums(const LKList<LKBookAlbum> &albums);

    OverlayMenu *menu() const { return m_menu; }
    // The albums, ordered by the entry chosen since the menu was filled.
    const LKList<LKBookAlbum> &albums() const { return m_albums; }
    // The row chosen since the menu was filled (-1: none).
    int chosenSort() const { return m_chosen; }

    bool isShown() const { return m_menu->isOpen(); }
    void show();
    // Closes the menu and posts "paixuhide".
    void hides();
    Q_INVOKABLE void didSelectRowAtIndex(int row);

signals:
    void shownChanged();

private:
    friend class SharedMenu<LKPaixuTableView>;
    LKPaixuTableView();

    LKList<LKBookAlbum> m_albums;
    int m_chosen = -1;
    OverlayMenu *m_menu;
};
