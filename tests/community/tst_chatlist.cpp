// The shared chat list as the pupil sees it, on both screens that show it
// (the chat with a friend and an answer's discussion), in the real offscreen
// window (ScreenHarness) against the fixture server: after the first page,
// after a message of one's own has been sent (also when the discussion's
// reload that follows replaces every bubble after the scroll), after a
// friend's message came over the push link and when the keyboard comes up,
// the list rests at its end with the last bubble drawn whole above the reply
// bar, with the tab bar shown under the screen and hidden. With bubbles of one
// height the animated scroll gets there by itself; with bubbles of very
// different heights (the list's estimate of its height moves as the rows on
// the way are made, down or up) it still ends there. A list the pupil left
// scrolled up elsewhere stays where it was when a message comes in or the
// discussion reloads. Checked on the drawn items: the last bubble's row and
// the reply bar, both in window coordinates.
#include "ScreenHarness.h"
#include "SignedIn.h"
#include "StandInScreen.h"

#include "AllScreens.h"
#include "ChatModel.h"
#include "InputFunctionView.h"
#include "LKAskDiscussListTableViewController.h"
#include "LKFriendDiscussTableViewController.h"
#include "LKUtileClass.h"
#include "ChatPagedList.h"
#include "NavigationController.h"
#include "Singleton.h"
#include "TabBarController.h"
#include "ViewController.h"

#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {
InputFunctionView *bar()
{
    return InputFunctionView::shareinputView();
}

QJsonObject person(int id)
{
    return {{"id", id}, {"name", "用户" + QString::number(id)}, {"face", ""}};
}

// A friend chat message (or a discussion entry: the same members but "id"
// and "to_user"), from author, timed by its id six minutes after the one
// before, so that every bubble shows its time line, and before the virtual
// clock's now (1,700,000,000 s), the time of a bubble just sent.
QJsonObject message(int id, int author, const QString &text)
{
    return {{"id", QString::number(id)},          {"to_user", author == 1001 ? "1002" : "1001"},
            {"text", text},                       {"time", QString::number(1699640000 + 360 * id)},
            {"image", QJsonObject{{"max", ""}}}, {"author", person(author)}};
}

// Enough bubbles to fill more than the screen, the two friends in turn, oldest
// first, all of one height (a time line and a line of text, as the messages
// sent and pushed below), so that the list's estimate of its height is right
// wherever it stands.
QJsonArray manyMessages(int from, int n)
{
    QJsonArray out;
    for (int i = 0; i < n; ++i)
        out.append(message(from + i, i % 2 ? 1001 : 1002, QStringLiteral("第 %1 条：作业写完了吗？").arg(i + 1)));
    return out;
}

// Bubbles of very different heights: three at each end of the list of one
// height, those between them of another (a line of text or many lines). A
// list shown at its end or at its top has made only the ones at the ends, so
// its estimate of the height of those between is far off until a scroll
// passes them: too small when they are taller, too large when they are shorter.
QJsonArray bubblesOfVeryDifferentHeights(int from, int n, bool tallerBetween)
{
    const QString oneLine = QStringLiteral("好");
    const QString manyLines = QStringLiteral("数学最后一题有点难，").repeated(8);
    QJsonArray out;
    for (int i = 0; i < n; ++i) {
        const bool between = i >= 3 && i < n - 3;
        out.append(message(from + i, i % 2 ? 1001 : 1002, between == tallerBetween ? manyLines : oneLine));
    }
    return out;
}

// A chat's page as the server lists it: newest first.
QJsonArray newestFirst(const QJsonArray &messages)
{
    QJsonArray out;
    for (qsizetype i = messages.size() - 1; i >= 0; --i)
        out.append(messages.at(i));
    return out;
}

// An answer's discussion with n entries (the asker 1001, the answerer 1003 in turn) and extra after them.
FixtureServer::Reply discussion(int n, const QJsonArray &extra = {})
{
    QJsonArray entries = manyMessages(1, n);
    for (QJsonValueRef e : entries) {
        QJsonObject o = e.toObject();
        o.insert("author", person(o.value("author").toObject().value("id").toInt() == 1001 ? 1001 : 1003));
        e = o;
    }
    for (const QJsonValue &e : extra)
        entries.append(e);
    const QJsonObject ask{{"id", "101"}, {"author", person(1001)}, {"text", "1/2 + 1/3 等于多少？"}, {"grade", "1"},
                          {"subject", "1"}, {"money", "5"}, {"time", "1733899700"}, {"image", ""}};
    return FixtureServer::json(
        {{"state", 1}, {"ask", ask}, {"reply", message(0, 1003, "先通分。")}, {"list", entries}});
}

QRectF inWindow(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

QString text(const QRectF &r)
{
    return QStringLiteral("(%1, %2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Where the list's content ends: the place of a list resting at its end.
double endOf(const QQuickItem *list)
{
    const double originY = list->property("originY").toReal();
    const double top = originY - list->property("topMargin").toReal();
    return std::max(top, originY + list->property("contentHeight").toReal() +
                             list->property("bottomMargin").toReal() - list->height());
}

// The list's own animated scroll (the NumberAnimation it runs on its
// contentY): for each run that went on to its finish, where the list stood
// and where its end was at that moment, before what the list does once a
// scroll has finished. A run stopped to start another is not counted; a run
// during which the rows were all replaced (a reload's answer) is marked so:
// the end it was meant for is gone, and the list's own step goes to the new one.
class ScrollWatch : public QObject
{
    Q_OBJECT
public:
    struct Finish
    {
        double y;
        double end;
        bool rowsReplaced;
    };

    explicit ScrollWatch(QQuickItem *list) : m_list(list)
    {
        for (QObject *o : list->findChildren<QObject *>()) {
            if (o->inherits("QQuickNumberAnimation") && o->property("target").value<QObject *>() == list &&
                o->property("property").toString() == QLatin1String("contentY"))
                m_animation = o;
        }
        if (!m_animation)
            return;
        // (running turns false, on a stop and on the finish, before the finished handlers run)
        connect(m_animation, SIGNAL(runningChanged(bool)), this, SLOT(runningChanged(bool)));
        connect(m_animation, SIGNAL(finished()), this, SLOT(finished()));
        if (auto *model = qobject_cast<QAbstractItemModel *>(list->property("model").value<QObject *>()))
            connect(model, &QAbstractItemModel::modelReset, this, [this] { m_rowsReplaced = m_rowsReplaced || running(); });
    }
    bool found() const { return m_animation; }
    bool running() const { return m_animation && m_animation->property("running").toBool(); }
    QList<Finish> finishes;

private slots:
    void runningChanged(bool running)
    {
        if (!running)
            m_stoppedAt = {m_list->property("contentY").toReal(), endOf(m_list), m_rowsReplaced};
        m_rowsReplaced = false;
    }
    void finished() { finishes << m_stoppedAt; }

private:
    QQuickItem *m_list;
    QObject *m_animation = nullptr;
    Finish m_stoppedAt{};
    bool m_rowsReplaced = false;
};

QQuickItem *lastRow(QQuickItem *list)
{
    const int count = list->property("count").toInt();
    QQuickItem *row = nullptr;
    if (count > 0)
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, count - 1));
    return row;
}

// Empty when the last bubble's row is drawn whole inside the list, above the
// reply bar, the list at its end, and the bar above the tab bar, all at rest;
// else what is drawn.
QString whereTheLastBubbleIs(ScreenHarness &h, QQuickItem *list, int rows)
{
    if (list->property("count").toInt() != rows)
        return QStringLiteral("%1 rows, not %2").arg(list->property("count").toInt()).arg(rows);
    QQuickItem *row = lastRow(list);
    QQuickItem *barItem = bar()->item();
    if (!row || !row->isVisible())
        return QStringLiteral("the last row is not drawn (the list stands at %1, its end is at %2)")
            .arg(list->property("contentY").toReal())
            .arg(endOf(list));
    if (!barItem || !barItem->isVisible())
        return QStringLiteral("the reply bar is not drawn");
    const QRectF bubble = inWindow(row);
    const QRectF replyBar = inWindow(barItem);
    const QRectF shown = inWindow(list);
    const QString drawn = QStringLiteral("last bubble %1, reply bar %2, list %3")
                              .arg(text(bubble), text(replyBar), text(shown));
    if (list->property("moving").toBool() || list->property("flicking").toBool())
        return QStringLiteral("moving: ") + drawn;
    if (bubble.bottom() > replyBar.top() + 0.5 || bubble.top() < shown.top() - 0.5)
        return drawn;
    // At its end, not past it (nothing but the room kept for the bar under the last bubble).
    const double y = list->property("contentY").toReal();
    if (qAbs(y - endOf(list)) > 0.5)
        return QStringLiteral("the list stands at %1, its end is at %2: ").arg(y).arg(endOf(list)) + drawn;
    if (!h.tabs()->isTabBarHidden() && replyBar.bottom() > shown.bottom() + 0.5)
        return QStringLiteral("the reply bar runs under the tab bar: ") + drawn;
    return {};
}

// Until what a change of the list's rows set off has run. The list lays new
// rows out when the window is next polished (its count changes then) and
// takes any further step with a zero-interval Timer started there; a Timer of
// the same kind started after that fires after it (both run on the animation
// timer in the order they were started, and fire through posted events). So
// call this once the list's count shows the change.
bool deferredStepsHaveRun(QQuickItem *list)
{
    QQmlComponent component(qmlEngine(list));
    component.setData("import QtQml\nTimer { interval: 0 }", QUrl());
    const std::unique_ptr<QObject> timer(component.create());
    if (!timer)
        return false;
    QSignalSpy fired(timer.get(), SIGNAL(triggered()));
    QMetaObject::invokeMethod(timer.get(), "start");
    return fired.wait(ScreenHarness::kWaitMs);
}

// The first row in sight at the list's top and where it is drawn in the window.
QString firstRowInSight(QQuickItem *list)
{
    const double y = list->property("contentY").toReal() + 1;
    int index = -1;
    QMetaObject::invokeMethod(list, "indexAt", Q_RETURN_ARG(int, index), Q_ARG(qreal, 0), Q_ARG(qreal, y));
    QQuickItem *row = nullptr;
    if (index >= 0)
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, index));
    return QStringLiteral("row %1 at %2").arg(index).arg(row ? text(inWindow(row)) : QStringLiteral("-"));
}

// A chat with a friend (the pupil 1001 with 1002) over messages, or an
// answer's discussion over n entries (read by the answerer 1003, the bar
// offered), shown with its first answer in.
struct Shown
{
    ViewController *screen = nullptr;
    ChatPagedList *list = nullptr;
    QQuickItem *view = nullptr;
    int rows = 0;
};

Shown showChat(ScreenHarness &h, const QJsonArray &messages, bool tabBarShown)
{
    LKUtileClass::saveAppInitWithInitDic(ScreenHarness::samples().answerFor({{"action", "app_init"}}));
    signIn(1001);
    h.server.onAction("my_chat_list", [page = newestFirst(messages)](const FixtureServer::Request &) {
        return FixtureServer::json({{"state", 1}, {"list", page}});
    });
    auto *c = h.push<LKFriendDiscussTableViewController>("LKFriendDiscussTableViewController",
                                                         {{"friendid", "1002"}}, !tabBarShown);
    if (!c || !h.waitForView(c) || !ScreenHarness::settled(c->list()))
        return {};
    return {c, c->list(), h.findItem("chatList"), int(messages.size())};
}

Shown showDiscussion(ScreenHarness &h, int entries, bool tabBarShown)
{
    LKUtileClass::saveAppInitWithInitDic(ScreenHarness::samples().answerFor({{"action", "app_init"}}));
    signIn(1003);
    h.server.onAction("ask_discuss_list", [entries](const FixtureServer::Request &) { return discussion(entries); });
    auto *d = h.push<LKAskDiscussListTableViewController>(
        "LKAskDiscussListTableViewController", {{"replyid", "1202"}, {"showtext", true}}, !tabBarShown);
    if (!d || !h.waitForView(d) || !ScreenHarness::settled(d->list()))
        return {};
    return {d, d->list(), h.findItem("discussList"), 1 + entries};
}
}

class TestChatList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerAllScreens();
        ScreenHarness::standIn(QStringLiteral("LKFourthTableViewController"));
        ScreenHarness::standIn(QStringLiteral("LKLoginTableViewController"));
    }
    void cleanup() { bar()->TextViewInput()->setText(QString()); }

    void theLastBubbleStandsAboveTheReplyBar_data()
    {
        QTest::addColumn<bool>("discussion");
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("tabBarShown");
        for (const bool tabBarShown : {false, true}) {
            const char *tabs = tabBarShown ? "tab bar shown" : "tab bar hidden";
            for (const char *event : {"first page", "sent", "pushed", "keyboard", "keyboard, tall bubbles between short ones",
                                      "keyboard, short bubbles between tall ones"})
                QTest::addRow("chat, %s, %s", event, tabs) << false << QString::fromLatin1(event) << tabBarShown;
            for (const char *event : {"sent", "sent, reloaded after the scroll", "keyboard"})
                QTest::addRow("discussion, %s, %s", event, tabs) << true << QString::fromLatin1(event) << tabBarShown;
        }
    }
    void theLastBubbleStandsAboveTheReplyBar()
    {
        QFETCH(bool, discussion);
        QFETCH(QString, event);
        QFETCH(bool, tabBarShown);
        ScreenHarness h;
        ScreenHarness::failOnQmlWarnings();
        const bool tallerBetween = event.endsWith(QLatin1String("tall bubbles between short ones"));
        const bool veryDifferentHeights = tallerBetween || event.endsWith(QLatin1String("short bubbles between tall ones"));
        Shown shown = discussion ? showDiscussion(h, 14, tabBarShown)
                                 : showChat(h, veryDifferentHeights ? bubblesOfVeryDifferentHeights(801, 30, tallerBetween)
                                                                    : manyMessages(801, 14),
                                            tabBarShown);
        QVERIFY(shown.screen);
        QCOMPARE(h.tabs()->isTabBarHidden(), !tabBarShown);
        QQuickItem *view = shown.view;
        QVERIFY(view);
        int rows = shown.rows;
        ScrollWatch scroll(view);
        QVERIFY2(scroll.found(), "the list's animated scroll (a NumberAnimation of its contentY) is not there");
        // More bubbles than the screen holds.
        QTRY_VERIFY2(view->property("contentHeight").toReal() > view->height(),
                 qPrintable(QStringLiteral("%1 rows, %2 high").arg(view->property("count").toInt()).arg(view->property("contentHeight").toReal())));

        if (event.startsWith(QLatin1String("sent"))) {
            const bool reloadedAfter = event.endsWith(QLatin1String("reloaded after the scroll"));
            if (discussion) {
                // The server's list brings the entry back with the reload that
                // follows; held, it also brings the asker's answer written
                // meanwhile, so the end it shows is lower than the one before.
                QJsonArray added{message(99, 1003, QStringLiteral("好的，明天见"))};
                if (reloadedAfter) {
                    added.append(message(100, 1001, QStringLiteral("明天见！")));
                    h.holdAnswers("ask_discuss_list");
                }
                h.server.onAction("ask_discuss_list",
                                  [added](const FixtureServer::Request &) { return ::discussion(14, added); });
            }
            bar()->TextViewInput()->setText(QStringLiteral("好的，明天见"));
            bar()->sendMessage();
            QVERIFY(h.waitHandled(discussion ? "ask_discuss_post" : "my_chat_post"));
            ++rows;
            if (reloadedAfter) {
                // The bubble just sent shown at the end, the scroll over; then
                // the reload's answer replaces every bubble.
                QTRY_VERIFY2(whereTheLastBubbleIs(h, view, rows).isEmpty(), qPrintable(whereTheLastBubbleIs(h, view, rows)));
                QTRY_VERIFY(!scroll.finishes.isEmpty() && !scroll.running());
                QCOMPARE(h.sent("ask_discuss_list"), 2);
                QVERIFY(h.releaseAndWait("ask_discuss_list"));
                ++rows;
            }
            QVERIFY(ScreenHarness::settled(shown.list));
        } else if (event.startsWith(QLatin1String("keyboard"))) {
            // From the list's top: a keyboard going away scrolls nothing, one coming up shows the end.
            view->setProperty("contentY", view->property("originY").toReal() - view->property("topMargin").toReal());
            QSignalSpy scrolled(shown.list->chatmodel(), &ChatModel::scrollToBottomRequested);
            const QSizeF size = bar()->screenSize();
            bar()->keyboardChange(QRectF(0, size.height(), size.width(), 0), false, 0);
            QCOMPARE(scrolled.size(), 0);
            bar()->keyboardChange(QRectF(0, size.height() - 258, size.width(), 258), true, 0);
            QCOMPARE(scrolled.size(), 1);
        } else if (event == QLatin1String("pushed")) {
            Singleton link;
            QJsonObject item = message(901, 1002, QStringLiteral("在吗？一起去图书馆吧。"));
            link.handleEvent({{"id", "9001"}, {"action", "5"}, {"parent", "1002"}, {"item", item},
                              {"author", QJsonObject{{"name", "用户1002"}}}});
            ++rows;
        }
        QTRY_VERIFY2(whereTheLastBubbleIs(h, view, rows).isEmpty(), qPrintable(whereTheLastBubbleIs(h, view, rows)));
        QTRY_VERIFY(!scroll.running());
        // And it stays there once drawn.
        QVERIFY(h.render());
        QVERIFY2(whereTheLastBubbleIs(h, view, rows).isEmpty(), qPrintable(whereTheLastBubbleIs(h, view, rows)));

        // The animated scroll got there by itself: with bubbles of one height
        // each run finished at the list's end (nothing left for the step the
        // list takes at its finish). With bubbles of very different heights
        // the rows made on the way moved the end, so a run finished away from
        // it and the list still came to rest there.
        if (event.startsWith(QLatin1String("sent")) || event.startsWith(QLatin1String("keyboard"))) {
            QVERIFY2(!scroll.finishes.isEmpty(), "the list did not scroll to its end, it was put there");
            QString finishes;
            bool allAtTheEnd = true;
            for (const ScrollWatch::Finish &f : scroll.finishes) {
                finishes += QStringLiteral(" %1 (its end %2)").arg(f.y).arg(f.end);
                allAtTheEnd = allAtTheEnd && (f.rowsReplaced || qAbs(f.y - f.end) <= 0.5);
            }
            if (veryDifferentHeights)
                QVERIFY2(!allAtTheEnd, qPrintable(QStringLiteral("the bubbles no longer move the list's end during the "
                                                                 "scroll (this row checks no more than the others): "
                                                                 "finished at") + finishes));
            else
                QVERIFY2(allAtTheEnd, qPrintable(QStringLiteral("the scroll finished away from the list's end, at") + finishes));
        }
    }

    // A list the pupil left scrolled up elsewhere stays where it was: a
    // message that comes in is added below, and the discussion's reload (the
    // pupil scrolled down while it was under way) replaces every bubble,
    // without moving what is in sight.
    void aListScrolledUpElsewhereStaysWhereThePupilLeftIt_data()
    {
        QTest::addColumn<bool>("discussion");
        QTest::addColumn<QString>("where");
        QTest::newRow("chat, pushed, at the top") << false << QStringLiteral("top");
        QTest::newRow("chat, pushed, one bubble above the end") << false << QStringLiteral("one bubble up");
        QTest::newRow("discussion, reloaded, in the middle") << true << QStringLiteral("middle");
    }
    void aListScrolledUpElsewhereStaysWhereThePupilLeftIt()
    {
        QFETCH(bool, discussion);
        QFETCH(QString, where);
        ScreenHarness h;
        ScreenHarness::failOnQmlWarnings();
        Shown shown = discussion ? showDiscussion(h, 14, false) : showChat(h, manyMessages(801, 14), false);
        QVERIFY(shown.screen);
        QQuickItem *view = shown.view;
        QVERIFY(view);
        QTRY_VERIFY(view->property("contentHeight").toReal() > view->height());
        if (discussion) {
            // A pull-down's reload, its answer held.
            h.holdAnswers("ask_discuss_list");
            QVERIFY(QMetaObject::invokeMethod(shown.screen, "headerRereshing"));
            QTRY_COMPARE(h.sent("ask_discuss_list"), 2);
        } else {
            QTRY_VERIFY2(whereTheLastBubbleIs(h, view, shown.rows).isEmpty(), qPrintable(whereTheLastBubbleIs(h, view, shown.rows)));
        }
        const double top = view->property("originY").toReal() - view->property("topMargin").toReal();
        const double y = where == QLatin1String("top") ? top
            : where == QLatin1String("middle")         ? (top + endOf(view)) / 2
                                                       : endOf(view) - lastRow(view)->height();
        view->setProperty("contentY", y);
        QVERIFY(h.render());
        const QString before = firstRowInSight(view);

        int rows = shown.rows;
        if (discussion) {
            QVERIFY(h.releaseAndWait("ask_discuss_list"));
            QVERIFY(ScreenHarness::settled(shown.list));
        } else {
            Singleton link;
            link.handleEvent({{"id", "9001"}, {"action", "5"}, {"parent", "1002"},
                              {"item", message(901, 1002, QStringLiteral("在吗？一起去图书馆吧。"))},
                              {"author", QJsonObject{{"name", "用户1002"}}}});
            ++rows;
        }
        QTRY_COMPARE(view->property("count").toInt(), rows);
        QVERIFY(deferredStepsHaveRun(view));
        QVERIFY(h.render());
        QCOMPARE(firstRowInSight(view), before);
        QCOMPARE(view->property("contentY").toReal(), y);
    }
};

QTEST_MAIN(TestChatList)
#include "tst_chatlist.moc"
