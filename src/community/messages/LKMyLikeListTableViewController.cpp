/*
 * The favourites list is the shared picture-list base with its own title and the favourites
 * request. Its first page is asked for when the view loads, and a post is dropped when the
 * favourite notification comes in while the screen is showing.
 */
#include "LKMyLikeListTableViewController.h"

#include "LKKDLAPI.h"
#include "NotificationNames.h"

LKMyLikeListTableViewController::LKMyLikeListTableViewController(QObject *parent)
    : MyPicListViewController(QStringLiteral("我的收藏"), &LKKDLAPI::myPicLikeWithStart, parent)
{
}

void LKMyLikeListTableViewController::viewDidLoad()
{
    MyPicListViewController::viewDidLoad();
    observeWhileOnScreen(Notifications::likePicNoti, [this](const QVariant &object) { likePicNoti(object); });
    m_list->headerRereshing();
}

void LKMyLikeListTableViewController::likePicNoti(const QVariant &object)
{
    m_list->rows()->removeRow(object.value<std::shared_ptr<LKPic>>());
}
