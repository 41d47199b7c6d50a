#pragma once
#include "MyPicListViewController.h"

// "我的收藏": the picture posts the pupil keeps as favourites ("my_pic_like"),
// the first page asked once, when the view loads. A post whose favourite
// button the pupil taps here ("likePicNoti", once the server has answered)
// leaves the list.
class LKMyLikeListTableViewController : public MyPicListViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
public:
    explicit LKMyLikeListTableViewController(QObject *parent = nullptr);

    void viewDidLoad() override;
    // "likePicNoti": the post it carries leaves the list, whatever its new state.
    void likePicNoti(const QVariant &object);
};
