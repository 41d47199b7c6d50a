#pragma once
#include "ViewController.h"

#include <QtQml/qqmlregistration.h>

// Demonstration for the tour (not in the application): the status-bar
// message, a progress text over the top of the window when the screen
// appears; its rows show each kind when tapped.
class StatusBarMessageDemo : public ViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screen tour")
public:
    using ViewController::ViewController;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // 0 progress, 1 success, 2 error.
    Q_INVOKABLE void show(int kind);
};
