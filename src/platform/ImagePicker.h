#pragma once
#include <QImage>
#include <QList>
#include <QObject>
#include <functional>

// The platform's image pickers: the camera and the photo library. A picker is
// presented from a screen; it hands over the pictures as taken or chosen (never
// an edited crop), each with its orientation applied, once it has closed.
//
//   Platform::imagePicker().pick(ImagePicker::Camera, this, 1,
//       Dispatch::bound(this, [this](const QList<QImage> &pictures) {
//           if (!pictures.isEmpty()) sendPicture(pictures.first());
//       }));
class ImagePicker
{
public:
    enum Source { Camera, PhotoLibrary };
    virtual ~ImagePicker() = default;

    // Whether the source can be used on this machine (a camera is there; the
    // photo library always is where the platform has one).
    virtual bool isSourceTypeAvailable(Source source) = 0;

    // Presents the picker for source from presenter (a screen), letting the user
    // take or choose up to maxCount pictures (1: a single picture). done runs
    // once, on the main thread, after the picker has closed: the pictures in
    // the order taken or chosen, or none when the user cancelled (or the source
    // is not available).
    using Completion = std::function<void(const QList<QImage> &pictures)>;
    virtual void pick(Source source, QObject *presenter, int maxCount, Completion done) = 0;
};

// Without a screen layer: no camera, no photo library; every pick ends empty.
class NoImagePicker : public ImagePicker
{
public:
    bool isSourceTypeAvailable(Source) override { return false; }
    void pick(Source, QObject *, int, Completion done) override;
};
