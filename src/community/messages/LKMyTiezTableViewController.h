#pragma once
#include "MyPicListViewController.h"

// "我的帖子": the pupil's own picture posts ("my_pic_post"), the first page
// asked again every time the screen is about to appear, so coming back from a
// post's detail shows it as it is now.
class LKMyTiezTableViewController : public MyPicListViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
public:
    explicit LKMyTiezTableViewController(QObject *parent = nullptr);

    void viewWillAppear(bool animated) override;
};
