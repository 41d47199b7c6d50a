#pragma once
#include "ScreenViews.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <memory>

class QQmlComponent;
class QQmlEngine;
class QQuickWindow;
class QmlAlertPresenter;
class Window;

// The QML side of the screens: one engine for the run, the framework's QML
// module "Kwendalor.Ui" (the controllers' types, the singleton Images, the
// shared pieces and the window), the libraries' QML modules (import
// "Kwendalor.App", ...), the image provider "remote" through which RemoteImage
// loads its pictures (PictureLoader::shared()), and the views of the screens.
//
// A screen's view is a QML file whose root item has a property "controller"
// (set before the view is completed) and binds to it.
class QmlUi : public QObject, public ScreenViews::Factory
{
    Q_OBJECT
public:
    // alerts: the presenter whose alerts the window's alert layer draws.
    explicit QmlUi(QmlAlertPresenter *alerts, QObject *parent = nullptr);
    ~QmlUi() override;
    static QmlUi *instance();

    QQmlEngine *engine() const { return m_engine; }
    QQuickItem *createView(ViewController *controller, const QUrl &url) override;
    // The window drawn by AppWindow.qml for window.
    QQuickWindow *createWindow(Window *window);
    // Starts compiling, on the engine's loader thread, the window's view and the
    // views of root and of the screens it shows, so that making the first views
    // does not wait for their files (a view made before then waits for the rest).
    void preloadViews(ViewController *root);

    // Registers the C++ types of Kwendalor.Ui (once per process; the engine does it too).
    static void registerQmlTypes();

private:
    static QUrl windowUrl();
    QQmlComponent *component(const QUrl &url);
    // The engine does not own its network factory: it is kept here and
    // outlives the engine (deleted first in the destructor).
    QQmlEngine *m_engine;
    QPointer<QmlAlertPresenter> m_alerts;
    QHash<QUrl, QQmlComponent *> m_components;
    QList<QQmlComponent *> m_preloads;
};
