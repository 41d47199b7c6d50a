/*
 * Holds the run's single QQmlEngine and makes views and the window from QML files that are
 * compiled once and kept per URL. instance() returns the last QmlUi made, while it lives.
 * createView and createWindow pass their objects as initial properties, so bindings see them
 * before completion, and they keep the results under C++ ownership. preloadViews walks the
 * controller tree and starts asynchronous compiles of every view the first screens need.
 */
#include "QmlUi.h"

#include "Log.h"
#include "QmlAlertPresenter.h"
#include "StatusBarMessageView.h"
#include "ViewController.h"
#include "Window.h"

#include "PictureLoader.h"
#include "RemoteImageProvider.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace {
// A QPointer, so instance() returns null once the QmlUi is deleted.
QPointer<QmlUi> g_instance;
}

// Made by the QML module's type registration (the library is static, so it is
// called rather than found by the engine).
void qml_register_types_Kwendalor_Ui();

void QmlUi::registerQmlTypes()
{
    // The static's initialiser runs once per process, however many QmlUi objects are made.
    static const bool done = [] {
        qml_register_types_Kwendalor_Ui();
        return true;
    }();
    Q_UNUSED(done);
}

QmlUi::QmlUi(QmlAlertPresenter *alerts, QObject *parent)
    : QObject(parent), m_engine(new QQmlEngine(this)), m_alerts(alerts)
{
    registerQmlTypes();
    // The QML modules are looked up in the resources.
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    // RemoteImage's pictures, through the picture loader of the run.
    m_engine->addImageProvider(QStringLiteral("remote"), new RemoteImageProvider(PictureLoader::shared()));
    g_instance = this;
}

QmlUi::~QmlUi()
{
    // The components were made on the engine, so they are deleted before it.
    qDeleteAll(m_preloads);
    qDeleteAll(m_components);
    delete m_engine;
    // This is cleared only if a newer QmlUi has not already taken its place.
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
    // A failed compile is cached as well, so later calls for that URL report the same error
    // without compiling again.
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
    // The controller is set before the view completes, so its bindings never see it unset.
    QObject *object = c->createWithInitialProperties({{QStringLiteral("controller"), QVariant::fromValue<QObject *>(controller)}});
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        qWarning().noquote() << "the view" << url.toString() << "is not an item" << c->errorString();
        // An object that is not an item is deleted here, because no parent owns it.
        delete object;
        return nullptr;
    }
    // C++ ownership stops the QML garbage collector from deleting the view. The controller, as its
    // parent, deletes it.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    item->setParent(controller);
    return item;
}

void QmlUi::preloadViews(ViewController *root)
{
    // A breadth-first walk that starts with the window's file. Each URL is listed once, and null
    // controllers are skipped.
    QList<QUrl> urls{windowUrl()};
    QList<ViewController *> screens{root};
    while (!screens.isEmpty()) {
        ViewController *vc = screens.takeFirst();
        if (!vc)
            continue;
        const QUrl url = ScreenViews::urlFor(vc->metaObject());
        if (!url.isEmpty() && !urls.contains(url))
            urls << url;
        // The children are appended, so the screens they show are visited after their parents.
        screens << vc->childrenForAppearance();
    }
    // Kept until the engine goes; the views are then made from the same compiled files.
    for (const QUrl &url : std::as_const(urls))
        if (!m_components.contains(url))
            m_preloads << new QQmlComponent(m_engine, url, QQmlComponent::Asynchronous);
}

QUrl QmlUi::windowUrl()
{
    return QUrl(QStringLiteral("qrc:/Kwendalor/Ui/AppWindow.qml"));
}

QQuickWindow *QmlUi::createWindow(Window *window)
{
    QQmlComponent *c = component(windowUrl());
    // The window's QML sees its app, alerts and status bar message before it completes.
    QObject *object = c->createWithInitialProperties({
        {QStringLiteral("app"), QVariant::fromValue<QObject *>(window)},
        {QStringLiteral("alertPresenter"), QVariant::fromValue<QObject *>(m_alerts.data())},
        {QStringLiteral("statusBarMessage"), QVariant::fromValue<QObject *>(StatusBarMessageView::shared())},
    });
    auto *quick = qobject_cast<QQuickWindow *>(object);
    if (!quick) {
        qWarning().noquote() << "cannot make the window" << c->errorString();
        delete object;
        return nullptr;
    }
    // The caller owns the window. The engine never deletes it.
    QQmlEngine::setObjectOwnership(quick, QQmlEngine::CppOwnership);
    return quick;
}
