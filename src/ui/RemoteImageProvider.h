#pragma once
#include <QQuickAsyncImageProvider>
#include <memory>

class PictureLoader;

// The image provider "remote" behind RemoteImage.qml: "image://remote/<address,
// percent-encoded>" is loaded through the picture loader, decoded to fit the
// Image's sourceSize when one is set. A picture that cannot be loaded ends as
// an error, so the Image's status is Image.Error and RemoteImage keeps its
// placeholder.
//
//   engine->addImageProvider(QStringLiteral("remote"), new RemoteImageProvider(PictureLoader::shared()));
//   // QML: Image { source: "image://remote/" + encodeURIComponent(address) }
class RemoteImageProvider : public QQuickAsyncImageProvider
{
public:
    explicit RemoteImageProvider(std::shared_ptr<PictureLoader> loader);
    ~RemoteImageProvider() override;
    // Called on the QML engine's picture thread.
    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

private:
    std::shared_ptr<PictureLoader> m_loader;
};
