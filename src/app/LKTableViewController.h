#pragma once
#include "LKViewController.h"

// Base of the application's table screens (table-based tab roots). It is decorated
// exactly as the plain base screen is (title, tab item with its two pictures, the
// "分享" button, the swipes to the neighbouring tabs); table screens derive from it.
class LKTableViewController : public LKViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
public:
    explicit LKTableViewController(QObject *parent = nullptr);
};
