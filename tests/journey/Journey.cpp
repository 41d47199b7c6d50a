/*
 * Finds items in the application's Qt Quick window by walking the visible item tree from its
 * content item, and turns taps, drags and typed text into synthetic mouse, key and input-method
 * events sent to that window. Each action waits first: tap polls find until the item's middle
 * stays put, and every wait polls the event loop every 20 ms until its condition holds or the
 * timeout passes. A timed-out wait stores its reason, with the texts then on screen, in m_failure,
 * where the first reason stays until clearFailure. post reaches the sample server over HTTP and
 * waits for the reply in the same way.
 */
#include "Journey.h"

#include "SampleServerProcess.h"
#include "ViewController.h"
#include "Window.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {
// Where a pupil would touch the item: its middle, in the window.
QPointF middleOf(const QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

// The item can be seen and touched: visible and enabled (a screen under a
// presented one or under an alert is not), not faded out, with its middle
// inside the window and inside every clipping item above it.
bool onScreen(const QQuickItem *item, const QQuickWindow *window)
{
    // An item with zero width or height counts as off screen even when it is visible.
    if (!item->isVisible() || !item->isEnabled() || item->width() <= 0 || item->height() <= 0)
        return false;
    const QPointF middle = middleOf(item);
    if (!QRectF(QPointF(0, 0), QSizeF(window->size())).contains(middle))
        return false;
    qreal opacity = 1;
    // Walks from the item up to the root and multiplies the opacities, so a faded ancestor hides
    // it: 0.5 × 0.01 gives 0.005, which is below the 0.01 threshold. Each clipping ancestor, but
    // not the item itself, must contain the middle.
    for (const QQuickItem *i = item; i; i = i->parentItem()) {
        opacity *= i->opacity();
        if (i != item && i->clip() && !i->mapRectToScene(i->clipRect()).contains(middle))
            return false;
    }
    return opacity > 0.01;
}

void collect(QQuickItem *item, const std::function<void(QQuickItem *)> &visit)
{
    // An invisible item prunes its whole subtree, and a parent is visited before its children.
    if (!item || !item->isVisible())
        return;
    visit(item);
    for (QQuickItem *child : item->childItems())
        collect(child, visit);
}
}

Journey::Journey(Window &window, const SampleServerProcess &server) : m_window(window), m_server(server) {}

QQuickWindow *Journey::quickWindow() const
{
    return m_window.quickWindow();
}

QQuickItem *Journey::find(const QString &key) const
{
    QQuickWindow *w = quickWindow();
    if (!w)
        return nullptr;
    QQuickItem *byText = nullptr;
    QQuickItem *byName = nullptr;
    // Each match overwrites the one before, so the last match in tree order wins. A text match
    // beats an objectName match wherever the two sit in the tree.
    collect(w->contentItem(), [&](QQuickItem *item) {
        if (!onScreen(item, w))
            return;
        // Later in the tree is drawn later: in front.
        const QVariant text = item->property("text");
        // Only string-typed text properties count, so an item whose text property holds a number
        // never matches by text.
        if (text.metaType().id() == QMetaType::QString && text.toString() == key)
            byText = item;
        else if (item->objectName() == key)
            byName = item;
    });
    return byText ? byText : byName;
}

QStringList Journey::textsOnScreen() const
{
    QStringList texts;
    QQuickWindow *w = quickWindow();
    if (!w)
        return texts;
    collect(w->contentItem(), [&](QQuickItem *item) {
        const QVariant text = item->property("text");
        if (text.metaType().id() == QMetaType::QString && !text.toString().isEmpty() && onScreen(item, w))
            texts << text.toString();
    });
    return texts;
}

bool Journey::tap(const QString &key)
{
    return tapAt(key, {});
}

bool Journey::tapAt(const QString &key, QPointF point)
{
    if (!shows(key))
        return false;
    // Tapped once it holds still: positioners place their children when the
    // window polishes, and a screen slides in.
    QQuickItem *item = nullptr;
    QPointF last(-1, -1);
    int samePolls = 0;
    const bool still = waitFor(
        [&] {
            item = find(key);
            const QPointF now = item ? middleOf(item) : QPointF(-1, -1);
            // Three polls in a row, about 60 ms, with the same non-null middle count as still. A
            // missing item or a moved middle resets the count to zero.
            samePolls = item && now == last ? samePolls + 1 : 0;
            last = now;
            return samePolls >= 3;
        },
        QStringLiteral("\"%1\" holding still").arg(key));
    if (!still)
        return false;
    // A null point, (0, 0), means the middle, so tapAt with QPointF(0, 0) taps the middle and not
    // the top-left corner.
    const QPointF at = point.isNull() ? middleOf(item) : item->mapToScene(point);
    QTest::mouseClick(quickWindow(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
    return true;
}

bool Journey::type(const QString &key, const QString &text)
{
    if (!tap(key))
        return false;
    // Typing starts only once the tap has given some item the active focus.
    if (!waitFor([this] { return quickWindow()->activeFocusItem() != nullptr; }, QStringLiteral("a focused field")))
        return false;
    for (const QChar c : text) {
        // Characters below 0x80 are sent to the window as key clicks. Any other character is
        // committed through a QInputMethodEvent to the focus object.
        if (c.unicode() < 0x80) {
            // A key of the keyboard.
            QTest::keyEvent(QTest::Click, quickWindow(), char(c.unicode()));
        } else {
            // Chinese comes from the input method, one committed character at a time.
            QObject *focus = quickWindow()->focusObject();
            if (!focus)
                return fail(QStringLiteral("nothing takes the text \"%1\"").arg(text));
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QCoreApplication::sendEvent(focus, &commit);
        }
    }
    // The 1 ms wait runs the event loop so the queued input is handled before the caller checks
    // the result.
    QTest::qWait(1);
    return true;
}

void Journey::drag(QPoint from, QPoint to, int steps)
{
    QQuickWindow *w = quickWindow();
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, from);
    // Each move lands on an even fraction of the way: with 12 steps from y 560 to 200, step 6 is
    // at y 380 and step 12 is exactly at to.
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(w, from + (to - from) * i / steps, 16);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, to, 16);
}

bool Journey::shows(const QString &key, int timeoutMs)
{
    return waitFor([this, key] { return find(key) != nullptr; }, QStringLiteral("\"%1\" on screen").arg(key), timeoutMs);
}

bool Journey::seenWithin(const QString &key, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // Unlike shows, a timeout here returns false and leaves the failure reason unset.
    while (!find(key)) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QTest::qWait(20);
    }
    return true;
}

bool Journey::showsNot(const QString &key, int timeoutMs)
{
    return waitFor([this, key] { return find(key) == nullptr; }, QStringLiteral("\"%1\" gone").arg(key), timeoutMs);
}

bool Journey::waitFor(const std::function<bool()> &done, const QString &what, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return fail(QStringLiteral("no %1 after %2 s; on screen: %3")
                            .arg(what)
                            .arg(timeoutMs / 1000)
                            .arg(textsOnScreen().join(QStringLiteral(" | "))));
        QTest::qWait(20);
    }
    return true;
}

bool Journey::fail(const QString &reason)
{
    // Only the first reason is kept, so the message names the check that broke first and not the
    // checks that failed after it.
    if (m_failure.isEmpty())
        m_failure = reason;
    return false;
}

bool Journey::post(const QString &path, const QByteArray &body, QByteArray *answer)
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(m_server.base() + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply *reply = network.post(request, body);
    const bool answered = waitFor([reply] { return reply->isFinished(); }, QStringLiteral("answer to POST ") + path);
    const bool ok = answered && reply->error() == QNetworkReply::NoError;
    // A timeout has already recorded its own reason, so only a reply that arrived with an error
    // adds the network error text.
    if (answered && !ok)
        fail(QStringLiteral("POST %1: %2").arg(path, reply->errorString()));
    if (ok && answer)
        *answer = reply->readAll();
    reply->deleteLater();
    return ok;
}
