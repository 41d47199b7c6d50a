/*
 * Owns one QML engine for the application. It registers the core QML module once per process and
 * caches one compiled component per address. It makes screen views and the application window from
 * those components and gives the caller C++ ownership of them. preloadViews walks the screen tree
 * from its root and starts compiling the window and every screen's view in the background.
 * g_instance points to the most recently constructed QmlUi.
 */
#include "QmlUi.h"

#include "LKColor.h"
#include "Log.h"
#include "QmlAlertPresenter.h"
#include "ShellScreens.h"
#include "UIImage.h"
#include "ViewController.h"
#include "Window.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>

namespace {
// QPointer, so instance() returns null once the object is destroyed.
QPointer<QmlUi> g_instance;

// Remote pictures are cached on disk, in "images" in the caches folder.
class CachedNetworkFactory : public QQmlNetworkAccessManagerFactory
{
public:
    // Each manager the engine asks for gets its own disk cache on the same folder, which is
    // created if it is missing.
    QNetworkAccessManager *create(QObject *parent) override
    {
        auto *manager = new QNetworkAccessManager(parent);
        auto *cache = new QNetworkDiskCache(manager);
        const QString dir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images");
        QDir().mkpath(dir);
        cache->setCacheDirectory(dir);
        manager->setCache(cache);
        return manager;
    }
};
}

void QmlUi::registerCoreModule()
{
    // The static flag makes registration happen once per process, even with several QmlUi objects.
    static bool done = false;
    if (done)
        return;
    done = true;
    // One instance per engine, owned by it.
    qmlRegisterSingletonType<LKColorObject>("Kwendalor.Core", 1, 0, "LKColor",
                                            [](QQmlEngine *, QJSEngine *) -> QObject * { return new LKColorObject; });
    qmlRegisterSingletonType<ImagesObject>("Kwendalor.Core", 1, 0, "Images",
                                           [](QQmlEngine *, QJSEngine *) -> QObject * { return new ImagesObject; });
    qmlRegisterType<LKSanjiaoxingView>("Kwendalor.Core", 1, 0, "LKSanjiaoxingView");
}

QmlUi::QmlUi(QmlAlertPresenter *alerts, QObject *parent)
    : QObject(parent), m_engine(new QQmlEngine(this)), m_alerts(alerts)
{
    registerCoreModule();
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    m_engine->setNetworkAccessManagerFactory(new CachedNetworkFactory);
    // The newest instance replaces any earlier one.
    g_instance = this;
}

QmlUi::~QmlUi()
{
    qDeleteAll(m_preloads);
    qDeleteAll(m_components);
    // Cleared only while still pointing here, so a newer instance stays registered.
    if (g_instance == this)
        g_instance = nullptr;
}

QmlUi *QmlUi::instance()
{
    return g_instance;
}

QQmlComponent *QmlUi::component(const QUrl &url)
{
    // The first request compiles the address, synchronously where possible. A failed component is
    // kept too, so that address keeps its error.
    auto it = m_components.find(url);
    if (it == m_components.end())
        it = m_components.insert(url, new QQmlComponent(m_engine, url, QQmlComponent::PreferSynchronous));
    return it.value();
}

QQuickItem *QmlUi::createView(ViewController *controller, const QUrl &url)
{
    QQmlComponent *c = component(url);
    if (c->isError()) {
        qWarning().noquote() << "cannot load the view" << url.toString() << c->errorString();
        return nullptr;
    }
    // The view's root must declare a "controller" property to receive the controller.
    QObject *object = c->createWithInitialProperties({{QStringLiteral("controller"), QVariant::fromValue<QObject *>(controller)}});
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        qWarning().noquote() << "the view" << url.toString() << "is not an item" << c->errorString();
        delete object;
        return nullptr;
    }
    // C++ ownership keeps the JavaScript collector from deleting the item; as the controller's
    // child, it is deleted with the controller.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    item->setParent(controller);
    return item;
}

void QmlUi::preloadViews(ViewController *root)
{
    // Breadth-first walk: the window first, then the root and the children each screen reports.
    // Null screens and empty addresses are skipped, and each address is listed once.
    QList<QUrl> urls{windowUrl()};
    QList<ViewController *> screens{root};
    while (!screens.isEmpty()) {
        ViewController *vc = screens.takeFirst();
        if (!vc)
            continue;
        const QUrl url = ScreenViews::urlFor(vc->metaObject());
        if (!url.isEmpty() && !urls.contains(url))
            urls << url;
        screens << vc->childrenForAppearance();
    }
    // Kept until the engine goes; the views are then made from the same compiled files.
    for (const QUrl &url : std::as_const(urls))
        if (!m_components.contains(url))
            m_preloads << new QQmlComponent(m_engine, url, QQmlComponent::Asynchronous);
}

QUrl QmlUi::windowUrl()
{
    return QUrl(QStringLiteral("qrc:/Kwendalor/App/AppWindow.qml"));
}

QQuickWindow *QmlUi::createWindow(Window *window)
{
    QQmlComponent *c = component(windowUrl());
    // m_alerts may have become null; the window then gets a null alertPresenter.
    QObject *object = c->createWithInitialProperties({
        {QStringLiteral("app"), QVariant::fromValue<QObject *>(window)},
        {QStringLiteral("alertPresenter"), QVariant::fromValue<QObject *>(m_alerts.data())},
    });
    auto *quick = qobject_cast<QQuickWindow *>(object);
    if (!quick) {
        qWarning().noquote() << "cannot make the window" << c->errorString();
        delete object;
        return nullptr;
    }
    // The caller owns the returned window.
    QQmlEngine::setObjectOwnership(quick, QQmlEngine::CppOwnership);
    return quick;
}
