/*
 * Keeps a process-wide catalogue from picture name to URL behind a mutex in a function-local
 * static. Registering a name again replaces its URL, and an unknown name gives an empty URL.
 */
#include "UIImage.h"

#include <QHash>
#include <QMutex>

namespace {
struct Catalogue {
    QMutex mutex;
    QHash<QString, QUrl> images;
};
Catalogue &catalogue()
{
    static Catalogue c;
    return c;
}
}

void UIImage::registerImage(const QString &name, const QUrl &url)
{
    QMutexLocker lock(&catalogue().mutex);
    catalogue().images.insert(name, url);
}

QUrl UIImage::imageNamed(const QString &name)
{
    QMutexLocker lock(&catalogue().mutex);
    return catalogue().images.value(name);
}

QStringList UIImage::registeredNames()
{
    QMutexLocker lock(&catalogue().mutex);
    return catalogue().images.keys();
}

QUrl UIImageView::placeHolderImage()
{
    // The framework's own picture unless the application registers another.
    const QUrl registered = UIImage::imageNamed(QStringLiteral("placeholder"));
    // An empty lookup means no "placeholder" was registered, so the built-in resource is used.
    return registered.isEmpty() ? QUrl(QStringLiteral("qrc:/Kwendalor/Ui/images/placeholder.svg")) : registered;
}
