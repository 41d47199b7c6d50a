/*
 * Maps a picture element's media id to its media file URL and goes through the shared picture
 * loader. Every URL asked for is recorded so that clear() can tell the loader to forget them.
 * Asynchronous loads are given m_alive, an object owned by the cache, as their context.
 */
#include "LKPictureCache.h"

#include "LKSqlParserPages.h"
#include "PictureLoader.h"

#include <QPointer>
#include <utility>

namespace {
QUrl mediaUrl(LKSqlParserPages &parser, int vpic)
{
    const QString path = parser.mediaFilePath(QString::number(vpic));
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}
}

LKPictureCache::LKPictureCache() : LKPictureCache(PictureLoader::shared())
{
}

LKPictureCache::LKPictureCache(std::shared_ptr<PictureLoader> loader)
    : m_loader(std::move(loader)), m_alive(std::make_unique<QObject>())
{
}

// Decodes under way find the guard gone and hand nothing over.
LKPictureCache::~LKPictureCache() = default;

QImage LKPictureCache::picture(LKSqlParserPages &parser, int vpic)
{
    const QUrl url = mediaUrl(parser, vpic);
    if (url.isEmpty())
        return {};
    m_asked.insert(url);
    return m_loader->pictureNow(url);
}

void LKPictureCache::request(LKSqlParserPages &parser, int vpic, QObject *receiver,
                             std::function<void(const QImage &)> show)
{
    const QUrl url = mediaUrl(parser, vpic);
    if (url.isEmpty()) {
        show({});
        return;
    }
    m_asked.insert(url);
    // m_loading counts the loads started here and drops as each completion runs, even when the
    // receiver is gone. So isLoading() turns false only after every load has answered.
    ++m_loading;
    m_loader->load(url, m_alive.get(),
                   [this, receiver = QPointer<QObject>(receiver), show = std::move(show)](const QImage &image) {
                       --m_loading;
                       if (receiver)
                           show(image);
                   });
}

void LKPictureCache::clear()
{
    for (const QUrl &url : std::exchange(m_asked, {}))
        m_loader->forget(url);
}
