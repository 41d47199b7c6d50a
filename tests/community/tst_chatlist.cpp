// The shared chat list as the pupil sees it, on both screens that show it
// (the chat with a friend and an answer's discussion), in the real offscreen
// window (ScreenHarness) against the fixture server: after the first page,
// after a message of one's own has been sent, after a friend's message came
// over the push link and when the keyboard comes up, the last bubble is drawn
// whole above the reply bar, with the tab bar shown under the screen and
// hidden. Checked on the drawn items: the last bubble's row and the reply
// bar, both in window coordinates.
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
#include <QQuickItem>
#include <QtTest>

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
// and "to_user"), from author, timed a minute after the one before.
QJsonObject message(int id, int author, const QString &text)
{
    return {{"id", QString::number(id)},          {"to_user", author == 1001 ? "1002" : "1001"},
            {"text", text},                       {"time", QString::number(1733899000 + 60 * id)},
            {"image", QJsonObject{{"max", ""}}}, {"author", person(author)}};
}

// Enough bubbles to fill more than the screen, the two friends in turn.
QJsonArray manyMessages(int from, int n)
{
    QJsonArray out;
    for (int i = 0; i < n; ++i)
        out.append(message(from + i, i % 2 ? 1001 : 1002,
                           QStringLiteral("第 %1 条：今天的作业写完了吗？数学最后一题有点难。").arg(i + 1)));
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

QQuickItem *lastRow(QQuickItem *list)
{
    const int count = list->property("count").toInt();
    QQuickItem *row = nullptr;
    if (count > 0)
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, count - 1));
    return row;
}

// Empty when the last bubble's row is drawn whole inside the list, above the
// reply bar, and the bar above the tab bar, all at rest; else what is drawn.
QString whereTheLastBubbleIs(ScreenHarness &h, QQuickItem *list, int rows)
{
    if (list->property("count").toInt() != rows)
        return QStringLiteral("%1 rows, not %2").arg(list->property("count").toInt()).arg(rows);
    QQuickItem *row = lastRow(list);
    QQuickItem *barItem = bar()->item();
    if (!row || !row->isVisible())
        return QStringLiteral("the last row is not drawn");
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
    if (!h.tabs()->isTabBarHidden() && replyBar.bottom() > shown.bottom() + 0.5)
        return QStringLiteral("the reply bar runs under the tab bar: ") + drawn;
    return {};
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
            for (const char *event : {"first page", "sent", "pushed", "keyboard"})
                QTest::addRow("chat, %s, %s", event, tabs) << false << QString::fromLatin1(event) << tabBarShown;
            for (const char *event : {"sent", "keyboard"})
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
        LKUtileClass::saveAppInitWithInitDic(ScreenHarness::samples().answerFor({{"action", "app_init"}}));
        // The answerer reads the discussion (the bar offered); the pupil 1001 chats.
        signIn(discussion ? 1003 : 1001);
        int rows = 0;
        ViewController *screen = nullptr;
        ChatPagedList *list = nullptr;
        if (discussion) {
            h.server.onAction("ask_discuss_list", [](const FixtureServer::Request &) { return ::discussion(14); });
            auto *d = h.push<LKAskDiscussListTableViewController>(
                "LKAskDiscussListTableViewController", {{"replyid", "1202"}, {"showtext", true}}, !tabBarShown);
            screen = d;
            list = d ? d->list() : nullptr;
            rows = 1 + 14;
        } else {
            h.server.onAction("my_chat_list", [](const FixtureServer::Request &) {
                return FixtureServer::json({{"state", 1}, {"list", manyMessages(801, 14)}});
            });
            auto *c = h.push<LKFriendDiscussTableViewController>("LKFriendDiscussTableViewController",
                                                                 {{"friendid", "1002"}}, !tabBarShown);
            screen = c;
            list = c ? c->list() : nullptr;
            rows = 14;
        }
        QVERIFY(screen);
        QVERIFY(h.waitForView(screen));
        QVERIFY(ScreenHarness::settled(list));
        QCOMPARE(h.tabs()->isTabBarHidden(), !tabBarShown);
        QQuickItem *view = h.findItem(discussion ? "discussList" : "chatList");
        QVERIFY(view);
        // More bubbles than the screen holds.
        QTRY_VERIFY2(view->property("contentHeight").toReal() > view->height(),
                 qPrintable(QStringLiteral("%1 rows, %2 high").arg(view->property("count").toInt()).arg(view->property("contentHeight").toReal())));

        if (event == QLatin1String("sent")) {
            if (discussion) {
                // The server's list brings the entry back with the reload that follows.
                h.server.onAction("ask_discuss_list", [](const FixtureServer::Request &) {
                    return ::discussion(14, {message(99, 1003, QStringLiteral("好的，明天见"))});
                });
            }
            bar()->TextViewInput()->setText(QStringLiteral("好的，明天见"));
            bar()->sendMessage();
            QVERIFY(h.waitHandled(discussion ? "ask_discuss_post" : "my_chat_post"));
            QVERIFY(ScreenHarness::settled(list));
            ++rows;
        } else if (event == QLatin1String("keyboard")) {
            // From the list's top: a keyboard going away scrolls nothing, one coming up shows the end.
            view->setProperty("contentY", view->property("originY").toReal() - view->property("topMargin").toReal());
            QSignalSpy scrolled(list->chatmodel(), &ChatModel::scrollToBottomRequested);
            const QSizeF size = bar()->screenSize();
            bar()->keyboardChange(QRectF(0, size.height(), size.width(), 0), false, 0);
            QCOMPARE(scrolled.size(), 0);
            bar()->keyboardChange(QRectF(0, size.height() - 258, size.width(), 258), true, 0);
            QCOMPARE(scrolled.size(), 1);
        } else if (event == QLatin1String("pushed")) {
            Singleton link;
            QJsonObject item = message(901, 1002, QStringLiteral("在吗？明天一起去图书馆吧。"));
            link.handleEvent({{"id", "9001"}, {"action", "5"}, {"parent", "1002"}, {"item", item},
                              {"author", QJsonObject{{"name", "用户1002"}}}});
            ++rows;
        }
        QTRY_VERIFY2(whereTheLastBubbleIs(h, view, rows).isEmpty(), qPrintable(whereTheLastBubbleIs(h, view, rows)));
        // And it stays there once drawn.
        QVERIFY(h.render());
        QVERIFY2(whereTheLastBubbleIs(h, view, rows).isEmpty(), qPrintable(whereTheLastBubbleIs(h, view, rows)));
    }
};

QTEST_MAIN(TestChatList)
#include "tst_chatlist.moc"
