#include "Avatar.h"

#include "PictureLoader.h"
#include "UIImage.h"

#include <QBrush>
#include <QPainter>
#include <QTransform>
#include <algorithm>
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

void Avatar::draw(QPainter *painter, const QRectF &rect, const QImage &picture)
{
    if (rect.isEmpty())
        return;
    static const QUrl placeholderUrl = UIImageView::placeHolderImage();
    const QImage shown = picture.isNull() ? PictureLoader::shared()->pictureNow(placeholderUrl) : picture;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setPen(Qt::NoPen);
    if (shown.isNull()) {
        painter->setBrush(QColor(0xD8, 0xD8, 0xD8));
    } else {
        // The picture's middle square, scaled onto rect, fills the circle.
        const double side = std::min(shown.width(), shown.height());
        QTransform place;
        place.translate(rect.left(), rect.top());
        place.scale(rect.width() / side, rect.height() / side);
        place.translate(-(shown.width() - side) / 2, -(shown.height() - side) / 2);
        QBrush brush(shown);
        brush.setTransform(place);
        painter->setBrush(brush);
    }
    painter->drawEllipse(rect);
    painter->restore();
}

void Avatar::paint(QPainter *painter)
{
    draw(painter, QRectF(0, 0, width(), height()), m_picture.image());
}
