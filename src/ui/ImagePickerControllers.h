#pragma once
#include "ImagePicker.h"
#include "LKListModel.h"
#include "ViewController.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

class QCamera;
class QImageCapture;
class QMediaCaptureSession;

// The picker screens the platform's image picker presents (ScreenImagePicker):
// the photo library's chooser and the camera. A picker hands over its pictures
// only once it has been dismissed, exactly once: the pictures, or none when the
// user cancelled (also when the picker goes away without an answer).
class ImagePickerController : public ViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the image picker")
public:
    explicit ImagePickerController(QObject *parent = nullptr);
    ~ImagePickerController() override;

    void setCompletion(ImagePicker::Completion done) { m_done = std::move(done); }
    bool hasFinished() const { return m_finished; }

    // "取消": closes, handing over nothing.
    Q_INVOKABLE void cancel() { finish({}); }

protected:
    // Dismisses the picker, then hands the pictures over (once; later calls do nothing).
    void finish(const QList<QImage> &pictures);

private:
    ImagePicker::Completion m_done;
    bool m_finished = false;
};

// One picture file of the chooser.
struct LibraryPicture {
    QString path;
    QUrl url;        // file: URL, for the thumbnail
    int order = 0;   // 1, 2, ... in the order chosen; 0: not chosen
};

// The photo library: an in-app chooser over the pictures folder (the setting
// "picturesFolder", else the user's pictures folder), its image files newest
// first in a grid of thumbnails. With a maximum of 1 a tap chooses the picture
// and closes; with more, taps choose up to the maximum (a tap on a chosen
// picture takes it back; a further one is refused) and "完成" hands them over
// in the order chosen. The files are read whole with their orientation applied
// (PictureLoader::readFile), on pool threads, before the chooser closes.
class PhotoLibraryPickerController : public ImagePickerController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the image picker")
    // Roles: url, order (0: not chosen).
    Q_PROPERTY(LKListModel *pictures READ pictures CONSTANT)
    Q_PROPERTY(int maximum READ maximum CONSTANT)
    Q_PROPERTY(bool multiple READ isMultiple CONSTANT)
    Q_PROPERTY(int chosenCount READ chosenCount NOTIFY chosenChanged)
    // "2/9": chosen of the maximum.
    Q_PROPERTY(QString countText READ countText NOTIFY chosenChanged)
    // The chosen files are being read (taps do nothing meanwhile).
    Q_PROPERTY(bool reading READ isReading NOTIFY readingChanged)
public:
    explicit PhotoLibraryPickerController(const QString &folder = {}, int maximum = 1, QObject *parent = nullptr);

    // The folder the photo library shows: the "picturesFolder" setting, else
    // the user's pictures folder.
    static QString picturesFolder();
    // The picture files of a folder (not its subfolders), newest first.
    static QStringList picturesIn(const QString &folder);

    LKListModel *pictures() const { return m_pictures; }
    int maximum() const { return m_maximum; }
    bool isMultiple() const { return m_maximum > 1; }
    int chosenCount() const { return int(m_chosen.size()); }
    QString countText() const;
    bool isReading() const { return m_reading; }
    // The chosen files in the order chosen.
    QStringList chosenPaths() const;

    // A tap on the picture at row.
    Q_INVOKABLE void tapPicture(int row);
    // "完成" (multiple choice): reads the chosen pictures and hands them over.
    Q_INVOKABLE void done();

signals:
    void chosenChanged();
    void readingChanged();

private:
    void renumber();
    void readAndFinish(const QStringList &paths);

    LKListModelOf<LibraryPicture> *m_pictures;
    int m_maximum;
    QList<std::shared_ptr<LibraryPicture>> m_chosen;
    bool m_reading = false;
};

// The camera: a live preview through Qt Multimedia (capture session, camera,
// image capture) that takes one picture; "取消" closes without one.
class CameraPickerController : public ImagePickerController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the image picker")
    // The view's VideoOutput, which shows the preview.
    Q_PROPERTY(QObject *videoOutput READ videoOutput WRITE setVideoOutput NOTIFY videoOutputChanged)
    Q_PROPERTY(bool readyForCapture READ isReadyForCapture NOTIFY readyForCaptureChanged)
    // Empty, or why no picture can be taken.
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
public:
    explicit CameraPickerController(QObject *parent = nullptr);
    ~CameraPickerController() override;

    // Whether this machine has a camera (a video input).
    static bool isCameraAvailable();

    QObject *videoOutput() const { return m_videoOutput; }
    void setVideoOutput(QObject *output);
    bool isReadyForCapture() const;
    QString errorText() const { return m_error; }

    // The shutter: takes one picture and closes with it.
    Q_INVOKABLE void takePicture();

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

signals:
    void videoOutputChanged();
    void readyForCaptureChanged();
    void errorTextChanged();

private:
    void setError(const QString &text);

    QPointer<QObject> m_videoOutput;
    QMediaCaptureSession *m_session = nullptr;
    QCamera *m_camera = nullptr;
    QImageCapture *m_capture = nullptr;
    QString m_error;
};
