// Rows in the real window against the sample answers over loopback HTTP: the
// swipe-to-delete row (SwipeDeleteRow) opening and closing, its button reaching
// the screen's controller, deletions the server answers in any order removing
// their own rows by identity.
#include "RowTestScreens.h"
#include "ScreenHarness.h"

#include "LKUtileClass.h"
#include "SignedIn.h"
#include "Storyboard.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

namespace {
QQuickItem *rowItem(QQuickItem *list, int row)
{
    QQuickItem *item = nullptr;
    QMetaObject::invokeMethod(list, "forceLayout");
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, row));
    return item;
}

// A point of item (x, y in the item) in the window.
QPoint at(QQuickItem *item, qreal x, qreal y)
{
    return item->mapToScene(QPointF(x, y)).toPoint();
}

double swipePosition(QQuickItem *row)
{
    return row->property("swipe").value<QObject *>()->property("position").toDouble();
}

QQuickItem *deleteButton(QQuickItem *row)
{
    return row->property("swipe").value<QObject *>()->property("rightItem").value<QQuickItem *>();
}

QStringList column(const LKListModel *model, const QByteArray &role)
{
    QStringList out;
    for (int i = 0; i < model->count(); ++i)
        out << ScreenHarness::role(model, i, role).toString();
    return out;
}

void click(ScreenHarness &h, QPoint point)
{
    QTest::mouseClick(h.quickWindow(), Qt::LeftButton, Qt::NoModifier, point);
}

// Swipes row to the left across most of its width.
void swipeLeft(ScreenHarness &h, QQuickItem *row)
{
    h.drag(at(row, row->width() - 20, row->height() / 2), at(row, 40, row->height() / 2));
}

// The answer of "my_friend" with n friends, ids 3000, 3001 ...
const QStringList kNames{"雨后彩虹", "快乐学习", "欣欣向荣", "王老师", "小明", "小红"};
QJsonObject friendsAnswer(int n)
{
    QJsonArray list;
    for (int i = 0; i < n; ++i)
        list.append(QJsonObject{{"id", QString::number(3000 + i)},
                                {"username", kNames.value(i % kNames.size())},
                                {"gender", "女"},
                                {"login_time", "1733899940"}});
    return {{"state", 1}, {"result", ""}, {"list", list}};
}
QStringList friendIds(int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QString::number(3000 + i);
    return out;
}
constexpr int kFriends = 6;
}

class TestRows : public QObject
{
    Q_OBJECT

    template <class T>
    static T *open(ScreenHarness &h, const QString &identifier, const QVariantMap &properties = {})
    {
        auto *screen = h.push<T>(identifier, properties);
        if (!screen || !h.waitForView(screen))
            return nullptr;
        return screen;
    }
    static QQuickItem *listOf(ViewController *screen, const char *name)
    {
        return screen->viewIfLoaded()->findChild<QQuickItem *>(QString::fromLatin1(name));
    }

private slots:
    void initTestCase()
    {
        Storyboard &board = Storyboard::main();
        board.registerScreen<SwipeRowsTestScreen>("Kwendalor/RowTests");
        ScreenHarness::failOnQmlWarnings();
    }
    void init() { SwipeRowsTestScreen::locked.clear(); }

    // A swipe to the left opens a row on its button (with the screen's text);
    // a tap anywhere else closes it and does nothing else; closed, a tap
    // selects the row.
    void swipeOpensAndATapElsewhereClosesIt_data()
    {
        QTest::addColumn<QString>("deleteText");
        QTest::addColumn<QString>("tapped");  // where the closing tap lands
        QTest::newRow("another row") << "删除" << "another row";
        QTest::newRow("the open row's own content") << "删除文件" << "own row";
        QTest::newRow("below the rows") << "删除" << "below";
    }
    void swipeOpensAndATapElsewhereClosesIt()
    {
        QFETCH(QString, deleteText);
        QFETCH(QString, tapped);
        ScreenHarness h;
        h.server.onAction("my_friend", FixtureServer::json(friendsAnswer(kFriends)));
        signIn();
        auto *screen = open<SwipeRowsTestScreen>(h, "SwipeRowsTestScreen", {{"deleteText", deleteText}});
        QVERIFY(screen);
        QTRY_COMPARE(screen->friends()->count(), kFriends);
        QQuickItem *list = listOf(screen, "friendList");
        QQuickItem *row = rowItem(list, 1);
        QVERIFY(row);
        QCOMPARE(swipePosition(row), 0.0);

        swipeLeft(h, row);
        QTRY_COMPARE(swipePosition(row), -1.0);
        QQuickItem *button = deleteButton(row);
        QVERIFY(button && button->isVisible());
        QCOMPARE(button->findChild<QQuickItem *>()->property("text").toString(), deleteText);
        QVERIFY(button->width() > 0 && button->height() == row->height());
        h.render("swipe-open");

        QPoint where;
        if (tapped == "another row")
            where = at(rowItem(list, 0), 100, 30);
        else if (tapped == "own row")
            where = at(row, 40, 30);
        else
            where = at(list, 100, list->height() - 20);
        click(h, where);
        QTRY_COMPARE(swipePosition(row), 0.0);
        QCOMPARE(screen->selected, QStringList());  // the tap only closed the row
        QCOMPARE(screen->deleteAsked, QStringList());

        // Closed: a tap selects.
        click(h, at(row, 40, 30));
        QCOMPARE(screen->selected, QStringList{friendIds(kFriends).at(1)});
        QCOMPARE(screen->friends()->count(), kFriends);
    }

    // The button hands the row to the controller, which asks the server; the
    // row goes when the server agrees. A row that may not be deleted does not swipe.
    void theButtonReachesTheControllerAndARowThatMayNotGoDoesNotSwipe()
    {
        const QStringList friends = friendIds(kFriends);
        SwipeRowsTestScreen::locked = {friends.at(0)};
        ScreenHarness h;
        h.server.onAction("my_friend", FixtureServer::json(friendsAnswer(kFriends)));
        signIn();
        auto *screen = open<SwipeRowsTestScreen>(h, "SwipeRowsTestScreen");
        QVERIFY(screen);
        QTRY_COMPARE(screen->friends()->count(), friends.size());
        QQuickItem *list = listOf(screen, "friendList");

        QQuickItem *locked = rowItem(list, 0);
        swipeLeft(h, locked);
        QCOMPARE(swipePosition(locked), 0.0);
        QVERIFY(!deleteButton(locked) || !deleteButton(locked)->isVisible());
        QVERIFY(screen->selected.isEmpty());  // a drag is no tap
        click(h, at(locked, 40, 30));          // a tap is
        QCOMPARE(screen->selected, QStringList{friends.at(0)});

        QQuickItem *row = rowItem(list, 2);
        swipeLeft(h, row);
        QTRY_COMPARE(swipePosition(row), -1.0);
        QQuickItem *button = deleteButton(row);
        click(h, at(button, button->width() / 2, button->height() / 2));
        QCOMPARE(screen->deleteAsked, QStringList{friends.at(2)});
        QTRY_COMPARE(screen->friends()->count(), friends.size() - 1);
        QStringList left = friends;
        left.removeAt(2);
        QCOMPARE(column(screen->friends(), "userid"), left);
        const QList<FixtureServer::Request> asked = h.server.requestsFor("my_friend_delete");
        QCOMPARE(asked.size(), 1);
        QCOMPARE(JsonValue::textForm(asked.first().json.value("id")), friends.at(2));
        QCOMPARE(screen->selected, QStringList{friends.at(0)});
    }

    // Deletions asked one after another and answered in another order: each
    // answer removes the row of the friend it was asked for, wherever that row
    // is by then; a refused one leaves its row; a friend no longer listed (the
    // list was loaded again meanwhile) loses no row.
    void deletionsAnsweredInAnyOrder_data()
    {
        QTest::addColumn<QStringList>("steps");  // "delete N" (the friend first shown in row N), "answer N", "reload"
        QTest::addColumn<QList<int>>("refused");
        QTest::addColumn<QList<int>>("left");    // the friends left, by the row first shown in
        QTest::newRow("in order") << QStringList{"delete 1", "delete 3", "answer 1", "answer 3"} << QList<int>{}
                                  << QList<int>{0, 2, 4, 5};
        QTest::newRow("the lower answered first")
            << QStringList{"delete 1", "delete 3", "answer 3", "answer 1"} << QList<int>{} << QList<int>{0, 2, 4, 5};
        QTest::newRow("the rows above went first")
            << QStringList{"delete 4", "delete 0", "delete 2", "answer 0", "answer 2", "answer 4"} << QList<int>{}
            << QList<int>{1, 3, 5};
        QTest::newRow("scrambled, one refused")
            << QStringList{"delete 0", "delete 1", "delete 2", "delete 3", "answer 2", "answer 0", "answer 3", "answer 1"}
            << QList<int>{3} << QList<int>{3, 4, 5};
        QTest::newRow("the same friend twice")
            << QStringList{"delete 2", "delete 2", "answer 2", "answer 2"} << QList<int>{} << QList<int>{0, 1, 3, 4, 5};
        QTest::newRow("loaded again before the answer")
            << QStringList{"delete 1", "delete 3", "answer 3", "reload", "answer 1"} << QList<int>{}
            << QList<int>{0, 1, 2, 3, 4};
    }
    void deletionsAnsweredInAnyOrder()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, refused);
        QFETCH(QList<int>, left);
        const QStringList friends = friendIds(kFriends);
        ScreenHarness h;
        h.server.onAction("my_friend", FixtureServer::json(friendsAnswer(kFriends)));
        signIn();
        QStringList refusedIds;
        for (int r : refused)
            refusedIds << friends.at(r);
        h.server.onAction("my_friend_delete", [refusedIds](const FixtureServer::Request &r) {
            FixtureServer::Reply reply = FixtureServer::json(
                {{"state", refusedIds.contains(JsonValue::textForm(r.json.value("id"))) ? 0 : 1}, {"result", ""}});
            reply.hold = true;
            return reply;
        });
        auto *screen = open<SwipeRowsTestScreen>(h, "SwipeRowsTestScreen");
        QVERIFY(screen);
        QTRY_COMPARE(screen->friends()->count(), friends.size());
        int asked = 0;
        for (const QString &step : steps) {
            const int n = step.section(' ', 1).toInt();
            const QString id = friends.value(n);
            if (step.startsWith("delete")) {
                screen->deleteRow(int(column(screen->friends(), "userid").indexOf(id)));
                ++asked;
                QTRY_COMPARE(int(h.server.requestsFor("my_friend_delete").size()), asked);
            } else if (step.startsWith("answer")) {
                const int held = h.server.heldCount();
                bool once = false;  // one reply (of the same friend's) at a time
                h.server.release([&](const FixtureServer::Request &r) {
                    if (once || JsonValue::textForm(r.json.value("id")) != id)
                        return false;
                    return once = true;
                });
                QCOMPARE(h.server.heldCount(), held - 1);
                const int before = screen->answered;
                QTRY_COMPARE(screen->answered, before + 1);
            } else {  // the first five again, as new records
                h.server.onAction("my_friend", FixtureServer::json(friendsAnswer(5)));
                QSignalSpy reset(screen->friends(), &QAbstractItemModel::modelReset);
                screen->loadFriends();
                QVERIFY(reset.wait());
                QCOMPARE(screen->friends()->count(), 5);
            }
        }
        QCOMPARE(int(h.server.requestsFor("my_friend_delete").size()), asked);
        QStringList expected;
        for (int r : left)
            expected << friends.at(r);
        QCOMPARE(column(screen->friends(), "userid"), expected);
        // The view shows what the model holds.
        QQuickItem *list = listOf(screen, "friendList");
        QTRY_COMPARE(list->property("count").toInt(), int(expected.size()));
    }
};

QTEST_MAIN(TestRows)
#include "tst_rows.moc"
