/*
 * Shows the application window offscreen for a test. open() installs a QML alert presenter and a
 * window screen host in Platform, makes a QmlUi the view factory, and roots a new Window at the
 * storyboard's initial controller. close() takes these down again, and render() grabs one frame
 * and may save it.
 */
#include "TestWindow.h"

#include "Platform.h"
#include "QmlAlertPresenter.h"
#include "QmlUi.h"
#include "ScreenViews.h"
#include "Storyboard.h"
#include "ViewController.h"
#include "Window.h"

#include <QCoreApplication>
#include <QImage>
#include <QQuickWindow>

TestWindow::TestWindow(const char *grabDirVariable) : m_grabDirVariable(grabDirVariable) {}

TestWindow::~TestWindow()
{
    // Closing here clears the global view factory even when a test never called close().
    close();
}

void TestWindow::open()
{
    alerts = std::make_shared<QmlAlertPresenter>();
    Platform::setAlerts(alerts);
    Platform::setScreens(std::make_shared<WindowScreenHost>());
    ui = std::make_shared<QmlUi>(alerts.get());
    ScreenViews::setFactory(ui);
    window = std::make_unique<Window>();
    window->setRootViewController(Storyboard::main().instantiateInitialViewController());
    window->makeKeyAndVisible();
}

void TestWindow::close()
{
    // Nothing is held when open() never ran or close() already did, so a second close is harmless.
    if (!window && !ui && !alerts)
        return;
    window.reset();
    // Deferred deletions queued by the window's teardown run here, while the factory and the QML
    // UI still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ScreenViews::setFactory(nullptr);
    ui.reset();
    alerts.reset();
}

QQuickWindow *TestWindow::quickWindow() const
{
    return window ? window->quickWindow() : nullptr;
}

bool TestWindow::render(const QString &name)
{
    // Pending events are handled first, so the grab shows the latest state.
    QCoreApplication::processEvents();
    QQuickWindow *w = quickWindow();
    if (!w)
        return false;
    const QImage frame = w->grabWindow();
    const QString dir = qEnvironmentVariable(m_grabDirVariable);
    if (!dir.isEmpty() && !name.isEmpty())
        frame.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    return !frame.isNull();
}
