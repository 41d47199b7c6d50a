/*
 * The own-posts list is the picture-list base with its own title and request, and it reloads its
 * first page every time it appears.
 */
#include "LKMyTiezTableViewController.h"

#include "LKKDLAPI.h"

LKMyTiezTableViewController::LKMyTiezTableViewController(QObject *parent)
    : MyPicListViewController(QStringLiteral("我的帖子"), &LKKDLAPI::myPicListWithStart, parent)
{
}

void LKMyTiezTableViewController::viewWillAppear(bool animated)
{
    MyPicListViewController::viewWillAppear(animated);
    m_list->headerRereshing();
}
