#pragma once
#include <QString>
#include <memory>

class QmlAlertPresenter;
class QmlUi;
class QQuickWindow;
class Window;

// The application's window as a test shows it, offscreen: the QML alert
// layer and screen host installed, the views made by the QML factory, and
// the storyboard's initial screen (the tab bar) as the root, key and visible.
// open() after the test's environment (TestEnvironment) and the screens'
// registration (registerAllScreens); close() before the environment goes
// (also on destruction).
class TestWindow
{
public:
    // grabDirVariable: the environment variable naming the folder where
    // render() saves its named frames (none when unset).
    explicit TestWindow(const char *grabDirVariable = "KW_HARNESS_GRAB_DIR");
    ~TestWindow();
    TestWindow(const TestWindow &) = delete;
    TestWindow &operator=(const TestWindow &) = delete;

    void open();
    void close();

    QQuickWindow *quickWindow() const;
    // Draws one frame (every binding of what is shown evaluated); with the
    // grab folder set, a named frame is saved there as <name>.png to be
    // looked at. False when there was no frame to draw.
    bool render(const QString &name = {});

    std::shared_ptr<QmlAlertPresenter> alerts;
    std::shared_ptr<QmlUi> ui;
    std::unique_ptr<Window> window;

private:
    const char *m_grabDirVariable;
};
