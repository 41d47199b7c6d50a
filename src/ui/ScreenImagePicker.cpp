/*
 * Presents a picker screen from the presenting screen and hands it the caller's completion. Every
 * way of ending early reports an empty result through one helper that posts it to the main
 * dispatch. The constructor registers the views of both picker screens so that presenting them
 * finds their QML.
 */
#include "ScreenImagePicker.h"

#include "Dispatch.h"
#include "ImagePickerControllers.h"
#include "Log.h"
#include "ScreenViews.h"

ScreenImagePicker::ScreenImagePicker()
{
    registerViews();
}

void ScreenImagePicker::registerViews()
{
    for (const char *name : {"PhotoLibraryPickerController", "CameraPickerController"})
        ScreenViews::registerView(QString::fromLatin1(name), QString::fromLatin1(ScreenViews::kUiModule));
}

bool ScreenImagePicker::isSourceTypeAvailable(Source source)
{
    // The photo library is always available; the camera depends on
    // CameraPickerController::isCameraAvailable().
    return source == PhotoLibrary || CameraPickerController::isCameraAvailable();
}

void ScreenImagePicker::pick(Source source, QObject *presenter, int maxCount, Completion done)
{
    // Posts done({}) through Dispatch::main, so the caller never gets its answer inside its own
    // pick() call; a null done is skipped.
    auto nothing = [done] {
        if (done)
            Dispatch::main([done] { done({}); });
    };
    auto *from = qobject_cast<ViewController *>(presenter);
    if (!from || maxCount < 1 || !isSourceTypeAvailable(source)) {
        nothing();
        return;
    }
    ImagePickerController *picker = source == Camera
        ? static_cast<ImagePickerController *>(new CameraPickerController)
        : new PhotoLibraryPickerController(PhotoLibraryPickerController::picturesFolder(), maxCount);
    from->presentViewController(picker, true);
    // presentViewController can decline. An unset presentingViewController shows it did, and the
    // picker, owned by nobody, is deleted.
    if (!picker->presentingViewController()) {
        Log::write(QStringLiteral("image picker not shown: the screen presents another one"));
        delete picker;
        nothing();
        return;
    }
    // done is moved in only once the picker is shown, so the declined path above reports through
    // nothing() alone.
    picker->setCompletion(std::move(done));
}
