/*
 * Keeps one process-wide map from class name to view URL, plus the installed view factory. Both
 * sit behind a single mutex in a function-local static registry. urlFor walks a class's base
 * classes to find the nearest registered view.
 */
#include "ScreenViews.h"

#include <QMetaObject>
#include <QMutex>

namespace {
struct Registry {
    QMutex mutex;
    QMap<QString, QUrl> views;
    std::shared_ptr<ScreenViews::Factory> factory;
};
Registry &registry()
{
    static Registry r;
    return r;
}
}

void ScreenViews::registerView(const QString &className, const QString &modulePath)
{
    // Module "A/B" and class "Foo" give "qrc:/A/B/FooView.qml".
    registerViewUrl(className, QUrl(QStringLiteral("qrc:/%1/%2View.qml").arg(modulePath, className)));
}

void ScreenViews::registerViewUrl(const QString &className, const QUrl &url)
{
    QMutexLocker lock(&registry().mutex);
    // A second registration for the same class replaces the first URL.
    registry().views.insert(className, url);
}

QUrl ScreenViews::urlForClass(const QString &className)
{
    QMutexLocker lock(&registry().mutex);
    return registry().views.value(className);
}

QUrl ScreenViews::urlFor(const QMetaObject *mo)
{
    // Each class is looked up under its own lock through urlForClass; the first class with a URL
    // wins, and a null meta-object gives an empty URL.
    for (; mo; mo = mo->superClass()) {
        const QUrl url = urlForClass(QString::fromLatin1(mo->className()));
        if (!url.isEmpty())
            return url;
    }
    return {};
}

QMap<QString, QUrl> ScreenViews::all()
{
    QMutexLocker lock(&registry().mutex);
    return registry().views;
}

void ScreenViews::setFactory(std::shared_ptr<Factory> factory)
{
    QMutexLocker lock(&registry().mutex);
    registry().factory = std::move(factory);
}

ScreenViews::Factory *ScreenViews::factory()
{
    QMutexLocker lock(&registry().mutex);
    // The registry keeps ownership; the raw pointer stays valid only while some shared_ptr holds
    // the factory, and setFactory drops the registry's reference.
    return registry().factory.get();
}
