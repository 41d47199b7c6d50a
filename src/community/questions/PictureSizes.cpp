/*
 * Learns picture sizes through the shared picture loader, keeping each address's result in m_sizes
 * and announcing it with sizeKnown.
 */
#include "PictureSizes.h"

#include "PictureLoader.h"

#include <QUrl>

PictureSizes::PictureSizes(QObject *parent) : QObject(parent) {}

void PictureSizes::fetch(const QString &url)
{
    if (url.isEmpty() || m_sizes.contains(url) || m_fetching.contains(url))
        return;
    // Marked first, so repeated calls while the picture loads ask nothing more.
    m_fetching.insert(url);
    PictureLoader::shared()->load(
        QUrl(url), this,
        [this, url](const QImage &picture) {
            m_fetching.remove(url);
            m_sizes.insert(url, picture.isNull() ? QSize() : PictureLoader::fullSize(picture));
            emit sizeKnown(url);
        },
        QSize(kFetchWidth, 0));
}
