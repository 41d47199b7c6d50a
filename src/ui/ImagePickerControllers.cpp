/*
 * The image picker's screens: a base that dismisses itself and then hands the picked pictures to
 * its completion once, a chooser over one folder's picture files, and a camera screen. The chooser
 * lists the files as shared rows of a list model, gives chosen rows order numbers from 1, then
 * reads the chosen files on pool threads and gathers them back before finishing. The camera builds
 * its capture session on its first appearance, starts and stops the camera with the view, and
 * finishes with the first captured image. finish ignores every call after the first.
 */
#include "ImagePickerControllers.h"

#include "Dispatch.h"
#include "Log.h"
#include "PictureLoader.h"
#include "Settings.h"

#include <QCamera>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageCapture>
#include <QImageReader>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMutex>
#include <QStandardPaths>
#include <algorithm>
#include <atomic>

// ---- ImagePickerController ----------------------------------------------------------

ImagePickerController::ImagePickerController(QObject *parent) : ViewController(parent)
{
}

ImagePickerController::~ImagePickerController()
{
    // Gone without an answer (its presenter went first): the caller still hears, once.
    if (!m_finished && m_done)
        Dispatch::main([done = std::move(m_done)] { done({}); });
}

void ImagePickerController::finish(const QList<QImage> &pictures)
{
    if (m_finished)
        return;
    // Marked before dismissing, so a call made while the dismissal runs (a cancel after a capture)
    // returns above.
    m_finished = true;
    // The completion is taken out of this object, and handOver keeps its own copy without
    // capturing this.
    ImagePicker::Completion done = std::exchange(m_done, {});
    auto handOver = [done, pictures] {
        if (done)
            done(pictures);
    };
    // With no presenter there is nothing to dismiss, so the pictures are handed over at once.
    if (presentingViewController())
        dismissViewControllerAnimated(true, handOver);
    else
        handOver();
}

// ---- PhotoLibraryPickerController -------------------------------------------------------

namespace {
const LKListModelOf<LibraryPicture>::Roles &libraryRoles()
{
    static const LKListModelOf<LibraryPicture>::Roles roles{
        {"url", [](const LibraryPicture &p) { return p.url; }},
        {"order", [](const LibraryPicture &p) { return p.order; }},
    };
    return roles;
}

// The name patterns of the picture files shown: the common photo formats this
// Qt can read.
QStringList pictureNameFilters()
{
    // Built once: only the suffixes QImageReader reports as readable become patterns such as
    // "*.jpg", so a format with no reader (heic, say) lists no files.
    static const QStringList filters = [] {
        const QList<QByteArray> readable = QImageReader::supportedImageFormats();
        QStringList f;
        for (const char *suffix : {"jpg", "jpeg", "png", "gif", "bmp", "webp", "tif", "tiff", "heic", "heif"})
            if (readable.contains(QByteArray(suffix)))
                f << QStringLiteral("*.") + QLatin1String(suffix);
        return f;
    }();
    return filters;
}
}

PhotoLibraryPickerController::PhotoLibraryPickerController(const QString &folder, int maximum, QObject *parent)
    : ImagePickerController(parent),
      m_pictures(new LKListModelOf<LibraryPicture>(libraryRoles(), this)),
      m_maximum(qMax(1, maximum))
{
    setTitle(QStringLiteral("照片"));
    LKListModelOf<LibraryPicture>::Rows rows;
    // An empty folder falls back to picturesFolder(). Each row's shared pointer is the one
    // m_chosen later holds, so an order set through either shows in the model after rowChanged.
    for (const QString &path : picturesIn(folder.isEmpty() ? picturesFolder() : folder)) {
        auto p = std::make_shared<LibraryPicture>();
        p->path = path;
        p->url = QUrl::fromLocalFile(path);
        rows << p;
    }
    m_pictures->setRows(rows);
}

QString PhotoLibraryPickerController::picturesFolder()
{
    const QString configured = Settings::instance().path(QStringLiteral("picturesFolder"));
    return configured.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) : configured;
}

QStringList PhotoLibraryPickerController::picturesIn(const QString &folder)
{
    QFileInfoList files = QDir(folder).entryInfoList(pictureNameFilters(), QDir::Files | QDir::Readable,
                                                     QDir::Name | QDir::IgnoreCase);
    // Sorted by name ignoring case first, so the stable sort keeps that order among files with the
    // same time: a.jpg and B.jpg modified together stay a, B.
    std::stable_sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.lastModified() > b.lastModified();
    });
    QStringList paths;
    for (const QFileInfo &f : files)
        paths << f.absoluteFilePath();
    return paths;
}

QString PhotoLibraryPickerController::countText() const
{
    return QStringLiteral("%1/%2").arg(chosenCount()).arg(m_maximum);
}

QStringList PhotoLibraryPickerController::chosenPaths() const
{
    QStringList paths;
    for (const auto &p : m_chosen)
        paths << p->path;
    return paths;
}

void PhotoLibraryPickerController::tapPicture(int row)
{
    const auto picture = m_pictures->at(row);
    // at() gives null for a row out of range. Taps are refused while files are read and after the
    // picker has finished.
    if (!picture || m_reading || hasFinished())
        return;
    if (!isMultiple()) {
        // Single choice keeps no chosen list: the tapped file is read and the picker closes.
        readAndFinish({picture->path});
        return;
    }
    if (picture->order > 0) {
        // A chosen picture is taken back and the others close the gap: with A=1, B=2, C=3, taking
        // back B leaves A=1, C=2.
        m_chosen.removeOne(picture);
        picture->order = 0;
        m_pictures->rowChanged(picture);
        renumber();
    } else if (chosenCount() < m_maximum) {
        m_chosen.append(picture);
        // Set after the append, so the number is the new count: the third picture chosen gets 3.
        picture->order = chosenCount();
        m_pictures->rowChanged(picture);
    } else {
        return;  // the maximum is reached
    }
    emit chosenChanged();
}

void PhotoLibraryPickerController::renumber()
{
    for (int i = 0; i < m_chosen.size(); ++i) {
        // Only rows whose number changed are announced to the view.
        if (m_chosen.at(i)->order != i + 1) {
            m_chosen.at(i)->order = i + 1;
            m_pictures->rowChanged(m_chosen.at(i));
        }
    }
}

void PhotoLibraryPickerController::done()
{
    // "完成" with nothing chosen does nothing.
    if (m_chosen.isEmpty() || m_reading || hasFinished())
        return;
    readAndFinish(chosenPaths());
}

void PhotoLibraryPickerController::readAndFinish(const QStringList &paths)
{
    // Set first, so taps and done are refused until every read has ended.
    m_reading = true;
    emit readingChanged();
    struct Reads {
        QMutex mutex;
        QList<QImage> pictures;
        std::atomic<qsizetype> left;
    };
    auto reads = std::make_shared<Reads>();
    // One slot per path by index, so the result keeps the chosen order whichever thread finishes
    // first.
    reads->pictures.resize(paths.size());
    // Counts the reads still running; the thread whose decrement reaches zero calls ended, once.
    reads->left = paths.size();
    auto ended = Dispatch::bound(this, [this, reads] {
        QList<QImage> pictures;
        {
            QMutexLocker lock(&reads->mutex);
            // Null images are dropped: of three chosen files with one gone, two pictures are
            // handed over, still in order.
            for (const QImage &p : std::as_const(reads->pictures))
                if (!p.isNull())  // a file that went away or holds no picture
                    pictures << p;
        }
        // Cleared before finish, so the view sees reading end before the picker is dismissed.
        m_reading = false;
        emit readingChanged();
        finish(pictures);
    });
    for (qsizetype i = 0; i < paths.size(); ++i) {
        // Each file is read in its own Dispatch::global task; the shared Reads keeps the slots
        // alive after this function returns.
        Dispatch::global([reads, i, path = paths.at(i), ended] {
            const QImage picture = PictureLoader::readFile(path);
            if (picture.isNull())
                Log::write(QStringLiteral("picture not read: %1").arg(path));
            {
                // The writers' lock pairs with the one in ended, so the slots written on pool
                // threads are seen there.
                QMutexLocker lock(&reads->mutex);
                reads->pictures[i] = picture;
            }
            if (--reads->left == 0)
                ended();
        });
    }
}

// ---- CameraPickerController --------------------------------------------------------------

CameraPickerController::CameraPickerController(QObject *parent) : ImagePickerController(parent)
{
    setTitle(QStringLiteral("拍照"));
    setViewBackgroundColor(Qt::black);
}

CameraPickerController::~CameraPickerController()
{
    if (m_camera)
        m_camera->stop();
}

bool CameraPickerController::isCameraAvailable()
{
    return !QMediaDevices::videoInputs().isEmpty();
}

void CameraPickerController::setVideoOutput(QObject *output)
{
    // The output is kept even before the session exists, so the first viewWillAppear can attach
    // it.
    if (m_videoOutput == output)
        return;
    m_videoOutput = output;
    if (m_session)
        m_session->setVideoOutput(output);
    emit videoOutputChanged();
}

bool CameraPickerController::isReadyForCapture() const
{
    // False before the first appearance, while no capture exists.
    return m_capture && m_capture->isReadyForCapture();
}

void CameraPickerController::setError(const QString &text)
{
    if (m_error == text)
        return;
    m_error = text;
    emit errorTextChanged();
}

void CameraPickerController::viewWillAppear(bool animated)
{
    ImagePickerController::viewWillAppear(animated);
    // The session is built once, on the first appearance; later appearances only restart the
    // camera.
    if (!m_session) {
        if (!isCameraAvailable()) {
            setError(QStringLiteral("你的设备没有照相功能"));
            // Without a camera the session stays unbuilt and only the error text shows.
            return;
        }
        m_session = new QMediaCaptureSession(this);
        m_camera = new QCamera(QMediaDevices::defaultVideoInput(), this);
        m_capture = new QImageCapture(this);
        m_session->setCamera(m_camera);
        m_session->setImageCapture(m_capture);
        if (m_videoOutput)
            m_session->setVideoOutput(m_videoOutput);
        connect(m_capture, &QImageCapture::readyForCaptureChanged, this, &CameraPickerController::readyForCaptureChanged);
        // The first captured image finishes the picker; finish ignores any later one.
        connect(m_capture, &QImageCapture::imageCaptured, this,
                [this](int, const QImage &picture) { finish({picture}); });
        connect(m_capture, &QImageCapture::errorOccurred, this,
                [this](int, QImageCapture::Error, const QString &message) {
                    Log::write(QStringLiteral("camera capture error: %1").arg(message));
                    setError(QStringLiteral("拍照失败"));
                });
        connect(m_camera, &QCamera::errorOccurred, this, [this](QCamera::Error, const QString &message) {
            Log::write(QStringLiteral("camera error: %1").arg(message));
            setError(QStringLiteral("相机无法使用"));
        });
    }
    m_camera->start();
}

void CameraPickerController::viewWillDisappear(bool animated)
{
    ImagePickerController::viewWillDisappear(animated);
    if (m_camera)
        m_camera->stop();
}

void CameraPickerController::takePicture()
{
    // The shutter is ignored before the capture is ready and after the picker has finished; the
    // error text is cleared before each try.
    if (!isReadyForCapture() || hasFinished())
        return;
    setError({});
    m_capture->capture();
}
