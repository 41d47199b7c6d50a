#pragma once
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class AlertView;

// Where a screen's pictures come from: the camera or the photo library, chosen
// on the shared picture-source sheet ("打开照相机", "从手机相册选择", "取消").
// The camera takes one picture, or tells "这设备没有相机" where the machine has
// none; the photo library chooses up to the screen's maximum (nothing is asked
// while the maximum is 0 or less). The pickers are presented from the screen,
// and what they hand over reaches the screen only while it is there, once the
// picker has closed (an empty list when the pupil cancelled):
//
//   m_pictures = new PictureSource(this, [this](const QList<QImage> &pictures) { ... });
//   m_pictures->setLibraryMaximum([this] { return kMaxPictures - pictureCount(); });
//   Q_INVOKABLE void chooseImage() { m_pictures->showSheet(); }
class PictureSource : public QObject
{
    Q_OBJECT
public:
    using Picked = std::function<void(const QList<QImage> &pictures)>;

    // screen: the screen the pickers are presented from, and this piece's parent.
    PictureSource(QObject *screen, Picked picked);
    ~PictureSource() override;

    // The sheet's title (none unless set).
    void setSheetTitle(const QString &title) { m_sheetTitle = title; }
    // How many pictures the photo library may choose, asked each time it opens (1 unless set).
    void setLibraryMaximum(std::function<int()> maximum) { m_libraryMaximum = std::move(maximum); }

    // The sheet; its button 0 opens the camera, button 1 the photo library.
    void showSheet();
    // A sheet button: 0 the camera, 1 the photo library, anything else nothing.
    void openSource(int button);
    void openCamera();
    void openPhotoLibrary();

private:
    QObject *m_screen;
    Picked m_picked;
    QString m_sheetTitle;
    std::function<int()> m_libraryMaximum;
    AlertView *m_noCameraAlert;
};
