// Overlay menus: the state (open, entries in sections, the chosen row, choosing
// and tapping the dimmed area) and the shared popup in a window's overlay,
// opened, an entry tapped, the dimmed area tapped.
#include "LKColor.h"
#include "OverlayMenu.h"
#include "QmlUi.h"
#include "WarningCatcher.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Row numbers in these tests count positions in this list, not ids: row 2 is the entry with id
// "1", and row 3 is the last one.
const QList<OverlayMenu::Entry> kGrades{{"0", "全部"}, {"3", "三年级"}, {"1", "一年级"}, {"5", "五年级"}};

// The item named name in item's tree of visual children (the overlay's included).
QQuickItem *itemNamed(QQuickItem *item, const QString &name)
{
    // Searches depth first: each child is checked, then its whole subtree, before the next
    // sibling. The first match in that order wins, and nullptr comes back when no item has the
    // name.
    for (QQuickItem *child : item->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = itemNamed(child, name))
            return found;
    }
    return nullptr;
}

QQuickItem *findItem(QQuickWindow &window, const QString &name)
{
    return itemNamed(window.contentItem(), name);
}
}

class TestOverlayMenu : public QObject
{
    Q_OBJECT

private slots:
    // Each way of ending a menu, and what it tells.
    void endings_data()
    {
        // Parsed below with split(':'). "dim" and "hide" have no colon, so their first part is the
        // whole word.
        QTest::addColumn<QString>("action");  // choose:<section>:<row>, dim, hide
        QTest::addColumn<bool>("closesOnChoice");
        QTest::addColumn<bool>("openAfter");
        // There are two ints only when a chosen signal is expected. An empty list means the chosen
        // signal must not fire at all.
        QTest::addColumn<QList<int>>("chosenSignal");  // section, row; empty: none
        QTest::addColumn<bool>("dismissed");
        // Holds one chosen row per section, with -1 for none. The menu opens with {1, -1}, so
        // choosing 1:0 gives {1, 0} and keeps the first section's row.
        QTest::addColumn<QList<int>>("chosenAfter");
        QTest::newRow("choose a row") << "choose:0:2" << true << false << QList<int>{0, 2} << false << QList<int>{2, -1};
        QTest::newRow("choose the chosen row again") << "choose:0:1" << true << false << QList<int>{0, 1} << false
                                                     << QList<int>{1, -1};
        QTest::newRow("choose in the second section") << "choose:1:0" << true << false << QList<int>{1, 0} << false
                                                      << QList<int>{1, 0};
        QTest::newRow("choose in a picker that stays open") << "choose:1:1" << false << true << QList<int>{1, 1}
                                                            << false << QList<int>{1, 1};
        // An index outside the sections gives no signal and leaves the menu open, even when it
        // closes on choice. The only open change is then the one from show().
        QTest::newRow("a row out of range") << "choose:0:9" << true << true << QList<int>{} << false << QList<int>{1, -1};
        QTest::newRow("a section out of range") << "choose:2:0" << true << true << QList<int>{} << false
                                                << QList<int>{1, -1};
        // Only the dimmed tap reports dismissed; hide() closes the menu silently.
        QTest::newRow("tap the dimmed area") << "dim" << true << false << QList<int>{} << true << QList<int>{1, -1};
        QTest::newRow("hidden by its screen") << "hide" << true << false << QList<int>{} << false << QList<int>{1, -1};
    }
    void endings()
    {
        QFETCH(QString, action);
        QFETCH(bool, closesOnChoice);
        QFETCH(bool, openAfter);
        QFETCH(QList<int>, chosenSignal);
        QFETCH(bool, dismissed);
        QFETCH(QList<int>, chosenAfter);

        // The sections are set before the chosen row: entriesAndChosenRows shows that new entries
        // clear the choice.
        OverlayMenu menu;
        menu.setSections({{"年级", kGrades}, {"科目", {{"0", "全科目"}, {"1", "语文"}}}});
        menu.setChosenIndex(0, 1);
        menu.setClosesOnChoice(closesOnChoice);
        QSignalSpy chosen(&menu, &OverlayMenu::chosen);
        QSignalSpy gone(&menu, &OverlayMenu::dismissed);
        // show() gives one open change and closing gives a second, so a closed menu shows 2
        // changes and an open one shows 1.
        QSignalSpy opened(&menu, &OverlayMenu::openChanged);
        // The answer goes out while the menu is still open (the receiver may reopen it).
        bool openWhenChosen = false;
        // Runs during the emission itself, so it records whether the menu was open before
        // closesOnChoice took effect.
        connect(&menu, &OverlayMenu::chosen, this, [&] { openWhenChosen = menu.isOpen(); });
        menu.show();
        QVERIFY(menu.isOpen());

        const QStringList parts = action.split(':');
        if (parts.at(0) == "choose")
            menu.choose(parts.at(1).toInt(), parts.at(2).toInt());
        else if (action == "dim")
            menu.tapDimmedArea();
        else
            menu.hide();

        QCOMPARE(menu.isOpen(), openAfter);
        QCOMPARE(opened.size(), openAfter ? 1 : 2);
        QCOMPARE(chosen.size(), chosenSignal.isEmpty() ? 0 : 1);
        if (!chosenSignal.isEmpty()) {
            QCOMPARE(chosen.at(0).at(0).toInt(), chosenSignal.at(0));
            QCOMPARE(chosen.at(0).at(1).toInt(), chosenSignal.at(1));
            QVERIFY(openWhenChosen);
        }
        QCOMPARE(gone.size(), dismissed ? 1 : 0);
        QCOMPARE(menu.chosenIndexes(), chosenAfter);

        // Closed, it takes no tap.
        if (!menu.isOpen()) {
            // These taps come after the menu has closed. The signal counts checked next must stay
            // as they were.
            menu.choose(0, 0);
            menu.tapDimmedArea();
            QCOMPARE(chosen.size(), chosenSignal.isEmpty() ? 0 : 1);
            QCOMPARE(gone.size(), dismissed ? 1 : 0);
        }
    }

    void entriesAndChosenRows()
    {
        OverlayMenu menu;
        menu.setEntries(kGrades);
        // The fourth entry is chosen in section 0.
        menu.setChosenIndex(0, 3);
        QCOMPARE(menu.chosenEntry().name, QString("五年级"));
        // An index out of range is not clamped; it leaves no choice, and chosenEntry() is then an
        // entry with an empty id.
        menu.setChosenIndex(0, 7);  // out of range: none
        QCOMPARE(menu.chosenIndex(), -1);
        QCOMPARE(menu.chosenEntry().id, QString());
        menu.setChosenIndex(0, 1);
        // New entries clear the choice.
        menu.setEntries(kGrades.mid(0, 2));
        QCOMPARE(menu.chosenIndexes(), QList<int>{-1});
        // The view form is a list of maps, one per section, each with an "entries" list of id/name
        // maps.
        const QVariantList view = menu.sectionsForView();
        QCOMPARE(view.size(), 1);
        const QVariantList entries = view.at(0).toMap().value("entries").toList();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.at(1).toMap().value("id").toString(), QString("3"));
        QCOMPARE(entries.at(1).toMap().value("name").toString(), QString("三年级"));
    }

    // The shared popup over a window: a list menu below a 64-point strip,
    // dimmed in the palette's half-alpha black; a tapped row chooses it and
    // closes; a tap on the dimmed area or the strip closes without choosing.
    void popupInTheWindow()
    {
        // Collects warnings for the whole test; the test fails at the end if any were caught.
        WarningCatcher warnings;
        // The QML types must be registered before the component below imports Kwendalor.Ui.
        QmlUi::registerQmlTypes();
        QQmlEngine engine;
        engine.addImportPath("qrc:/");
        QQuickWindow window;
        window.resize(375, 667);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        OverlayMenu menu;
        menu.setEntries(kGrades);
        menu.setChosenIndex(0, 0);
        QQmlComponent c(&engine);
        c.setData("import QtQuick\n"
                  "import Kwendalor.Ui\n"
                  "Item {\n"
                  "    id: root\n"
                  "    required property OverlayMenu menu\n"
                  "    anchors.fill: parent\n"
                  "    OverlayMenuPopup {\n"
                  "        menu: root.menu\n"
                  "        panelY: 64\n"
                  "        panelHeight: rows.contentHeight\n"
                  "        OverlayMenuList { id: rows; anchors.fill: parent; menu: root.menu }\n"
                  "    }\n"
                  "}\n",
                  QUrl("qrc:/t/Menu.qml"));
        // root owns the created item, so it is deleted before the window. setParentItem only
        // places it visually, and anchors.fill then sizes it to the content item.
        std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(
            c.createWithInitialProperties({{"menu", QVariant::fromValue<QObject *>(&menu)}})));
        QVERIFY2(root, qPrintable(c.errorString()));
        root->setParentItem(window.contentItem());

        QSignalSpy chosen(&menu, &OverlayMenu::chosen);
        QSignalSpy dismissed(&menu, &OverlayMenu::dismissed);
        // Before show() the dimmed area may not exist yet, or may exist but be hidden.
        QVERIFY(!findItem(window, "dimmedArea") || !findItem(window, "dimmedArea")->isVisible());

        // Open: the rows from 64 down, the first chosen, the rest dimmed.
        menu.show();
        // QTRY waits, because the popup's rows may appear only after later event processing.
        QTRY_VERIFY(findItem(window, "menuRow0") && findItem(window, "menuRow0")->isVisible());
        QQuickItem *dim = findItem(window, "dimmedArea");
        QVERIFY(dim && dim->isVisible());
        QCOMPARE(dim->property("color").value<QColor>(), LKColor::systemHalfAlphaBlackColor());
        // The dimmed area starts at panelY, below the 64-point strip, and so leaves the strip
        // uncovered.
        QCOMPARE(dim->mapToScene(QPointF(0, 0)).y(), 64.0);
        QQuickItem *row2 = findItem(window, "menuRow2");
        // The rows are 44 points tall, so row 2 starts at 64 + 88 = 152.
        QCOMPARE(row2->mapToScene(QPointF(0, 0)).y(), 64.0 + 2 * 44);
        // Renders the scene once before the synthetic clicks.
        window.grabWindow();

        // Tap the third row (一年级).
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(100, 64 + 2 * 44 + 20));
        // The click at y 172 falls inside row 2 (152 to 196), so the chosen signal carries row 2.
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(1).toInt(), 2);
        QVERIFY(!menu.isOpen());
        QTRY_VERIFY(!dim->isVisible());

        // Open again: the dimmed area below the rows, then the strip above them.
        for (const QPoint at : {QPoint(100, 600), QPoint(100, 30)}) {
            // The first pass taps y 600, below the four rows (which end at 64 + 176 = 240). The
            // second taps y 30, inside the strip above panelY.
            menu.show();
            QTRY_VERIFY(dim->isVisible());
            // Row 2, chosen by the earlier tap, shows this colour in its first child each time the
            // menu reopens.
            QCOMPARE(findItem(window, "menuRow2")->childItems().at(0)->property("color").value<QColor>(),
                     QColor("#FF9933"));
            QTest::mouseClick(&window, Qt::LeftButton, {}, at);
            QVERIFY(!menu.isOpen());
            QTRY_VERIFY(!dim->isVisible());
        }
        // Both taps outside the rows closed the menu without choosing anything, so row 2 stays
        // chosen.
        QCOMPARE(dismissed.size(), 2);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(menu.chosenIndex(), 2);
        QVERIFY2(warnings.lines().isEmpty(), qPrintable(warnings.lines().join('\n')));
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestOverlayMenu)
#include "tst_overlaymenu.moc"
