#pragma once
#include <QDir>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <functional>

class QQuickItem;
class QQuickWindow;
class SampleServerProcess;
class Window;

// Drives the application's own window the way a pupil does: taps, drags and
// typed text at items found by what they show (their text) or by their
// objectName, and waits for what the window shows next. Nothing here calls a
// screen's controller.
//
// Every wait polls the event loop on the real clock up to a generous bound
// (a busy two-core machine draws slowly); a step's checks return false with
// the reason kept in failure().
class Journey
{
public:
    Journey(Window &window, const SampleServerProcess &server);

    QQuickWindow *quickWindow() const;
    const SampleServerProcess &server() const { return m_server; }

    // The front-most item on screen (visible, not clipped away, inside the
    // window, under no covering screen in the tree's order) whose text is
    // exactly key, or else whose objectName is key; nullptr when none.
    QQuickItem *find(const QString &key) const;
    // Every text on screen, in the tree's order (for failure messages).
    QStringList textsOnScreen() const;

    // Waits for the item, then taps its middle (a press and release of the mouse).
    bool tap(const QString &key);
    // Waits for the item, then taps it at point (in the item's own coordinates).
    bool tapAt(const QString &key, QPointF point);
    // Taps the item, then types text into what has the focus: keys for ASCII,
    // input-method commits for Chinese.
    bool type(const QString &key, const QString &text);
    // A finger drag in the window, pressed at from and lifted at to.
    void drag(QPoint from, QPoint to, int steps = 12);

    // Until the item is on screen / no longer on screen.
    bool shows(const QString &key, int timeoutMs = kTimeoutMs);
    bool showsNot(const QString &key, int timeoutMs = kTimeoutMs);
    // Whether the item comes on screen within timeoutMs (no failure when not).
    bool seenWithin(const QString &key, int timeoutMs);
    // Until done() is true; what names the awaited state in the failure.
    bool waitFor(const std::function<bool()> &done, const QString &what, int timeoutMs = kTimeoutMs);

    // Marks the step failed with a reason; returns false for "return j.fail(...)".
    bool fail(const QString &reason);
    QString failure() const { return m_failure; }
    void clearFailure() { m_failure.clear(); }

    // POSTs body (JSON) to the sample server's path and waits for the answer.
    bool post(const QString &path, const QByteArray &body = {}, QByteArray *answer = nullptr);

    static constexpr int kTimeoutMs = 20000;

private:
    Window &m_window;
    const SampleServerProcess &m_server;
    QString m_failure;
};

// One step of the pupil's day: its name (a file name: lower case, dashes) and
// what it does and checks.
struct JourneyStep {
    QString name;
    std::function<bool(Journey &)> run;
};

// The steps in the order the pupil takes them (Steps.cpp).
const QList<JourneyStep> &pupilsDay();
