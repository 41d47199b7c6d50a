// The status-bar message view: each kind of message and when it ends on the
// platform clock, the newest message replacing the older, and the shared
// instance drawn over the top of the application window.
#include "ScreenHarness.h"
#include "StatusBarMessageView.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

namespace {
// The view's state: "shown", "fading" or "gone", with the text when shown.
QString stateOf(const StatusBarMessageView &view)
{
    // A view that is not shown reads as "gone" whether or not it was fading; "fading " or "shown "
    // is prefixed only while shown, so the text is compared only in those two states.
    if (!view.isShown())
        return QStringLiteral("gone");
    return (view.isFading() ? QStringLiteral("fading ") : QStringLiteral("shown ")) + view.text();
}

using Kind = StatusBarMessageView::Kind;

// The item named name in item's tree of visual children.
QQuickItem *itemNamed(QQuickItem *item, const QString &name)
{
    // Depth-first search in childItems order: a match anywhere under an earlier child wins over a
    // later sibling, and null comes back when no item in the tree has the name.
    for (QQuickItem *child : item->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = itemNamed(child, name))
            return found;
    }
    return nullptr;
}
}

class TestStatusBarMessage : public QObject
{
    Q_OBJECT

private slots:
    // A script of messages at given times, and the view's state at given times.
    void messagesAndTheirEnd_data()
    {
        QTest::addColumn<QStringList>("script");  // "<ms> progress|success|error|hide <text>"
        QTest::addColumn<QStringList>("expected");  // "<ms> <state>"
        QTest::newRow("progress stays") << QStringList{"0 progress 正在发送..."}
                                        << QStringList{"0 shown 正在发送...", "600000 shown 正在发送..."};
        // The rows hold success and error up for 2000 ms, then fading for 400 ms: at 1999 still
        // shown, at 2000 fading, at 2400 gone.
        QTest::newRow("success fades after 2 s")
            << QStringList{"0 success 发布成功！"}
            << QStringList{"1999 shown 发布成功！", "2000 fading 发布成功！", "2399 fading 发布成功！", "2400 gone"};
        QTest::newRow("error fades after 2 s")
            << QStringList{"0 error 发帖失败！！"} << QStringList{"1999 shown 发帖失败！！", "2000 fading 发帖失败！！", "2400 gone"};
        QTest::newRow("progress, then the server's refusal")
            << QStringList{"0 progress 正在发送...", "5000 error 图片太大了"}
            << QStringList{"4999 shown 正在发送...", "5000 shown 图片太大了", "7000 fading 图片太大了", "7400 gone"};
        // The error at 1500 restarts the timing, so it fades at 1500 + 2000 = 3500 and is gone at
        // 3900, not at 2400 as the success alone would be.
        QTest::newRow("a newer message keeps the bar up for its own time")
            << QStringList{"0 success 发布成功！", "1500 error 发帖失败！！"}
            << QStringList{"2000 shown 发帖失败！！", "3499 shown 发帖失败！！", "3500 fading 发帖失败！！", "3900 gone"};
        // A message arriving at 2200, during the first one's fade, brings the bar back to shown
        // and counts from 2200: fading at 4200, gone at 4600.
        QTest::newRow("a message while the older fades")
            << QStringList{"0 success 发布成功！", "2200 success 发布成功！"}
            << QStringList{"2100 fading 发布成功！", "2200 shown 发布成功！", "2400 shown 发布成功！", "4200 fading 发布成功！",
                           "4600 gone"};
        QTest::newRow("progress after a success stays")
            << QStringList{"0 success 发布成功！", "1000 progress 正在发送..."}
            << QStringList{"2000 shown 正在发送...", "60000 shown 正在发送..."};
        QTest::newRow("hidden at once") << QStringList{"0 success 发布成功！", "500 hide"}
                                        << QStringList{"500 gone", "2400 gone"};
    }
    void messagesAndTheirEnd()
    {
        QFETCH(QStringList, script);
        QFETCH(QStringList, expected);
        TestEnvironment env;
        // Script and expected times are offsets from this reading, so the clock need not start at
        // zero.
        const qint64 start = env.clock->nowMs();
        StatusBarMessageView view;
        QSignalSpy changed(&view, &StatusBarMessageView::changed);

        struct Step {
            qint64 at;
            QString what;
            bool check;
        };
        QList<Step> steps;
        for (const QString &s : script)
            steps << Step{s.section(' ', 0, 0).toLongLong(), s.section(' ', 1), false};
        for (const QString &e : expected)
            steps << Step{e.section(' ', 0, 0).toLongLong(), e.section(' ', 1), true};
        // Script lines are appended before the checks, and the sort is stable, so a check at the
        // same time as a message runs after it; at 5000 the new error text is already seen.
        std::stable_sort(steps.begin(), steps.end(), [](const Step &a, const Step &b) { return a.at < b.at; });

        for (const Step &step : steps) {
            // Moves the clock forward by the gap to the step's time; the sorted order makes the
            // gap zero or positive.
            env.clock->advance(start + step.at - env.clock->nowMs());
            if (step.check) {
                // The time is appended to both sides so a failing comparison reports which moment
                // went wrong.
                QCOMPARE(stateOf(view) + QStringLiteral(" @") + QString::number(step.at),
                         step.what + QStringLiteral(" @") + QString::number(step.at));
                continue;
            }
            const QString kind = step.what.section(' ', 0, 0);
            const QString text = step.what.section(' ', 1);
            if (kind == "progress")
                view.showProgress(text);
            else if (kind == "success")
                view.showSuccess(text);
            else if (kind == "error")
                view.showError(text);
            else
                view.hide();
        }
        // At least one change notification must have been sent over the whole script.
        QVERIFY(changed.size() > 0);
    }

    void kinds()
    {
        TestEnvironment env;
        StatusBarMessageView view;
        // showMessage with an explicit kind sets the kind, and a later showError replaces both
        // kind and text.
        view.showMessage("正在发送...", StatusBarMessageView::Progress);
        QCOMPARE(view.kind(), Kind::Progress);
        view.showError("发帖失败！！");
        QCOMPARE(view.kind(), Kind::Error);
        QCOMPARE(view.text(), QString("发帖失败！！"));
    }

    // The shared instance over the top strip of the application window, above
    // the screens, whatever screen is in front; gone again after its time.
    void drawnInTheWindow()
    {
        ScreenHarness h;
        QQuickWindow *w = h.quickWindow();
        QVERIFY(w);
        StatusBarMessageView *shared = StatusBarMessageView::shared();
        // Each call to shared() returns the same instance.
        QCOMPARE(StatusBarMessageView::shared(), shared);
        h.render();
        QQuickItem *bar = itemNamed(w->contentItem(), "statusBarMessage");
        QQuickItem *label = itemNamed(w->contentItem(), "statusBarMessageText");
        QVERIFY(bar && label);
        // No message yet, so the bar starts hidden.
        QVERIFY(!bar->isVisible());

        shared->showSuccess("发布成功！");
        QTRY_VERIFY(bar->isVisible());
        QCOMPARE(label->property("text").toString(), QString("发布成功！"));
        // The bar sits at the scene's top-left corner as a 375 by 20 strip.
        QCOMPARE(bar->mapToScene(QPointF(0, 0)), QPointF(0, 0));
        QCOMPARE(bar->width(), 375.0);
        QCOMPARE(bar->height(), 20.0);
        QCOMPARE(label->property("color").value<QColor>(), QColor("#1CAE49"));
        h.render("status-bar-message");
        // Above the screens: the last of the window's own items but the alert layer.
        const QList<QQuickItem *> layers = w->contentItem()->childItems();
        // The bar's parent must be one of the last three children of the content item, allowing
        // for layers drawn after it.
        QVERIFY(layers.indexOf(bar->parentItem()) >= layers.size() - 3);

        shared->showError("发帖失败！！");
        QCOMPARE(label->property("text").toString(), QString("发帖失败！！"));
        QCOMPARE(label->property("color").value<QColor>(), QColor("#FF3B30"));
        // Advancing by the full show plus fade time ends the message in the view object at once;
        // the drawn item may follow later, hence the waiting check.
        h.env->clock->advance(StatusBarMessageView::kShowMs + StatusBarMessageView::kFadeMs);
        QVERIFY(!shared->isShown());
        QTRY_VERIFY(!bar->isVisible());
    }
};

// Generates main, which runs each private slot in turn.
QTEST_MAIN(TestStatusBarMessage)
#include "tst_statusbarmessage.moc"
