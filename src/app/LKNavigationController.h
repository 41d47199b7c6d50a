#pragma once
#include "NavigationController.h"

// The application's navigation controller: an opaque green bar with a white
// bold title and white buttons; back buttons show only their arrow.
class LKNavigationController : public NavigationController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
public:
    explicit LKNavigationController(ViewController *root = nullptr, QObject *parent = nullptr);
    void viewDidLoad() override;
};
