/*
 * Routes a screen's request for pictures through the shared action sheet to the camera or
 * photo-library picker, and hands the result to the Picked callback. showSheet sets up the sheet
 * that LKUtileClass supplies, and the sheet's button index reaches openSource. Every answer from
 * the sheet and from the pickers passes through Dispatch::bound on the screen.
 */
#include "PictureSource.h"

#include "Dispatch.h"
#include "ImagePicker.h"
#include "LKUtileClass.h"
#include "Platform.h"
#include "Ui.h"

PictureSource::PictureSource(QObject *screen, Picked picked)
    : QObject(screen), m_screen(screen), m_picked(std::move(picked)),
      m_noCameraAlert(new AlertView(AlertView::Alert, this))
{
    // The alert is made once, as a child of this object, and shown again each time a camera is
    // missing.
    m_noCameraAlert->setMessage(QStringLiteral("这设备没有相机"));
    m_noCameraAlert->setButtonTitles({QStringLiteral("确定")});
}

PictureSource::~PictureSource() = default;

void PictureSource::showSheet()
{
    LKUtileClass::chooseImageActionSheetWithCallback([this](AlertView *sheet) {
        if (!m_sheetTitle.isEmpty())
            sheet->setTitle(m_sheetTitle);
        // The sheet is shared and outlives the screen: its answer is bound to the screen.
        sheet->setHandler(Dispatch::bound(m_screen, [this](int index) { openSource(index); }));
        sheet->show();
    });
}

void PictureSource::openSource(int button)
{
    if (button == 0)
        openCamera();
    else if (button == 1)
        openPhotoLibrary();
}

void PictureSource::openCamera()
{
    ImagePicker &picker = Platform::imagePicker();
    // The check runs on every attempt; without a camera, Picked is not called at all, not even
    // with an empty list.
    if (!picker.isSourceTypeAvailable(ImagePicker::Camera)) {
        m_noCameraAlert->show();
        return;
    }
    picker.pick(ImagePicker::Camera, m_screen, 1,
                Dispatch::bound(m_screen, [this](const QList<QImage> &pictures) { m_picked(pictures); }));
}

void PictureSource::openPhotoLibrary()
{
    // The callback is asked anew on each opening, so the limit follows what the screen already
    // holds.
    const int maximum = m_libraryMaximum ? m_libraryMaximum() : 1;
    if (maximum <= 0)
        return;
    Platform::imagePicker().pick(ImagePicker::PhotoLibrary, m_screen, maximum,
                                 Dispatch::bound(m_screen, [this](const QList<QImage> &pictures) {
                                     m_picked(pictures);
                                 }));
}
