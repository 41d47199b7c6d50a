/*
 * When the question list appears, taps its title button to open the picker, but only if the button
 * is not already selected.
 */
#include "QuestionPickerDemo.h"

#include "LKButton.h"

void QuestionPickerDemoViewController::viewDidAppear(bool animated)
{
    LKWendaTableViewController::viewDidAppear(animated);
    if (!titleButton()->isSelected())
        titlebuttonClicked();
}
