// The full-screen photo browser in the real window (ScreenHarness), its
// pictures served by the fixture server: opened at an index, the thumbnail in
// memory standing in while the full picture loads, then the full picture; a
// swipe to the next, the zoom, a tap that closes it.
#include "PictureFiles.h"
#include "ScreenHarness.h"

#include "NavigationController.h"
#include "PhotoBrowser.h"
#include "PictureLoader.h"
#include "ViewController.h"
#include "Window.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QImage filled(const QColor &colour, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

FixtureServer::Reply png(const QImage &image, bool hold = false)
{
    FixtureServer::Reply r = FixtureServer::text(PictureFiles::encoded(image, "png"), "image/png");
    r.hold = hold;
    return r;
}

// The first item named name in the tree of items under item.
QQuickItem *itemNamed(QQuickItem *item, const QString &name)
{
    if (!item || item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = itemNamed(child, name))
            return found;
    return nullptr;
}

int requestsFor(const FixtureServer &server, const QByteArray &prefix)
{
    int n = 0;
    for (const FixtureServer::Request &r : server.requests())
        n += r.path.startsWith(prefix);
    return n;
}
}

class TestPhotoBrowser : public QObject
{
    Q_OBJECT
    QTemporaryDir cache;
    std::unique_ptr<ScreenHarness> h;

    QList<PhotoBrowser::Picture> pictures() const
    {
        QList<PhotoBrowser::Picture> list;
        for (int i = 0; i < 4; ++i)
            list.append({h->server.url(QStringLiteral("/full%1.png").arg(i)),
                         h->server.url(QStringLiteral("/thumb%1.png").arg(i))});
        return list;
    }
    QColor windowMiddle() const
    {
        return h->quickWindow()->grabWindow().pixelColor(187, 333);
    }

private slots:
    void initTestCase() { ScreenHarness::failOnQmlWarnings(); }

    void init()
    {
        PictureLoader::setShared(std::make_shared<PictureLoader>(cache.filePath(QStringLiteral("images-%1").arg(
            QTest::currentTestFunction()))));
        h = std::make_unique<ScreenHarness>();
        // Thumbnails red, full pictures blue; the full ones wait for release().
        for (int i = 0; i < 4; ++i) {
            h->server.onPath(QStringLiteral("/thumb%1.png").arg(i), png(filled(Qt::red, QSize(40, 30))));
            h->server.onPath(QStringLiteral("/full%1.png").arg(i), png(filled(Qt::blue, QSize(400, 300)), true));
        }
    }
    void cleanup()
    {
        h->server.release();
        h.reset();
        PictureLoader::setShared(nullptr);
    }

    void showsTheStandInThenTheFullPictureSwipesAndClosesOnATap()
    {
        // The cell has shown thumbnails 1 to 3 (they are in memory); thumbnail 0 not.
        QObject cell;
        int thumbnails = 0;
        for (int i = 1; i < 4; ++i)
            PictureLoader::shared()->load(pictures().at(i).placeholder, &cell, [&](const QImage &p) { thumbnails += !p.isNull(); });
        QTRY_COMPARE(thumbnails, 3);
        h->server.clearRequests();

        ViewController *root = h->window->rootViewController();
        PhotoBrowser *browser = PhotoBrowser::show(pictures(), 2);
        QVERIFY(browser);
        QCOMPARE(root->presentedViewController(), browser);
        QVERIFY(h->waitForView(browser));
        QCOMPARE(browser->count(), 4);
        QCOMPARE(browser->currentIndex(), 2);
        QCOMPARE(browser->indexText(), QString("3/4"));

        // The stand-in while the full picture is held back, drawn over the whole width.
        QVERIFY(h->server.waitForRequests(3));  // pictures 1, 2 and 3: the one in front and its neighbours
        QCOMPARE(requestsFor(h->server, "/full"), 3);
        QCOMPARE(requestsFor(h->server, "/thumb"), 0);  // never waited for, never fetched
        QVERIFY(!browser->isFullPictureAt(2));
        QVERIFY(PictureFiles::reddish(browser->pictureAt(2).pixelColor(5, 5)));
        h->render();
        QVERIFY(PictureFiles::reddish(windowMiddle()));
        QVERIFY(PictureFiles::reddish(h->quickWindow()->grabWindow().pixelColor(3, 333)));
        QVERIFY(browser->pictureAt(0).isNull());

        h->server.release();
        QTRY_VERIFY(browser->isFullPictureAt(2));
        QCOMPARE(browser->pictureAt(2).size(), QSize(400, 300));
        QTRY_VERIFY(PictureFiles::bluish(windowMiddle()));

        // A swipe to the left brings the next picture, already loaded.
        h->drag({320, 333}, {40, 333});
        QTRY_COMPARE(browser->currentIndex(), 3);
        QCOMPARE(browser->indexText(), QString("4/4"));
        QTRY_VERIFY(browser->isFullPictureAt(3));
        QTRY_VERIFY(PictureFiles::bluish(windowMiddle()));
        // No further picture: the swipe stays on the last.
        auto *pages = itemNamed(browser->viewIfLoaded(), "pages");
        QVERIFY(pages);
        h->drag({320, 333}, {40, 333});
        QTRY_VERIFY(!pages->property("moving").toBool());
        QCOMPARE(browser->currentIndex(), 3);

        // A tap closes it.
        QPointer<PhotoBrowser> guard(browser);
        QTest::mouseClick(h->quickWindow(), Qt::LeftButton, {}, QPoint(187, 333));
        QTRY_VERIFY(!root->presentedViewController());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!guard);
    }

    // A pinch zooms the picture in front between 1 and 4 times; another picture starts at 1.
    void zoomIsBoundedAndEndsWithThePicture()
    {
        PhotoBrowser *browser = PhotoBrowser::show(pictures(), 0);
        QVERIFY(browser);
        QVERIFY(h->waitForView(browser));
        browser->setZoom(2.5);
        QCOMPARE(browser->zoom(), 2.5);
        h->render();
        auto *page = itemNamed(browser->viewIfLoaded(), "picture");
        QVERIFY(page);
        QTRY_COMPARE(page->width(), 375 * 2.5);
        // Zoomed about the middle of the page.
        QQuickItem *flickable = page->parentItem()->parentItem();
        QVERIFY(qAbs(flickable->property("contentX").toDouble() - (375 * 2.5 - 375) / 2) <= 1);
        QVERIFY(qAbs(flickable->property("contentY").toDouble() - (667 * 2.5 - 667) / 2) <= 1);
        browser->setZoom(9);
        QCOMPARE(browser->zoom(), PhotoBrowser::kMaximumZoom);
        browser->setZoom(0.2);
        QCOMPARE(browser->zoom(), 1.0);
        browser->setZoom(3);
        browser->setCurrentIndex(1);
        QCOMPARE(browser->zoom(), 1.0);
        browser->setCurrentIndex(4);  // out of range: ignored
        QCOMPARE(browser->currentIndex(), 1);
    }

    void nothingOpensWithoutAPictureAtTheIndex_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index");
        QTest::newRow("no pictures") << 0 << 0;
        QTest::newRow("index past the end") << 4 << 4;
        QTest::newRow("negative index") << 4 << -1;
    }
    void nothingOpensWithoutAPictureAtTheIndex()
    {
        QFETCH(int, count);
        QFETCH(int, index);
        QVERIFY(!PhotoBrowser::show(pictures().mid(0, count), index));
        QVERIFY(!h->window->rootViewController()->presentedViewController());
    }
};

QTEST_MAIN(TestPhotoBrowser)
#include "tst_photobrowser.moc"
