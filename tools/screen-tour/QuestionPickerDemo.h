#pragma once
#include "LKWendaTableViewController.h"

// The question list with its grade and subject picker up, as the title
// button's tap leaves it (the tour's picture "LKgradesubjectView").
class QuestionPickerDemoViewController : public LKWendaTableViewController
{
    Q_OBJECT
public:
    using LKWendaTableViewController::LKWendaTableViewController;
    void viewDidAppear(bool animated) override;
};
