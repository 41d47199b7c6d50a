#pragma once
#include "LKDianduTableViewController.h"

// The textbook album list with its grade chooser or its sort menu up, as a tap
// on the filter button or on the menu button leaves it once the albums are in
// (the tour's pictures "LKDiandufenleiTableView" and "LKPaixuTableView").
class CatalogueMenusDemo : public LKDianduTableViewController
{
    Q_OBJECT
public:
    enum Menu { Chooser, SortMenu };
    explicit CatalogueMenusDemo(Menu menu = Chooser, QObject *parent = nullptr);
    void viewDidLoad() override;

private:
    Menu m_menu;
    bool m_opened = false;
};
