/*
 * Holds the browser's state per picture and draws one picture of it in Qt Quick. PhotoBrowser
 * keeps a Slot for each picture: the image shown now, whether that image is the full one, and
 * whether a full load is pending. pictureAt fills the shown image lazily from the loader's memory
 * cache, and loadAround requests full pictures for the current index and its two neighbours. When
 * a load finishes, pictureChanged(index) reaches every PhotoBrowserPicture bound to the browser,
 * and only the one with that index refreshes. Refreshing copies the image and marks the texture
 * for a rebuild, which updatePaintNode performs after update schedules it.
 */
#include "PhotoBrowser.h"

#include "PictureLoader.h"
#include "Window.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <algorithm>
#include <cmath>

// ---- PhotoBrowser -------------------------------------------------------------------------

PhotoBrowser::PhotoBrowser(const QList<Picture> &pictures, int index, QObject *parent) : ViewController(parent)
{
    setViewBackgroundColor(Qt::black);
    for (const Picture &p : pictures)
        m_pictures.append(Slot{p, {}, false, false});
    // With no pictures count() is 0, and qMax keeps the upper bound at 0 so clamp never gets an
    // upper bound below its lower one; with 3 pictures and index 7 the index becomes 2.
    m_index = std::clamp(index, 0, qMax(0, count() - 1));
}

PhotoBrowser *PhotoBrowser::show(const QList<Picture> &pictures, int index, ViewController *from)
{
    if (pictures.isEmpty() || index < 0 || index >= pictures.size())
        return nullptr;
    if (!from) {
        Window *window = Window::keyWindow();
        from = window ? window->rootViewController() : nullptr;
        if (!from)
            return nullptr;
    }
    auto *browser = new PhotoBrowser(pictures, index);
    // presentViewController may refuse. The presenting controller then stays unset, so the browser
    // is deleted here, since it was made without a parent.
    from->presentViewController(browser, true);
    if (!browser->presentingViewController()) {
        delete browser;
        return nullptr;
    }
    return browser;
}

void PhotoBrowser::viewDidLoad()
{
    ViewController::viewDidLoad();
    // Loading starts only once the view exists, for the start index and its neighbours.
    loadAround(m_index);
}

void PhotoBrowser::setCurrentIndex(int index)
{
    if (index == m_index || index < 0 || index >= count())
        return;
    m_index = index;
    // Zoom is reset before currentIndexChanged is emitted, so listeners of the new index already
    // read zoom 1.
    if (m_zoom != 1.0) {
        m_zoom = 1.0;
        emit zoomChanged();
    }
    emit currentIndexChanged();
    // loadFull skips slots that are already loaded or loading, so swiping back and forth sends no
    // duplicate requests.
    loadAround(index);
}

void PhotoBrowser::setZoom(double zoom)
{
    // A NaN would slip through clamp, because every comparison with it fails, so it is mapped to 1
    // first; 0.5 becomes 1 and 6 becomes 4.
    zoom = std::isnan(zoom) ? 1.0 : std::clamp(zoom, 1.0, kMaximumZoom);
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    emit zoomChanged();
}

QString PhotoBrowser::indexText() const
{
    // The text is one-based for display: index 2 of 4 pictures reads "3/4".
    return QStringLiteral("%1/%2").arg(m_index + 1).arg(count());
}

QImage PhotoBrowser::pictureAt(int index)
{
    if (index < 0 || index >= count())
        return {};
    Slot &slot = m_pictures[index];
    // The cache is consulted only while the shown image is null. If both lookups miss, the image
    // stays null and the next call tries again; once anything is stored it is returned as it is.
    if (slot.shown.isNull()) {
        // The stand-in: only what is in memory now.
        PictureLoader &loader = *PictureLoader::shared();
        slot.shown = loader.cachedPicture(slot.picture.placeholder);
        if (slot.shown.isNull())
            slot.shown = loader.cachedPicture(slot.picture.full);
    }
    return slot.shown;
}

bool PhotoBrowser::isFullPictureAt(int index) const
{
    // Indexes out of range answer false instead of reaching at().
    return index >= 0 && index < count() && m_pictures.at(index).full;
}

void PhotoBrowser::tap()
{
    if (m_closing)
        return;
    // The flag is set before dismissing, so repeated taps during the animation do nothing; it is
    // never cleared.
    m_closing = true;
    if (presentingViewController())
        dismissViewControllerAnimated(true);
}

void PhotoBrowser::loadAround(int index)
{
    // The current index comes first, then the next and the previous, so the picture in front is
    // requested first.
    loadFull(index);
    loadFull(index + 1);
    loadFull(index - 1);
}

void PhotoBrowser::loadFull(int index)
{
    if (index < 0 || index >= count())
        return;
    Slot &slot = m_pictures[index];
    if (slot.full || slot.loading)
        return;
    // The slot is marked so that a second loadFull before the callback arrives does nothing.
    slot.loading = true;
    // The callback captures the index and looks the slot up again, rather than holding the Slot
    // reference taken above.
    PictureLoader::shared()->load(slot.picture.full, this, [this, index](const QImage &picture) {
        Slot &s = m_pictures[index];
        s.loading = false;
        // loading is cleared before the null check, so after a failed load a later loadFull for
        // this index tries again.
        if (picture.isNull())
            return;  // the stand-in stays
        s.shown = picture;
        s.full = true;
        emit pictureChanged(index);
    });
}

// ---- PhotoBrowserPicture -------------------------------------------------------------------

PhotoBrowserPicture::PhotoBrowserPicture(QQuickItem *parent) : QQuickItem(parent)
{
    // Without this flag Qt Quick never calls updatePaintNode.
    setFlag(ItemHasContents, true);
}

void PhotoBrowserPicture::setBrowser(PhotoBrowser *browser)
{
    if (m_browser == browser)
        return;
    // The watch on the previous browser is dropped before the new one is bound; with a null
    // browser no watch remains.
    disconnect(m_watch);
    m_browser = browser;
    if (browser)
        m_watch = connect(browser, &PhotoBrowser::pictureChanged, this, [this](int index) {
            if (index == m_index)
                refresh();
        });
    emit browserChanged();
    refresh();
}

void PhotoBrowserPicture::setIndex(int index)
{
    if (m_index == index)
        return;
    m_index = index;
    emit indexChanged();
    refresh();
}

void PhotoBrowserPicture::refresh()
{
    const QImage image = m_browser ? m_browser->pictureAt(m_index) : QImage();
    const bool full = m_browser && m_browser->isFullPictureAt(m_index);
    // cacheKey compares image identity without comparing pixels. A different image, or a change of
    // full alone, counts as a change.
    if (image.cacheKey() == m_image.cacheKey() && full == m_full)
        return;
    m_image = image;
    m_full = full;
    // updatePaintNode reads this flag and uploads a new texture only when it is set.
    m_imageChanged = true;
    emit pictureChanged();
    update();
}

void PhotoBrowserPicture::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The node's rect depends on the size, so a repaint is needed even when the image has not
    // changed.
    update();
}

QSGNode *PhotoBrowserPicture::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGImageNode *>(old);
    // With nothing to draw, or no size or window, the node is deleted and nullptr is returned, so
    // the next image starts with a fresh node.
    if (m_image.isNull() || width() <= 0 || height() <= 0 || !window()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        // A new node has no texture, so the current image must be uploaded whatever the flag says.
        m_imageChanged = true;
    }
    if (m_imageChanged) {
        node->setTexture(window()->createTextureFromImage(m_image));
        m_imageChanged = false;
    }
    // The image is fitted inside and centred: a 1000 x 500 image in a 400 x 800 item becomes 400 x
    // 200 at (0, 300).
    const QSizeF shown = QSizeF(m_image.size()).scaled(size(), Qt::KeepAspectRatio);
    node->setRect(QRectF((width() - shown.width()) / 2, (height() - shown.height()) / 2, shown.width(), shown.height()));
    return node;
}
