#pragma once
#include "ImagePicker.h"

// The production image picker: the picker screens of ImagePickerControllers.h,
// presented full screen from the presenting screen. The camera is there when
// the machine has a video input (Qt Multimedia); the photo library always is
// (an in-app chooser over the pictures folder). The application installs it:
//   Platform::setImagePicker(std::make_shared<ScreenImagePicker>());
class ScreenImagePicker : public ImagePicker
{
public:
    ScreenImagePicker();
    bool isSourceTypeAvailable(Source source) override;
    // Ends with no pictures, after control is back in the event loop, when the
    // presenter is no screen, the source is not available, maxCount is below 1
    // or the presenter's hierarchy already presents a screen.
    void pick(Source source, QObject *presenter, int maxCount, Completion done) override;

    // The views of the picker screens (ScreenImagePicker registers them; a
    // program that shows a picker screen without it calls this).
    static void registerViews();
};
