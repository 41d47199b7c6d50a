// The production image pickers in the real window (ScreenHarness): the photo
// library's chooser over a folder of pictures (several chosen up to the
// maximum, a single one, cancelled, a turned photo read upright), the
// completion once and only after the chooser has been dismissed, and the
// camera's availability. The camera's capture screen needs a camera and is not
// tested here: this machine has none.
#include "PictureFiles.h"
#include "ScreenHarness.h"

#include "ImagePickerControllers.h"
#include "NavigationController.h"
#include "Platform.h"
#include "ScreenImagePicker.h"
#include "Settings.h"
#include "ViewController.h"

#include <QDateTime>
#include <QFile>
#include <QCameraDevice>
#include <QMediaDevices>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// What a pick handed over, and whether the picker was still presented then.
struct Outcome {
    int calls = 0;
    QList<QImage> pictures;
    bool pickerStillPresented = false;
};

bool writeFile(const QString &path, const QByteArray &bytes, const QDateTime &modified)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush())
        return false;
    return f.setFileTime(modified, QFileDevice::FileModificationTime);
}

QImage filled(const QColor &colour)
{
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QColor middle(const QImage &image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

bool greenish(const QColor &c)
{
    return c.green() > 100 && c.red() < 60 && c.blue() < 60;
}
}

class TestImagePicker : public QObject
{
    Q_OBJECT
    QTemporaryDir folder;
    std::unique_ptr<ScreenHarness> h;
    std::shared_ptr<ScreenImagePicker> picker;

    ViewController *presenter() const { return h->navigation()->topViewController(); }

    // Opens the photo library from the tab in front; the outcome is filled in when it ends.
    PhotoLibraryPickerController *openLibrary(int maxCount, std::shared_ptr<Outcome> outcome)
    {
        ViewController *from = presenter();
        picker->pick(ImagePicker::PhotoLibrary, from, maxCount, [from = QPointer(from), outcome](const QList<QImage> &p) {
            ++outcome->calls;
            outcome->pictures = p;
            outcome->pickerStillPresented = from && from->presentedViewController();
        });
        auto *chooser = qobject_cast<PhotoLibraryPickerController *>(from->presentedViewController());
        if (chooser && !h->waitForView(chooser))
            return nullptr;
        return chooser;
    }

    // A tap in the window on the middle of the chooser's item named name, or of tile row.
    void tapItem(PhotoLibraryPickerController *chooser, const char *name)
    {
        QQuickItem *item = chooser->viewIfLoaded()->findChild<QQuickItem *>(name);
        QVERIFY2(item && item->isVisible(), name);
        const QPointF middle = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(h->quickWindow(), Qt::LeftButton, {}, middle.toPoint());
    }
    void tapTile(int row)
    {
        // Four tiles a row of 93 points, under the 64-point bar.
        QTest::mouseClick(h->quickWindow(), Qt::LeftButton, {}, QPoint(93 * (row % 4) + 46, 64 + 93 * (row / 4) + 46));
    }

private slots:
    void initTestCase()
    {
        ScreenHarness::failOnQmlWarnings();
        // Newest first: rotated (stored 60 x 40, red left; orientation 6), green, blue, red.
        const QDateTime t = QDateTime::currentDateTime().addDays(-1);
        QVERIFY(writeFile(folder.filePath("red.jpg"), PictureFiles::encoded(filled(Qt::red), "jpeg"), t));
        QVERIFY(writeFile(folder.filePath("blue.png"), PictureFiles::encoded(filled(Qt::blue), "png"), t.addSecs(60)));
        QVERIFY(writeFile(folder.filePath("green.jpg"), PictureFiles::encoded(filled(QColor(0, 160, 0)), "jpeg"),
                          t.addSecs(120)));
        QVERIFY(writeFile(folder.filePath("turned.jpg"),
                          PictureFiles::withOrientation(PictureFiles::encoded(PictureFiles::halves(60, 40), "jpeg"), 6),
                          t.addSecs(180)));
        QVERIFY(writeFile(folder.filePath("notes.txt"), "not a picture", t));
    }

    void init()
    {
        h = std::make_unique<ScreenHarness>(QJsonObject{{"picturesFolder", folder.path()}});
        picker = std::make_shared<ScreenImagePicker>();
        Platform::setImagePicker(picker);
    }
    void cleanup()
    {
        h.reset();
        picker.reset();
    }

    void theChooserShowsThePictureFilesNewestFirst()
    {
        QCOMPARE(PhotoLibraryPickerController::picturesFolder(), folder.path());
        auto outcome = std::make_shared<Outcome>();
        PhotoLibraryPickerController *chooser = openLibrary(9, outcome);
        QVERIFY(chooser);
        const LKListModel *pictures = chooser->pictures();
        QCOMPARE(pictures->rowCount(), 4);
        const QStringList names{"turned.jpg", "green.jpg", "blue.png", "red.jpg"};
        for (int row = 0; row < names.size(); ++row)
            QCOMPARE(ScreenHarness::role(pictures, row, "url").toUrl(), QUrl::fromLocalFile(folder.filePath(names[row])));
        QCOMPARE(chooser->countText(), QString("0/9"));
    }

    // A relative folder in a settings file is taken from the file's folder.
    void aRelativeFolderIsTakenFromTheSettingsFile()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("settings.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"picturesFolder": "../sample/pictures"})");
        file.close();
        QVERIFY(Settings::instance().loadFile(file.fileName()));
        QCOMPARE(PhotoLibraryPickerController::picturesFolder(),
                 QDir::cleanPath(dir.path() + "/../sample/pictures"));
        Settings::instance().set("picturesFolder", "");
        QCOMPARE(PhotoLibraryPickerController::picturesFolder(),
                 QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    }

    // Two of three taps count with a maximum of 2; "完成" hands them over in
    // the order chosen, once, after the chooser has gone.
    void choosesUpToTheMaximumInTheOrderChosen()
    {
        auto outcome = std::make_shared<Outcome>();
        PhotoLibraryPickerController *chooser = openLibrary(2, outcome);
        QVERIFY(chooser);
        QPointer<PhotoLibraryPickerController> guard(chooser);
        tapTile(2);  // blue
        tapTile(1);  // green
        tapTile(3);  // red: refused, the maximum is reached
        QCOMPARE(chooser->chosenCount(), 2);
        QCOMPARE(chooser->countText(), QString("2/2"));
        QCOMPARE(ScreenHarness::role(chooser->pictures(), 2, "order").toInt(), 1);
        QCOMPARE(ScreenHarness::role(chooser->pictures(), 1, "order").toInt(), 2);
        QCOMPARE(ScreenHarness::role(chooser->pictures(), 3, "order").toInt(), 0);

        // Taking one back makes room again, and the numbers follow.
        tapTile(2);
        QCOMPARE(ScreenHarness::role(chooser->pictures(), 1, "order").toInt(), 1);
        tapTile(3);
        tapTile(2);  // refused again
        QCOMPARE(chooser->chosenPaths(), QStringList({folder.filePath("green.jpg"), folder.filePath("red.jpg")}));

        tapItem(chooser, "doneButton");
        QTRY_COMPARE(outcome->calls, 1);
        QVERIFY(!outcome->pickerStillPresented);
        QCOMPARE(outcome->pictures.size(), 2);
        QVERIFY(greenish(middle(outcome->pictures[0])));
        QVERIFY(PictureFiles::reddish(middle(outcome->pictures[1])));
        QCOMPARE(outcome->pictures[0].size(), QSize(60, 40));

        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!guard);
        QCoreApplication::processEvents();
        QCOMPARE(outcome->calls, 1);
    }

    void doneWithNothingChosenDoesNothing()
    {
        auto outcome = std::make_shared<Outcome>();
        PhotoLibraryPickerController *chooser = openLibrary(9, outcome);
        QVERIFY(chooser);
        tapItem(chooser, "doneButton");
        QCoreApplication::processEvents();
        QCOMPARE(outcome->calls, 0);
        QCOMPARE(presenter()->presentedViewController(), chooser);
    }

    void cancelHandsOverNothing()
    {
        auto outcome = std::make_shared<Outcome>();
        PhotoLibraryPickerController *chooser = openLibrary(9, outcome);
        QVERIFY(chooser);
        tapTile(0);
        tapItem(chooser, "cancelButton");
        QTRY_COMPARE(outcome->calls, 1);
        QVERIFY(outcome->pictures.isEmpty());
        QVERIFY(!outcome->pickerStillPresented);
        QVERIFY(!presenter()->presentedViewController());
    }

    // With a maximum of 1 a tap chooses and closes; there is no "完成". The
    // turned photo comes upright: 40 x 60, red on top.
    void singleChoiceClosesOnTheTapWithThePictureUpright()
    {
        auto outcome = std::make_shared<Outcome>();
        PhotoLibraryPickerController *chooser = openLibrary(1, outcome);
        QVERIFY(chooser);
        QVERIFY(!chooser->isMultiple());
        QVERIFY(!chooser->viewIfLoaded()->findChild<QQuickItem *>("doneButton")->isVisible());
        tapTile(0);
        tapTile(1);  // the chooser is reading its picture: nothing more
        QTRY_COMPARE(outcome->calls, 1);
        QVERIFY(!outcome->pickerStillPresented);
        QCOMPARE(outcome->pictures.size(), 1);
        const QImage upright = outcome->pictures[0];
        QCOMPARE(upright.size(), QSize(40, 60));
        QVERIFY(PictureFiles::reddish(upright.pixelColor(20, 5)));
        QVERIFY(PictureFiles::bluish(upright.pixelColor(20, 54)));
    }

    void aPickerThatCannotOpenEndsWithNothing_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("maxCount");
        QTest::addColumn<bool>("alreadyPresenting");
        QTest::newRow("maximum 0") << int(ImagePicker::PhotoLibrary) << 0 << false;
        QTest::newRow("a screen presented already") << int(ImagePicker::PhotoLibrary) << 1 << true;
        QTest::newRow("no camera") << int(ImagePicker::Camera) << 1 << false;
    }
    void aPickerThatCannotOpenEndsWithNothing()
    {
        QFETCH(int, source);
        QFETCH(int, maxCount);
        QFETCH(bool, alreadyPresenting);
        if (source == ImagePicker::Camera && !QMediaDevices::videoInputs().isEmpty())
            QSKIP("this machine has a camera");
        ViewController *from = presenter();
        ViewController *other = nullptr;
        if (alreadyPresenting) {
            other = new ViewController;
            from->presentViewController(other, false);
        }
        auto outcome = std::make_shared<Outcome>();
        picker->pick(ImagePicker::Source(source), from, maxCount, [outcome](const QList<QImage> &p) {
            ++outcome->calls;
            outcome->pictures = p;
        });
        QCOMPARE(from->presentedViewController(), other);
        QCOMPARE(outcome->calls, 0);  // not from inside pick
        QTRY_COMPARE(outcome->calls, 1);
        QVERIFY(outcome->pictures.isEmpty());
    }

    // The rule of availability: the photo library always; the camera only with
    // a video input, which this machine lacks.
    void noCameraWithoutAVideoInput()
    {
        QVERIFY(picker->isSourceTypeAvailable(ImagePicker::PhotoLibrary));
        if (!QMediaDevices::videoInputs().isEmpty())
            QSKIP("this machine has a camera");
        QVERIFY(!picker->isSourceTypeAvailable(ImagePicker::Camera));
        QVERIFY(!CameraPickerController::isCameraAvailable());
    }
};

QTEST_MAIN(TestImagePicker)
#include "tst_imagepicker.moc"
