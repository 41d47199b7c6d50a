// The picture loader against pictures served over loopback: memory, disk and
// network in turn, shared fetches, orientation, sizes, failures, the bounds,
// lifetimes, and RemoteImage through the engine's image provider.
#include "FixtureServer.h"
#include "PictureFiles.h"

#include "PictureLoader.h"
#include "QmlUi.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QImageWriter>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QtTest>
#include <optional>

namespace {
using PictureFiles::bluish;
using PictureFiles::encoded;
using PictureFiles::halves;
using PictureFiles::reddish;
using PictureFiles::withOrientation;

// Loads url and waits for the completion; empty when none came.
std::optional<QImage> loaded(PictureLoader &loader, const QUrl &url, const QSize &size = {})
{
    // The completion is tied to this local context object, so once the function returns and
    // context is destroyed the loader is expected not to call the lambda, whose reference to
    // result would be gone by then; the context-gone test checks that expectation.
    QObject context;
    std::optional<QImage> result;
    loader.load(url, &context, [&](const QImage &picture) { result = picture; }, size);
    // qWaitFor spins the event loop, so completions queued to this thread can arrive. A timeout
    // gives nullopt, while a failed load still gives a value that holds a null QImage; callers
    // tell the two apart this way.
    if (!QTest::qWaitFor([&] { return result.has_value(); }, TestWaits::kWaitMs))
        return std::nullopt;
    return result;
}

// Image.status
constexpr int Ready = 1;
// Values of QtQuick's Image.Status enum, compared with the item's status property read as a plain
// int.
constexpr int Error = 3;

// Counts only regular files, so the count stays 0 for a folder the loader never created.
int filesIn(const QString &folder)
{
    return int(QDir(folder).entryList(QDir::Files).size());
}
}

// Each test function, and each data row, gets its own server and temporary directory from init, so
// request counts and disk-cache file counts always start at zero.
class TestPictureLoader : public QObject
{
    Q_OBJECT
    std::unique_ptr<FixtureServer> server;
    // The cache folder is a subdirectory that is not created here; only the loader under test
    // writes there.
    std::unique_ptr<QTemporaryDir> dir;
    QString folder;

    // Serves bytes at path.
    void serve(const QString &path, const QByteArray &bytes, const QByteArray &type = "image/png")
    {
        server->onPath(path, FixtureServer::text(bytes, type));
    }
    // Counts by prefix, so "/p" also matches "/p.png" or "/photo.jpg"; this is harmless because
    // every test serves on a fresh server.
    int requestsFor(const QString &path) const
    {
        int n = 0;
        for (const auto &r : server->requests())
            n += QString::fromUtf8(r.path).startsWith(path);
        return n;
    }

private slots:
    void init()
    {
        server = std::make_unique<FixtureServer>();
        // A failing QVERIFY in init skips the test function it precedes.
        QVERIFY(server->start());
        dir = std::make_unique<QTemporaryDir>();
        folder = dir->filePath("images");
    }
    void cleanup()
    {
        // Loader work still queued on the global pool is awaited before the server and the folder
        // it may write to are torn down.
        QThreadPool::globalInstance()->waitForDone();
        server.reset();
        dir.reset();
    }

    void loadsFromTheServerThenMemoryThenDisk_data()
    {
        QTest::addColumn<QByteArray>("format");
        // The whole memory, network and disk round trip runs once per encoding.
        QTest::newRow("png") << QByteArray("png");
        QTest::newRow("jpeg") << QByteArray("jpeg");
    }
    void loadsFromTheServerThenMemoryThenDisk()
    {
        QFETCH(QByteArray, format);
        // 200 x 100, red on the left half and blue on the right.
        serve("/p", encoded(halves(200, 100), format));
        const QUrl url = server->url("/p");
        {
            PictureLoader loader(folder);
            QVERIFY(loader.cachedPicture(url).isNull());
            const auto first = loaded(loader, url);
            QVERIFY(first);
            QCOMPARE(first->size(), QSize(200, 100));
            // x = 10 and x = 190 at mid-height probe the middle of each half, so a mirrored or
            // turned result would fail.
            QVERIFY(reddish(first->pixelColor(10, 50)) && bluish(first->pixelColor(190, 50)));
            QCOMPARE(requestsFor("/p"), 1);
            // From memory: at once, and to the photo browser's placeholder without waiting.
            QCOMPARE(loader.cachedPicture(url).size(), QSize(200, 100));
            // Without any wait, the completion must run inside load itself when the picture is
            // already in memory, so again is already set by the next line.
            QObject context;
            QImage again;
            loader.load(url, &context, [&](const QImage &p) { again = p; });
            QCOMPARE(again.size(), QSize(200, 100));
            QVERIFY(!loader.isLoading());
        }
        // After the first loader is gone, exactly one file holds the fetched picture.
        QCOMPARE(filesIn(folder), 1);
        {
            // A fresh loader reads it from disk, without asking the server again.
            PictureLoader fresh(folder);
            // The fresh loader's memory is empty, but its disk copy is expected to answer without
            // a second request.
            QVERIFY(fresh.cachedPicture(url).isNull());
            const auto fromDisk = loaded(fresh, url);
            QVERIFY(fromDisk);
            QCOMPARE(fromDisk->size(), QSize(200, 100));
            QCOMPARE(requestsFor("/p"), 1);
        }
        // A file on disk that is no picture any more is fetched again.
        const QString file = QDir(folder).entryInfoList(QDir::Files).value(0).filePath();
        QFile broken(file);
        QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write("garbage");
        broken.close();
        PictureLoader third(folder);
        const auto refetched = loaded(third, url);
        QVERIFY(refetched);
        QCOMPARE(refetched->size(), QSize(200, 100));
        // The unreadable disk copy is expected to cost exactly one more request.
        QCOMPARE(requestsFor("/p"), 2);
    }

    void requestsForOneAddressShareOneFetch()
    {
        FixtureServer::Reply held = FixtureServer::text(encoded(halves(200, 100), "png"), "image/png");
        // A held reply is kept back until release(), so every load below lands while the one fetch
        // is in flight.
        held.hold = true;
        server->onPath("/held", held);
        const QUrl url = server->url("/held");
        PictureLoader loader(folder);
        QObject a, b;
        QList<QSize> got;
        auto record = [&got](const QImage &p) { got << p.size(); };
        loader.load(url, &a, record);
        loader.load(url, &b, record);  // before the read starts
        // Waits until the request has reached the server, so the next two loads find the fetch
        // already under way.
        QVERIFY(server->waitForRequests(1));
        loader.load(url, &b, record);                   // while it is fetched
        // Fitting 200 x 100 within 50 x 50 scales by a quarter and keeps the aspect ratio, which
        // gives the 50 x 25 counted below.
        loader.load(url, &a, record, QSize(50, 50));  // another size, while it is fetched
        // Only one request is held, even though four loads were made.
        QCOMPARE(server->heldCount(), 1);
        server->release();
        // QTRY is needed because the completions arrive through the event loop after release.
        QTRY_COMPARE(got.size(), 4);
        QCOMPARE(got.count(QSize(200, 100)), 3);
        QCOMPARE(got.count(QSize(50, 25)), 1);
        QCOMPARE(requestsFor("/held"), 1);
        QVERIFY(!loader.isLoading());
        // The largest in memory answers the placeholder.
        QCOMPARE(loader.cachedPicture(url).size(), QSize(200, 100));
    }

    // The stored picture is 40 x 20, red left, blue right; the tag says how to turn it.
    void orientationIsApplied_data()
    {
        // Orientation is the EXIF tag value, within the bound passed to load, size the expected
        // result, and redTopLeft which half should end up at the top left.
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("within");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("redTopLeft");
        QTest::newRow("1: as stored") << 1 << QSize() << QSize(40, 20) << true;
        QTest::newRow("3: half a turn") << 3 << QSize() << QSize(40, 20) << false;
        // Turning 40 x 20 a quarter clockwise moves the red left half to the top, so the top left
        // is red; with 8 it moves to the bottom.
        QTest::newRow("6: a quarter clockwise") << 6 << QSize() << QSize(20, 40) << true;
        QTest::newRow("8: a quarter anticlockwise") << 8 << QSize() << QSize(20, 40) << false;
        // Turned to 20 x 40 and fitted within 10 x 10, the scale is a quarter, so 5 x 10. In the
        // next row, a height of 0 leaves the height free: 20 x 40 fitted to width 10 gives 10 x
        // 20.
        QTest::newRow("6, fitted within 10 x 10") << 6 << QSize(10, 10) << QSize(5, 10) << true;
        QTest::newRow("8, fitted to a width of 10") << 8 << QSize(10, 0) << QSize(10, 20) << false;
    }
    void orientationIsApplied()
    {
        QFETCH(int, orientation);
        QFETCH(QSize, within);
        QFETCH(QSize, size);
        QFETCH(bool, redTopLeft);
        serve("/photo.jpg", withOrientation(encoded(halves(40, 20), "jpeg"), orientation), "image/jpeg");
        PictureLoader loader(folder);
        const auto picture = loaded(loader, server->url("/photo.jpg"), within);
        QVERIFY(picture);
        QCOMPARE(picture->size(), size);
        // Fitted or not, it tells its size as stored, turned.
        QCOMPARE(PictureLoader::fullSize(*picture), orientation >= 5 ? QSize(20, 40) : QSize(40, 20));
        const QColor topLeft = picture->pixelColor(1, 1);
        // On failure the colour's name is printed.
        QVERIFY2(redTopLeft ? reddish(topLeft) : bluish(topLeft), qPrintable(topLeft.name()));
    }

    void sourceSizeIsHonoured_data()
    {
        QTest::addColumn<QSize>("within");
        QTest::addColumn<QSize>("size");
        // Rows with 0 or -1 leave that side free. For example, height 50 on 200 x 100 gives 100 x
        // 50. A bound larger than the picture never enlarges it.
        QTest::newRow("within 50 x 50") << QSize(50, 50) << QSize(50, 25);
        QTest::newRow("height 50") << QSize(0, 50) << QSize(100, 50);
        QTest::newRow("width 50") << QSize(50, -1) << QSize(50, 25);
        QTest::newRow("larger: not enlarged") << QSize(400, 400) << QSize(200, 100);
        QTest::newRow("none") << QSize() << QSize(200, 100);
    }
    void sourceSizeIsHonoured()
    {
        QFETCH(QSize, within);
        QFETCH(QSize, size);
        serve("/p.png", encoded(halves(200, 100), "png"));
        PictureLoader loader(folder);
        const auto picture = loaded(loader, server->url("/p.png"), within);
        QVERIFY(picture);
        QCOMPARE(picture->size(), size);
        QCOMPARE(PictureLoader::fullSize(*picture), QSize(200, 100));
        // Read again from memory and from the disk cache: the same.
        QCOMPARE(PictureLoader::fullSize(*loaded(loader, server->url("/p.png"), within)), QSize(200, 100));
        // A new loader reads the disk copy and must fit it the same way.
        PictureLoader fromDisk(folder);
        const auto again = loaded(fromDisk, server->url("/p.png"), within);
        QVERIFY(again);
        QCOMPARE(again->size(), size);
        QCOMPARE(PictureLoader::fullSize(*again), QSize(200, 100));
    }

    // A failure hands over a null picture and keeps nothing: the next load asks again.
    void failuresKeepNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("no server") << "refused";
        QTest::newRow("not found") << "404";
        QTest::newRow("server error") << "500";
        QTest::newRow("not a picture") << "text";
        QTest::newRow("cut off") << "cut";
        QTest::newRow("no such local file") << "file";
    }
    void failuresKeepNothing()
    {
        QFETCH(QString, kind);
        const QByteArray picture = encoded(halves(200, 100), "png");
        QUrl url = server->url("/bad.png");
        if (kind == "refused") {
            // Listening on port 0 picks a free port; closing it at once leaves an address where
            // nothing is expected to accept connections.
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
            url.setPort(closed.serverPort());
            closed.close();
        } else if (kind == "404" || kind == "500") {
            // The body is a valid picture, so the test expects the 404 or 500 status alone to make
            // the load fail.
            server->onPath("/bad.png", FixtureServer::text(picture, "image/png", kind.toInt()));
        } else if (kind == "text") {
            serve("/bad.png", "<html>no picture</html>");
        } else if (kind == "cut") {
            FixtureServer::Reply cut = FixtureServer::text(picture, "image/png");
            // Only half the encoded bytes are sent, which leaves a truncated picture.
            cut.cutAfterBytes = picture.size() / 2;
            server->onPath("/bad.png", cut);
        } else {
            url = QUrl::fromLocalFile(dir->filePath("none.png"));
        }
        PictureLoader loader(folder);
        const auto first = loaded(loader, url);
        // A completion must arrive even on failure, carrying a null picture.
        QVERIFY(first);
        QVERIFY(first->isNull());
        QVERIFY(loader.cachedPicture(url).isNull());
        QVERIFY(!loader.isLoading());
        // No failure writes anything to the disk cache.
        QCOMPARE(filesIn(folder), 0);
        // The request count is taken before the second load, so the check below sees whether that
        // load asked the server again.
        const int asked = requestsFor("/bad.png");
        const auto second = loaded(loader, url);
        QVERIFY(second && second->isNull());
        // Only these kinds reach the fixture server; a refused connection and a local file never
        // show up in its requests.
        if (url.scheme() == "http" && kind != "refused")
            QCOMPARE(requestsFor("/bad.png"), asked + 1);
    }

    void localAndResourcePicturesAreReadWhereTheyAre()
    {
        const QString path = dir->filePath("local.png");
        QVERIFY(halves(60, 30).save(path));
        PictureLoader loader(folder);
        // 60 x 30 fitted within 30 x 30 halves both sides, which gives 30 x 15.
        const auto local = loaded(loader, QUrl::fromLocalFile(path), QSize(30, 30));
        QVERIFY(local);
        QCOMPARE(local->size(), QSize(30, 15));
        const auto resource = loaded(loader, QUrl("qrc:/Kwendalor/Ui/images/placeholder.svg"));
        QVERIFY(resource);
        QCOMPARE(resource->size(), QSize(120, 90));
        // Local and resource pictures are not copied into the disk cache.
        QCOMPARE(filesIn(folder), 0);
        // At once, for a page that must have it now.
        QVERIFY(QFile::remove(path));
        // pictureNow answers synchronously; with the file removed and nothing in memory it returns
        // null.
        QVERIFY(loader.pictureNow(QUrl::fromLocalFile(path)).isNull());
        QVERIFY(halves(60, 30).save(path));
        QCOMPARE(loader.pictureNow(QUrl::fromLocalFile(path)).size(), QSize(60, 30));
        QVERIFY(QFile::remove(path));
        // The file is gone, but the copy read into memory is still returned.
        QCOMPARE(loader.pictureNow(QUrl::fromLocalFile(path)).size(), QSize(60, 30));  // kept
        loader.forget(QUrl::fromLocalFile(path));
        // forget drops the memory copy, so the missing file is now seen.
        QVERIFY(loader.pictureNow(QUrl::fromLocalFile(path)).isNull());
    }

    void completionsRunOnTheMainThreadWhileTheirContextLives_data()
    {
        QTest::addColumn<bool>("fromWorker");
        QTest::addColumn<bool>("contextGoes");
        QTest::newRow("main thread, context stays") << false << false;
        QTest::newRow("main thread, context gone") << false << true;
        QTest::newRow("worker thread, context stays") << true << false;
        QTest::newRow("worker thread, context gone") << true << true;
    }
    void completionsRunOnTheMainThreadWhileTheirContextLives()
    {
        QFETCH(bool, fromWorker);
        QFETCH(bool, contextGoes);
        FixtureServer::Reply held = FixtureServer::text(encoded(halves(200, 100), "png"), "image/png");
        held.hold = true;
        server->onPath("/held", held);
        const QUrl url = server->url("/held");
        PictureLoader loader(folder);
        auto context = std::make_unique<QObject>();
        int calls = 0;
        QThread *ranOn = nullptr;
        auto done = [&](const QImage &) {
            ++calls;
            ranOn = QThread::currentThread();
        };
        if (fromWorker) {
            // load is called from another thread while the context object stays on the main
            // thread.
            std::unique_ptr<QThread> worker(QThread::create([&] { loader.load(url, context.get(), done); }));
            worker->start();
            // Waits up to five seconds for the worker to finish calling load.
            QVERIFY(worker->wait(5000));
        } else {
            loader.load(url, context.get(), done);
        }
        QVERIFY(server->waitForRequests(1));
        // The context is destroyed after the fetch has started but before the server answers.
        if (contextGoes)
            context.reset();
        server->release();
        // QTRY spins the event loop until the held fetch has finished.
        QTRY_VERIFY(!loader.isLoading());
        QCOMPARE(calls, contextGoes ? 0 : 1);
        // Even when load came from the worker, the completion must run on the main thread.
        if (calls)
            QCOMPARE(ranOn, QThread::currentThread());
        // The picture is kept for whoever asks next.
        QCOMPARE(loader.cachedPicture(url).size(), QSize(200, 100));
    }

    void nothingIsHandedOverOnceTheLoaderIsGone_data()
    {
        QTest::addColumn<bool>("decoding");
        QTest::newRow("while it is fetched") << false;
        QTest::newRow("while it is decoded") << true;
    }
    void nothingIsHandedOverOnceTheLoaderIsGone()
    {
        QFETCH(bool, decoding);
        FixtureServer::Reply held = FixtureServer::text(encoded(halves(200, 100), "png"), "image/png");
        held.hold = true;
        server->onPath("/held", held);
        const QString path = dir->filePath("local.png");
        // A large local picture, so its decode is still running when the loader is destroyed.
        QVERIFY(halves(2000, 1000).save(path));
        auto loader = std::make_unique<PictureLoader>(folder);
        QObject context;
        int calls = 0;
        if (decoding) {
            loader->load(QUrl::fromLocalFile(path), &context, [&](const QImage &) { ++calls; });
            // Delivers the events queued to the loader, which, as the comment beside it says, is
            // when the decode starts.
            QCoreApplication::sendPostedEvents(loader.get());  // the decode starts
        } else {
            loader->load(server->url("/held"), &context, [&](const QImage &) { ++calls; });
            QVERIFY(server->waitForRequests(1));
        }
        // The loader is destroyed while its fetch or decode is still pending.
        loader.reset();
        server->release();
        // Finishing pool work and then draining posted events gives any late completion every
        // chance to run before the count is checked.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(calls, 0);
    }

    void memoryLetsTheLeastRecentlyUsedGo()
    {
        // 100 x 100 at 4 bytes a pixel: room for two and a half.
        const QImage square = halves(100, 100);
        // At 4 bytes a pixel this is 40000, so the bound below is 100000: two such squares fit,
        // three do not.
        const qint64 bytes = square.sizeInBytes();
        for (const char *name : {"/a", "/b", "/c", "/big"})
            serve(name, encoded(QString(name) == "/big" ? halves(200, 200) : square, "png"));
        // Each of /a, /b and /c decodes to one square; the 200 x 200 /big is 160000 bytes on its
        // own.
        PictureLoader loader(folder, bytes * 5 / 2);
        QVERIFY(loaded(loader, server->url("/a")));
        QVERIFY(loaded(loader, server->url("/b")));
        // Looking /a up marks it as used after /b, so /b is now the least recently used.
        QVERIFY(!loader.cachedPicture(server->url("/a")).isNull());  // a used after b
        // A third square would take 120000 bytes, so /b is let go and /a and /c remain.
        QVERIFY(loaded(loader, server->url("/c")));
        QVERIFY(!loader.cachedPicture(server->url("/a")).isNull());
        QVERIFY(loader.cachedPicture(server->url("/b")).isNull());
        QVERIFY(!loader.cachedPicture(server->url("/c")).isNull());
        // One larger than the bound is handed over, not kept, and lets nothing go.
        const auto big = loaded(loader, server->url("/big"));
        QVERIFY(big);
        QCOMPARE(big->size(), QSize(200, 200));
        // At 160000 bytes, /big exceeds the whole bound, so it is not kept and nothing is evicted
        // to make room.
        QVERIFY(loader.cachedPicture(server->url("/big")).isNull());
        QVERIFY(!loader.cachedPicture(server->url("/a")).isNull());
        QVERIFY(!loader.cachedPicture(server->url("/c")).isNull());
    }

    void diskLetsTheOldestFilesGo()
    {
        const QByteArray a = encoded(halves(100, 100), "png");
        // Mirrored so the two files differ in content but are similar in size.
        const QByteArray b = encoded(halves(100, 100).mirrored(), "png");
        serve("/a", a);
        serve("/b", b);
        {
            // The memory bound of 64 MiB plays no part. The disk bound is three quarters of both
            // files together, so either file fits alone but the two together do not.
            PictureLoader loader(folder, 64 << 20, (a.size() + b.size()) * 3 / 4);
            QVERIFY(loaded(loader, server->url("/a")));
            QCOMPARE(filesIn(folder), 1);
            QFile file(QDir(folder).entryInfoList(QDir::Files).value(0).filePath());
            // The file has to be open for setFileTime to work.
            QVERIFY(file.open(QIODevice::ReadOnly));
            // Dating /a an hour back makes it the oldest file when /b is written.
            QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
            file.close();
            QVERIFY(loaded(loader, server->url("/b")));
        }
        // Only /b's file is left.
        QCOMPARE(filesIn(folder), 1);
        PictureLoader fresh(folder);
        QVERIFY(loaded(fresh, server->url("/b")));
        // /b comes from disk, with no new request.
        QCOMPARE(requestsFor("/b"), 1);
        QVERIFY(loaded(fresh, server->url("/a")));
        // /a was let go from disk, so it costs a second request.
        QCOMPARE(requestsFor("/a"), 2);
    }

    // RemoteImage, through the image provider QmlUi registers, drawn in a window:
    // the picture once it is ready, the placeholder when it cannot be loaded.
    void remoteImageShowsThePictureOrItsPlaceholder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("sourceSize");
        QTest::addColumn<int>("status");
        QTest::addColumn<QSize>("pictureSize");
        // The address has percent-encoded characters and an & in its query; cachedPicture is later
        // looked up by the same address.
        QTest::newRow("picture") << "/red.png?name=%E5%9B%BE%20a&b=1" << "" << Ready
                                 << QSize(200, 100);
        // 200 x 100 fitted within 50 x 50 gives 50 x 25.
        QTest::newRow("picture, sourceSize") << "/red.png" << "sourceSize: Qt.size(50, 50)"
                                             << Ready << QSize(50, 25);
        // No reply is registered for /missing.png.
        QTest::newRow("not found") << "/missing.png" << "" << Error << QSize();
        // This body is text, served with the default image/png type.
        QTest::newRow("not a picture") << "/text.png" << "" << Error << QSize();
    }
    void remoteImageShowsThePictureOrItsPlaceholder()
    {
        QFETCH(QString, path);
        QFETCH(QString, sourceSize);
        QFETCH(int, status);
        QFETCH(QSize, pictureSize);
        QImage red(200, 100, QImage::Format_RGB32);
        red.fill(Qt::red);
        serve("/red.png", encoded(red, "png"));
        serve("/text.png", "no picture");
        QImage green(20, 20, QImage::Format_RGB32);
        green.fill(Qt::green);
        const QString placeholder = dir->filePath("placeholder.png");
        QVERIFY(green.save(placeholder));

        auto loader = std::make_shared<PictureLoader>(folder);
        // The shared loader is installed before the UI is built, so the image provider uses this
        // loader and its cache can be inspected below.
        PictureLoader::setShared(loader);
        {
            // The UI lives in this block, so it is gone before the shared loader is cleared.
            QmlUi ui(nullptr);
            QQmlComponent c(ui.engine());
            // %1 adds the sourceSize binding or nothing, %2 is the encoded picture address, and %3
            // is the local green placeholder file.
            c.setData(QStringLiteral("import QtQuick\n"
                                     "import Kwendalor.Ui\n"
                                     "RemoteImage { width: 100; height: 50; fillMode: Image.Stretch; %1\n"
                                     "    source: '%2'; placeholder: '%3' }\n")
                          .arg(sourceSize, server->url(path).toString(QUrl::FullyEncoded),
                               QUrl::fromLocalFile(placeholder).toString())
                          .toUtf8(),
                      QUrl("qrc:/test/Remote.qml"));
            std::unique_ptr<QObject> object(c.create());
            QVERIFY2(object, qPrintable(c.errorString()));
            QQuickWindow window;
            window.resize(100, 50);
            auto *item = qobject_cast<QQuickItem *>(object.get());
            item->setParentItem(window.contentItem());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QTRY_COMPARE(item->property("status").toInt(), status);
            // The window centre: with Stretch, a ready picture fills the item red; otherwise the
            // green placeholder shows.
            const QColor shown = window.grabWindow().pixelColor(50, 25);
            QCOMPARE(shown, status == Ready ? QColor(Qt::red) : QColor(Qt::green));
            if (pictureSize.isValid()) {
                // The lookup is by object name; the picture's implicit size must equal the decoded
                // size.
                auto *picture = item->findChild<QQuickItem *>("picture");
                QVERIFY(picture);
                QCOMPARE(QSize(picture->implicitWidth(), picture->implicitHeight()), pictureSize);
                // The memory cache holds the picture at the size it was decoded for this item.
                QCOMPARE(loader->cachedPicture(server->url(path)).size(), pictureSize);
            }
        }
        // Clears the shared loader so later tests do not inherit it.
        PictureLoader::setShared(nullptr);
    }
};

// Creates the application object that the window and event loops in these tests need.
QTEST_MAIN(TestPictureLoader)
#include "tst_pictureloader.moc"
