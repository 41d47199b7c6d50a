/*
 * Checks that a screen left while its request is held does no harm. When the row names an action,
 * a held answer is scripted for it. The request is started and the screen popped. The answer is
 * let go only once the screen is freed, and then the reply bar must not send.
 */
#include "LeftWhileUnderWay.h"

#include "InputFunctionView.h"
#include "NavigationController.h"
#include "ScreenHarness.h"
#include "ViewController.h"

#include <QPointer>
#include <QtTest>

void LeftWhileUnderWay::check(ScreenHarness &h, ViewController *screen, const UnderWay &u)
{
    QVERIFY(screen);
    // The QPointer becomes null when the screen is destroyed, so waiting on it shows the pop freed
    // the screen before the held answer is released.
    QPointer<ViewController> guard(screen);
    if (!u.action.isEmpty()) {
        FixtureServer::Reply held = FixtureServer::json({{"state", 1}, {"result", "成功"}}, u.status);
        held.hold = true;
        h.server.onAction(u.action, held);
    }
    u.start();
    QTRY_COMPARE(h.server.heldCount(), 1);
    h.pop();
    QTRY_VERIFY(guard.isNull());
    h.server.release();
    if (u.handled)
        QTRY_VERIFY(u.handled());
    else
        QVERIFY(h.waitHandled(u.action));
    InputFunctionView *bar = InputFunctionView::shareinputView();
    QVERIFY(!bar->delegate());
    QVERIFY(h.navigation()->topViewController());
    const int sent = h.sent(u.barAction);
    bar->textViewDidChange(QStringLiteral("再来"));
    bar->sendMessage();
    QCOMPARE(h.sent(u.barAction), sent);
    bar->textViewDidChange(QString());
}
