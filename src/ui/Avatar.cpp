#include "Avatar.h"

#include "PictureLoader.h"
#include "UIImage.h"

#include <QCache>
#include <QMutex>
#include <QPainter>
#include <QPaintDevice>
#include <algorithm>
#include <utility>
#include <cmath>

void Avatar::Picture::setSource(const QString &url, int side, QObject *context, std::function<void()> arrived)
{
    if (url == m_source && side == m_side)
        return;
    const bool sameAddress = url == m_source;
    m_source = url;
    m_side = side;
    if (url.isEmpty()) {
        m_image = QImage();
        return;
    }
    // At once when the loader holds it in memory at that size, else when it
    // arrives; meanwhile whatever of it the loader holds (a row scrolled back
    // in, the same avatar at another size) stands in.
    if (!sameAddress)
        m_image = PictureLoader::shared()->cachedPicture(QUrl(url));
    PictureLoader::shared()->load(QUrl(url), context, [this, url, side, arrived](const QImage &picture) {
        if (url != m_source || side != m_side || picture.isNull())
            return;
        m_image = picture;
        if (arrived)
            arrived();
    }, QSize(side, side));
}

Avatar::Avatar(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void Avatar::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    if (isComponentComplete())
        fetch();
    emit sourceChanged();
}

void Avatar::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    fetch();
}

void Avatar::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (isComponentComplete() && newGeometry.size() != oldGeometry.size())
        fetch();
}

void Avatar::fetch()
{
    // (Nothing is asked before the item has a size: it would come at full size.)
    const int side = int(std::ceil(std::max(width(), height()) * 2));
    if (side > 0 || m_source.isEmpty())
        m_picture.setSource(m_source.toString(), side, this, [this] { update(); });
    update();
}

namespace {
// The picture's middle square in a circle of side x side pixels, transparent
// around it. Kept for the pictures drawn last (a list shows one face many
// times), keyed by the picture's data and the side.
QImage roundPicture(const QImage &picture, int side)
{
    using Key = std::pair<qint64, int>;
    static QMutex lock;  // (painted items may draw on the scene graph's thread)
    static QCache<Key, QImage> kept(2048);  // in KB
    const Key key(picture.cacheKey(), side);
    QMutexLocker locked(&lock);
    if (const QImage *hit = kept.object(key))
        return *hit;
    QImage round(side, side, QImage::Format_ARGB32_Premultiplied);
    round.fill(Qt::transparent);
    {
        QPainter p(&round);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The circle (its edge smoothed), then the picture only where it is.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(QRectF(0, 0, side, side));
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        const int s = std::min(picture.width(), picture.height());
        p.drawImage(QRectF(0, 0, side, side), picture,
                    QRectF((picture.width() - s) / 2.0, (picture.height() - s) / 2.0, s, s));
    }
    kept.insert(key, new QImage(round), std::max<qsizetype>(1, round.sizeInBytes() / 1024));
    return round;
}
}

void Avatar::draw(QPainter *painter, const QRectF &rect, const QImage &picture)
{
    if (rect.isEmpty())
        return;
    static const QUrl placeholderUrl = UIImageView::placeHolderImage();
    const QImage shown = picture.isNull() ? PictureLoader::shared()->pictureNow(placeholderUrl) : picture;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (shown.isNull()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0xD8, 0xD8, 0xD8));
        painter->drawEllipse(rect);
    } else {
        // Made at the pixels the circle covers on the device.
        const double scale = std::max({std::abs(painter->deviceTransform().m11()),
                                       painter->device() ? painter->device()->devicePixelRatio() : 1.0, 1.0});
        const int side = std::max(1, int(std::ceil(std::max(rect.width(), rect.height()) * scale)));
        painter->drawImage(rect, roundPicture(shown, side));
    }
    painter->restore();
}

void Avatar::paint(QPainter *painter)
{
    draw(painter, QRectF(0, 0, width(), height()), m_picture.image());
}
