// The rows of list screens: replaced, appended, prepended, changed in place
// and removed by identity with the signals a view needs (checked by
// QAbstractItemModelTester and by a ListView that keeps its delegates), roles
// by name, the row height role measured once a row, and rows of mixed kinds.
#include "LKListModel.h"


#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QtTest>

namespace {
struct Post {
    QString text;
    int likes = 0;
};
using PostPtr = std::shared_ptr<Post>;

PostPtr post(const QString &text, int likes = 0)
{
    return std::make_shared<Post>(Post{text, likes});
}
QList<PostPtr> posts(const QStringList &texts)
{
    QList<PostPtr> out;
    for (const QString &t : texts)
        out << post(t);
    return out;
}

const LKListModelOf<Post>::Roles kRoles{
    {"text", [](const Post &p) { return QVariant(p.text); }},
    {"likes", [](const Post &p) { return QVariant(p.likes); }},
};

QStringList texts(const LKListModel &model)
{
    QStringList out;
    for (int i = 0; i < model.count(); ++i)
        out << model.value(i, "text").toString();
    return out;
}
}

class TestListModel : public QObject
{
    Q_OBJECT

private slots:
    void rolesByName()
    {
        LKListModelOf<Post> model(kRoles);
        model.setRows({post("一", 3), post("二", 5)});
        QCOMPARE(model.value(1, "text"), QVariant("二"));
        QCOMPARE(model.value(0, "likes"), QVariant(3));
        QCOMPARE(LKListModel::roleValue(&model, 1, "likes"), QVariant(5));
        // Unknown names and rows give nothing; no height role without a height operation.
        QVERIFY(!model.value(0, "nothing").isValid());
        QVERIFY(!model.value(2, "text").isValid());
        QVERIFY(!model.value(-1, "text").isValid());
        QVERIFY(!model.roleNames().values().contains(LKListModel::kHeightRole));
        QVERIFY(!model.value(0, LKListModel::kHeightRole).isValid());
    }

    // A role may hand on the shared record itself: a row's cell changing it
    // changes the record the list holds.
    void rolesOfTheSharedRecord()
    {
        LKListModelOf<Post> model({{"text", [](const Post &p) { return QVariant(p.text); }},
                                   {"post", [](const PostPtr &p) { return QVariant::fromValue(p); }}});
        const PostPtr first = post("一", 1);
        model.setRows({first, post("二")});
        const PostPtr handed = model.value(0, "post").value<PostPtr>();
        QCOMPARE(handed, first);
        handed->text = QStringLiteral("壹");
        model.rowChanged(handed);
        QCOMPARE(model.value(0, "text"), QVariant("壹"));
    }

    // Each change of the rows with the signals it must give, under the model tester.
    void changes_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("resets");
        QTest::addColumn<QList<int>>("inserted");  // first, last
        QTest::addColumn<int>("changedRow");       // -1: none
        QTest::newRow("replaced") << "set" << QStringList{"x", "y"} << 1 << QList<int>{} << -1;
        QTest::newRow("replaced by nothing") << "clear" << QStringList{} << 1 << QList<int>{} << -1;
        QTest::newRow("appended") << "append" << QStringList{"a", "b", "c", "x", "y"} << 0 << QList<int>{3, 4} << -1;
        QTest::newRow("appended nothing") << "appendNone" << QStringList{"a", "b", "c"} << 0 << QList<int>{} << -1;
        QTest::newRow("prepended") << "prepend" << QStringList{"x", "y", "a", "b", "c"} << 0 << QList<int>{0, 1} << -1;
        QTest::newRow("changed in place") << "change" << QStringList{"a", "B", "c"} << 0 << QList<int>{} << 1;
        QTest::newRow("another record in a row") << "replace" << QStringList{"a", "b", "Z"} << 0 << QList<int>{} << 2;
        QTest::newRow("change of a record not listed") << "changeOther" << QStringList{"a", "b", "c"} << 0 << QList<int>{} << -1;
    }
    void changes()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, after);
        QFETCH(int, resets);
        QFETCH(QList<int>, inserted);
        QFETCH(int, changedRow);

        LKListModelOf<Post> model(kRoles, [](const Post &p) { return 40.0 + p.text.size(); });
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows(posts({"a", "b", "c"}));
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy rowsInserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy dataChanged(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy count(&model, &LKListModel::countChanged);

        if (change == "set")
            model.setRows(posts({"x", "y"}));
        else if (change == "clear")
            model.setRows({});
        else if (change == "append")
            model.appendRows(posts({"x", "y"}));
        else if (change == "appendNone")
            model.appendRows({});
        else if (change == "prepend")
            model.prependRows(posts({"x", "y"}));
        else if (change == "change") {
            model.at(1)->text = "B";  // through the shared record
            model.rowChanged(model.at(1));
        } else if (change == "replace")
            model.replaceRow(2, post("Z"));
        else if (change == "changeOther")
            model.rowChanged(post("b"));

        QCOMPARE(texts(model), after);
        QCOMPARE(reset.size(), resets);
        if (inserted.isEmpty()) {
            QCOMPARE(rowsInserted.size(), 0);
        } else {
            QCOMPARE(rowsInserted.size(), 1);
            QCOMPARE(rowsInserted.first().at(1).toInt(), inserted.at(0));
            QCOMPARE(rowsInserted.first().at(2).toInt(), inserted.at(1));
        }
        if (changedRow < 0) {
            QCOMPARE(dataChanged.size(), 0);
        } else {
            QCOMPARE(dataChanged.size(), 1);
            QCOMPARE(dataChanged.first().at(0).toModelIndex().row(), changedRow);
            QCOMPARE(dataChanged.first().at(1).toModelIndex().row(), changedRow);
        }
        QCOMPARE(count.size(), resets + (inserted.isEmpty() ? 0 : 1));
        // Every row's height is the height operation's for its record as it is now.
        for (int i = 0; i < model.count(); ++i)
            QCOMPARE(model.value(i, "rowHeight").toDouble(), 40.0 + after.at(i).size());
    }

    // The height operation runs once a row, again only for a row changed.
    void heightsAreMeasuredOnceARow()
    {
        int measured = 0;
        LKListModelOf<Post> model(kRoles, [&](const Post &p) {
            ++measured;
            return p.likes * 10.0;
        });
        model.setRows({post("a", 1), post("b", 2)});
        QCOMPARE(measured, 0);  // not before a view asks
        QCOMPARE(model.value(0, "rowHeight"), QVariant(10.0));
        QCOMPARE(model.value(1, "rowHeight"), QVariant(20.0));
        QCOMPARE(model.value(0, "rowHeight"), QVariant(10.0));
        QCOMPARE(measured, 2);
        model.at(1)->likes = 7;
        QCOMPARE(model.value(1, "rowHeight"), QVariant(20.0));  // not told yet
        model.rowChanged(1);
        QCOMPARE(model.value(1, "rowHeight"), QVariant(70.0));
        QCOMPARE(measured, 3);
        // Rows put before keep the heights of the rows they push down.
        model.prependRows({post("c", 4)});
        QCOMPARE(model.value(0, "rowHeight"), QVariant(40.0));
        QCOMPARE(model.value(1, "rowHeight"), QVariant(10.0));
        QCOMPARE(model.value(2, "rowHeight"), QVariant(70.0));
        QCOMPARE(measured, 4);
        model.setRows({post("d", 5)});
        QCOMPARE(model.value(0, "rowHeight"), QVariant(50.0));
        QCOMPARE(measured, 5);
    }

    // Removal by the shared record: the row holding that very record goes,
    // wherever it is by then; an equal record, or one no longer listed,
    // removes nothing. The rows left keep their measured heights.
    void removeRowByIdentity_data()
    {
        QTest::addColumn<QStringList>("steps");  // "remove X": the record shown as X; "reload": the rows anew
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QList<int>>("removedRows");  // the row each removal announced
        QTest::newRow("one") << QStringList{"remove c"} << QStringList{"a", "b", "d", "e"} << QList<int>{2};
        QTest::newRow("the rows above went first")
            << QStringList{"remove a", "remove b", "remove e"} << QStringList{"c", "d"} << QList<int>{0, 0, 2};
        QTest::newRow("bottom up") << QStringList{"remove e", "remove d", "remove a"} << QStringList{"b", "c"}
                                   << QList<int>{4, 3, 0};
        QTest::newRow("twice") << QStringList{"remove b", "remove b"} << QStringList{"a", "c", "d", "e"}
                               << QList<int>{1};
        QTest::newRow("an equal record is another") << QStringList{"remove equal c"}
                                                    << QStringList{"a", "b", "c", "d", "e"} << QList<int>{};
        QTest::newRow("no longer listed after a reload")
            << QStringList{"reload", "remove c"} << QStringList{"a", "b", "c", "d", "e"} << QList<int>{};
        QTest::newRow("every row") << QStringList{"remove c", "remove a", "remove e", "remove b", "remove d"}
                                   << QStringList{} << QList<int>{2, 0, 2, 0, 0};
        QTest::newRow("null") << QStringList{"remove null"} << QStringList{"a", "b", "c", "d", "e"} << QList<int>{};
    }
    void removeRowByIdentity()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, after);
        QFETCH(QList<int>, removedRows);

        int measured = 0;
        LKListModelOf<Post> model(kRoles, [&](const Post &p) {
            ++measured;
            return 40.0 + p.text.at(0).unicode();
        });
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The records as the screen took them when the deletions were asked.
        const QList<PostPtr> taken = posts({"a", "b", "c", "d", "e"});
        model.setRows(taken);
        for (int i = 0; i < model.count(); ++i)
            model.value(i, "rowHeight");
        const int measuredBefore = measured;
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy count(&model, &LKListModel::countChanged);
        for (const QString &step : steps) {
            if (step == "reload") {
                model.setRows(posts({"a", "b", "c", "d", "e"}));
                continue;
            }
            const QString what = step.section(' ', -1);
            PostPtr record;
            if (step.contains("equal"))
                record = post(what);
            else if (what != "null")
                record = taken.at(what.at(0).unicode() - 'a');
            const bool wasListed = model.indexOf(record) >= 0 && record;
            QCOMPARE(model.removeRow(record), wasListed);
        }
        QCOMPARE(texts(model), after);
        QList<int> announced;
        for (const QList<QVariant> &r : removed) {
            QCOMPARE(r.at(1).toInt(), r.at(2).toInt());  // one row at a time
            announced << r.at(1).toInt();
        }
        QCOMPARE(announced, removedRows);
        QCOMPARE(count.size() - int(steps.contains("reload")), int(removedRows.size()));
        for (int i = 0; i < model.count(); ++i)
            QCOMPARE(model.value(i, "rowHeight").toDouble(), 40.0 + after.at(i).at(0).unicode());
        if (!steps.contains("reload"))
            QCOMPARE(measured, measuredBefore);  // the rows left were not measured again
    }

    // A ListView over the model: appending keeps the delegates it has and its
    // place; a change in place updates the row's delegate.
    void aListViewKeepsItsRowsWhenRowsAreAppended()
    {
        LKListModelOf<Post> model(kRoles, [](const Post &) { return 30.0; });
        model.setRows(posts({"a", "b", "c"}));
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick\n"
                          "ListView {\n"
                          "    width: 100; height: 300\n"
                          "    delegate: Item { required property string text; required property real rowHeight\n"
                          "                     width: 100; height: rowHeight }\n"
                          "}\n",
                          QUrl());
        std::unique_ptr<QObject> object(component.createWithInitialProperties({{"model", QVariant::fromValue<QObject *>(&model)}}));
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *view = qobject_cast<QQuickItem *>(object.get());
        QMetaObject::invokeMethod(view, "forceLayout");
        QQuickItem *firstItem = nullptr;
        QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, firstItem), Q_ARG(int, 0));
        QPointer<QQuickItem> first = firstItem;
        QVERIFY(first);
        QCOMPARE(first->height(), 30.0);
        model.appendRows(posts({"d", "e"}));
        QMetaObject::invokeMethod(view, "forceLayout");
        QCOMPARE(view->property("count").toInt(), 5);
        QQuickItem *stillFirst = nullptr;
        QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, stillFirst), Q_ARG(int, 0));
        QVERIFY(first);
        QCOMPARE(stillFirst, first.data());  // not made again
        model.at(0)->text = "A";
        model.rowChanged(0);
        QCOMPARE(first->property("text").toString(), QString("A"));
    }
};

QTEST_MAIN(TestListModel)
#include "tst_listmodel.moc"
