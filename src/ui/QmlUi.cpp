#include "QmlUi.h"

#include "Log.h"
#include "QmlAlertPresenter.h"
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
QPointer<QmlUi> g_instance;

// Remote pictures are cached on disk, in "images" in the caches folder.
class CachedNetworkFactory : public QQmlNetworkAccessManagerFactory
{
public:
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

// Made by the QML module's type registration (the library is static, so it is
// called rather than found by the engine).
void qml_register_types_Kwendalor_Ui();

void QmlUi::registerQmlTypes()
{
    static const bool done = [] {
        qml_register_types_Kwendalor_Ui();
        return true;
    }();
    Q_UNUSED(done);
}

QmlUi::QmlUi(QmlAlertPresenter *alerts, QObject *parent)
    : QObject(parent), m_networkFactory(std::make_unique<CachedNetworkFactory>()), m_engine(new QQmlEngine(this)),
      m_alerts(alerts)
{
    registerQmlTypes();
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    m_engine->setNetworkAccessManagerFactory(m_networkFactory.get());
    g_instance = this;
}

QmlUi::~QmlUi()
{
    qDeleteAll(m_components);
    delete m_engine;
    if (g_instance == this)
        g_instance = nullptr;
}

QmlUi *QmlUi::instance()
{
    return g_instance;
}

QQmlComponent *QmlUi::component(const QUrl &url)
{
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
    QObject *object = c->createWithInitialProperties({{QStringLiteral("controller"), QVariant::fromValue<QObject *>(controller)}});
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        qWarning().noquote() << "the view" << url.toString() << "is not an item" << c->errorString();
        delete object;
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    item->setParent(controller);
    return item;
}

QQuickWindow *QmlUi::createWindow(Window *window)
{
    QQmlComponent *c = component(QUrl(QStringLiteral("qrc:/Kwendalor/Ui/AppWindow.qml")));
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
    QQmlEngine::setObjectOwnership(quick, QQmlEngine::CppOwnership);
    return quick;
}
