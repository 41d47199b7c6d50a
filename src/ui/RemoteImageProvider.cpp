#include "RemoteImageProvider.h"

#include "PictureLoader.h"

#include <QImage>
#include <QMutex>
#include <QQuickTextureFactory>
#include <QUrl>

namespace {
class Response;

// What the loader's completion (on the main thread) and the response (on the
// engine's picture thread, where the engine deletes it) share: the completion
// hands the picture over only while the response is there and not yet finished.
struct Handoff {
    QMutex mutex;
    Response *response = nullptr;
    bool finished = false;
    void finish(const QImage &picture);
};

class Response : public QQuickImageResponse
{
public:
    explicit Response(std::shared_ptr<Handoff> handoff) : m_handoff(std::move(handoff))
    {
        m_handoff->response = this;
    }
    ~Response() override
    {
        QMutexLocker lock(&m_handoff->mutex);
        m_handoff->response = nullptr;
    }
    QQuickTextureFactory *textureFactory() const override
    {
        QMutexLocker lock(&m_handoff->mutex);
        return m_picture.isNull() ? nullptr : QQuickTextureFactory::textureFactoryForImage(m_picture);
    }
    QString errorString() const override
    {
        QMutexLocker lock(&m_handoff->mutex);
        return m_error;
    }
    // The engine no longer wants the picture (the item went away, or the engine
    // is shutting down). It deletes a response only once it has finished, so a
    // cancelled one finishes at once; the picture arriving later is dropped.
    void cancel() override
    {
        {
            QMutexLocker lock(&m_handoff->mutex);
            if (m_handoff->finished)
                return;
            m_handoff->finished = true;
            m_error = QStringLiteral("cancelled");
        }
        // Outside the lock: the engine's slot runs here, on this thread, and asks for the error.
        emit finished();
    }

private:
    friend struct Handoff;
    std::shared_ptr<Handoff> m_handoff;
    QImage m_picture;
    QString m_error;
};

void Handoff::finish(const QImage &picture)
{
    QMutexLocker lock(&mutex);
    if (!response || finished)
        return;
    finished = true;
    response->m_picture = picture;
    if (picture.isNull())
        response->m_error = QStringLiteral("the picture could not be loaded");
    // The engine listens on its own thread: queued, so the lock is not held by anyone it calls.
    emit response->finished();
}
}

RemoteImageProvider::RemoteImageProvider(std::shared_ptr<PictureLoader> loader) : m_loader(std::move(loader))
{
}

RemoteImageProvider::~RemoteImageProvider() = default;

QQuickImageResponse *RemoteImageProvider::requestImageResponse(const QString &id, const QSize &requestedSize)
{
    auto handoff = std::make_shared<Handoff>();
    auto *response = new Response(handoff);
    const QUrl url(QUrl::fromPercentEncoding(id.toUtf8()));
    PictureLoader *loader = m_loader.get();
    // The loader outlives its provider's requests: the provider holds it and the
    // engine holds the provider while it asks.
    loader->load(url, loader, [handoff](const QImage &picture) { handoff->finish(picture); }, requestedSize);
    return response;
}
