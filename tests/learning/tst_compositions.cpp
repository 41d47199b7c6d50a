// The composition albums and units in the real offscreen window against the
// fixture server: the album list's request by school level, its grade, version
// and volume facets on the shared chooser, its pull-down after a failure, and
// the unit accordion's rows through a table of tap sequences, with the pages
// its compositions and guidance buttons open.
#include "LearningTestSupport.h"

#include "JsonValue.h"
#include "LKZuoWenTableViewController.h"
#include "LKZuowenListTableViewController.h"
#include "UserDefaults.h"

#include <QJsonArray>
#include <QSignalSpy>

using namespace LearningTest;

namespace {
// Screen identifiers the harness opens by name: kAlbums for the album list and kUnits for the unit
// accordion.
const QString kAlbums = QStringLiteral("LKZuoWenTableViewController");
const QString kUnits = QStringLiteral("LKZuowenListTableViewController");

// Builds one album record as the fixture server sends it. Only the id and the three facet ids
// vary, so albums differ only in what the facets filter on; the name is "作文" plus the id, e.g.
// "作文31".
QJsonObject album(const QString &id, const QString &grade, const QString &version, const QString &volume)
{
    return {{"id", id}, {"name", "作文" + id}, {"image", ""},          {"grade_id", grade},
            {"version_id", version}, {"volume_id", volume}, {"count", "6"}, {"learn", "80"}};
}

// Grades 2, 1, 2; versions 1, 2, 2; volumes 2, 1, 2.
QJsonObject threeAlbums()
{
    // With these three albums, grade 2 keeps 31 and 33, version 2 keeps 32 and 33, and volume 1
    // keeps 32 alone, which are the results the facets table expects.
    return {{"state", 1}, {"list", QJsonArray{album("31", "2", "1", "2"), album("32", "1", "2", "1"), album("33", "2", "2", "2")}}};
}

// Turns each album's id into text, in the screen's order, so the ids compare as strings whatever
// JSON type the album carries.
QStringList shownIds(LKZuoWenTableViewController *screen)
{
    QStringList ids;
    for (const auto &a : screen->albums())
        ids << JsonValue::textForm(a->albumId);
    return ids;
}

// Takes each choice's "name" in order; a choice without one adds an empty string rather than being
// skipped.
QStringList names(const QJsonArray &choices)
{
    QStringList out;
    for (const QJsonValue &v : choices)
        out << v.toObject().value("name").toString();
    return out;
}

// Returns false if the refresh is still running when the shared timeout ends, so callers wrap it
// in QVERIFY.
bool settled(LKPagedList *list)
{
    return QTest::qWaitFor([list] { return !list->isHeaderRefreshing(); }, TestWaits::kWaitMs);
}

// The unit rows' arrows as the window shows them: "<row>:<rotation>" in row order.
QStringList arrowTurns(ScreenHarness &h, LKZuowenListTableViewController *screen)
{
    // Rendering first makes the delegates and their rotations match the model before the item tree
    // is walked.
    h.render();
    // Keyed by row, so the result comes out in row order and a row reached twice keeps a single
    // entry.
    QMap<int, QString> turns;
    // A std::function is used because the lambda has to call itself.
    const std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
        for (QQuickItem *child : item->childItems()) {
            // Only visible arrows that have a parent count; the row number is read from the parent
            // delegate's index property.
            if (child->objectName() == QLatin1String("unitArrow") && child->isVisible() && child->parentItem()) {
                const int row = child->parentItem()->property("index").toInt();
                turns.insert(row, QStringLiteral("%1:%2").arg(row).arg(child->rotation()));
            }
            // Recursion goes into every child, so arrows nested at any depth are found.
            collect(child);
        }
    };
    // If no unitList item exists the result is empty, and the comparison in accordion fails
    // instead of crashing.
    if (QQuickItem *list = LearningTest::findItem(screen->viewIfLoaded(), QStringLiteral("unitList")))
        collect(list);
    return turns.values();
}

// The accordion's rows: "U<unit>" (with "+" while open) and "C<unit>.<entry>".
QStringList accordionRows(LKZuowenListTableViewController *screen)
{
    QStringList out;
    // A MainCell record is a unit, written "U3+" while unit 3 is open; any other record is a
    // composition, written with its father unit and its own index, e.g. "C3.1".
    for (const LKZuowenRowRecord &r : screen->dataArray()->records())
        out << (r.cell == "MainCell" ? "U" + QString::number(r.indexpath) + (r.isAttached ? "+" : "")
                                     : "C" + QString::number(r.fatherIndex) + "." + QString::number(r.indexpath));
    return out;
}
}

class TestCompositions : public QObject
{
    Q_OBJECT

    LKZuoWenTableViewController *openAlbums(ScreenHarness &h, bool primary)
    {
        return h.openScreen<LKZuoWenTableViewController>(kAlbums, {{"primary", primary}}, false);
    }
    LKZuowenListTableViewController *openUnits(ScreenHarness &h, const QString &albumid = "31")
    {
        // Returns nullptr if the screen, its view or its first rows never arrive, so callers only
        // need to QVERIFY the pointer.
        auto *screen = h.push<LKZuowenListTableViewController>(kUnits, {{"albumid", albumid}, {"title", "三年级作文"}}, false);
        if (!screen || !h.waitForView(screen))
            return nullptr;
        // Waiting for rows means tap sequences run against a loaded list. A failed load never gets
        // past this wait, which is why aFailedUnitListStaysEmpty pushes the screen itself.
        if (!QTest::qWaitFor([screen] { return screen->dataArray()->rowCount() > 0; }, TestWaits::kWaitMs))
            return nullptr;
        return screen;
    }

private slots:
    void initTestCase()
    {
        registerAllScreens();
        ScreenHarness::standIn("LKZuoWenDetailViewController");
        ScreenHarness::standIn("LKZuoWenZhiDaoViewController");
        ScreenHarness::failOnQmlWarnings();
    }
    // Clears the shared chooser and menus before each test so that a delegate or chosen row from
    // one test does not carry into the next.
    void init() { forgetSharedMenus(); }

    void albumsByLevelWithTheirNames_data()
    {
        QTest::addColumn<bool>("primary");
        QTest::newRow("primary school") << true;
        QTest::newRow("middle school") << false;
    }
    void albumsByLevelWithTheirNames()
    {
        QFETCH(bool, primary);
        ScreenHarness h;
        storeLookupLists();
        auto *screen = openAlbums(h, primary);
        QVERIFY(screen);
        // The album request must carry the level flag unchanged, true for primary and false for
        // middle school.
        QCOMPARE(h.server.requestsFor("article_album").first().json.value("primary"), QJsonValue(primary));
        QCOMPARE(screen->albums().size(), 8);
        // Facet texts are names looked up through the lists stored by storeLookupLists, not the
        // raw ids the albums carry.
        QCOMPARE(ScreenHarness::role(screen->list()->model(), 0, "grade").toString(), QStringLiteral("小学"));
        QCOMPARE(ScreenHarness::role(screen->list()->model(), 0, "version").toString(), QStringLiteral("人教版"));
        QCOMPARE(ScreenHarness::role(screen->list()->model(), 1, "volume").toString(), QStringLiteral("下册"));
        // The menu button of the bar does nothing.
        QCOMPARE(screen->navigationItem()->rightBarButtonItems().size(), 1);
        // After the trigger the album screen is still on top, so nothing was pushed.
        screen->navigationItem()->rightBarButtonItems().first()->trigger();
        QCOMPARE(top(h), screen);
    }

    void facets_data()
    {
        QTest::addColumn<QStringList>("choices");  // "tag:id" in order
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("gradeRow");  // the grade chooser's orange row afterwards
        // A tag of 0 means grade, 1 version and 2 volume. Grade id 2 sits at row 1 of the grade
        // chooser (全部, 初中, 小学), so its gradeRow is 1, while grade 1 gives row 2.
        QTest::newRow("a grade") << QStringList{"0:2"} << QStringList{"31", "33"} << 1;
        QTest::newRow("a grade and a version") << QStringList{"0:2", "1:2"} << QStringList{"33"} << 1;
        QTest::newRow("a volume") << QStringList{"2:1"} << QStringList{"32"} << 0;
        // Choosing id 0 (全部) for grade clears only the grade; version 2 still applies and keeps 32
        // and 33.
        QTest::newRow("全部 turns one facet off") << QStringList{"0:2", "1:2", "0:0"} << QStringList{"32", "33"} << 0;
        QTest::newRow("the other grade") << QStringList{"0:1"} << QStringList{"32"} << 2;
    }
    void facets()
    {
        QFETCH(QStringList, choices);
        QFETCH(QStringList, shown);
        QFETCH(int, gradeRow);
        ScreenHarness h;
        storeLookupLists();
        h.server.onAction("article_album", FixtureServer::json(threeAlbums()));
        auto *screen = openAlbums(h, true);
        QVERIFY(screen);
        // Each facet list starts with 全部, followed by the stored names.
        QCOMPARE(names(screen->articlegrades()), (QStringList{"全部", "初中", "小学"}));
        QCOMPARE(names(screen->articleversions()), (QStringList{"全部", "人教版", "苏教版"}));
        QCOMPARE(names(screen->articlevolumes()), (QStringList{"全部", "下册", "上册"}));
        LKDiandufenleiTableView *chooser = LKDiandufenleiTableView::shared();
        for (const QString &c : choices) {
            const int tag = c.section(':', 0, 0).toInt();
            // The header button's tag picks the facet, and the shared chooser must open with this
            // screen as its delegate.
            screen->clickedHeaderButton(tag);
            QVERIFY(chooser->isShown());
            QCOMPARE(chooser->delegateObject(), screen);
            int row = -1;
            // The loop searches the chooser's current entries for the requested id; if the id is
            // missing, row stays -1 and the check below fails.
            for (int i = 0; i < chooser->fenleis().size(); ++i)
                if (chooser->fenleis().at(i).toObject().value("id").toString() == c.section(':', 1))
                    row = i;
            QVERIFY(row >= 0);
            chooser->didSelectRowAtIndex(row);
        }
        QCOMPARE(shownIds(screen), shown);
        // The chooser shows the facets' choices in the window, the chosen row orange.
        QVERIFY(click(h, "filterButton0"));
        QVERIFY(findInWindow(h, "chooserRows"));
        // The first filter button reopens the grade chooser, whose highlighted row must match the
        // grade chosen last.
        QCOMPARE(chooser->menu()->chosenIndex(), gradeRow);
        // Closes the menu before the refresh so it does not stay over the list.
        chooser->menu()->tapDimmedArea();
        // A pull-down shows every album again.
        screen->headerRereshing();
        // The albums are read only after the refresh has ended, or the old filtered list would be
        // compared.
        QVERIFY(settled(screen->list()));
        QCOMPARE(shownIds(screen), (QStringList{"31", "32", "33"}));
    }

    void aFailedPullDownEnds()
    {
        // Capturing starts before the harness is made so the start-up log line is not missed.
        LogCapture startUp;
        ScreenHarness h;
        QTRY_VERIFY(startUp.contains("appInitCallback:"));  // the Courses tab's start-up answer is stored
        bool fail = true;
        // The handler reads fail by reference, so setting it to false later changes the next
        // answer without registering a new handler.
        h.server.onAction("article_album", [&fail](const FixtureServer::Request &) {
            return fail ? FixtureServer::text("", "text/plain", 503) : FixtureServer::json(threeAlbums());
        });
        auto *screen = openAlbums(h, true);
        QVERIFY(screen);
        QCOMPARE(screen->albums().size(), 0);
        // After a failed load there are no facet choices at all, not even 全部.
        QCOMPARE(names(screen->articlegrades()), QStringList{});
        // Removing the stored grade list before the retry shows how names come out when no lookup
        // list is stored.
        h.env->defaults->remove("article_grade_class");
        fail = false;
        screen->headerRereshing();
        QVERIFY(settled(screen->list()));
        QCOMPARE(screen->albums().size(), 3);
        // No grade list stored: 全部 alone and empty names.
        QCOMPARE(names(screen->articlegrades()), QStringList{"全部"});
        QCOMPARE(ScreenHarness::role(screen->list()->model(), 0, "grade").toString(), QString());
    }

    void accordion_data()
    {
        QTest::addColumn<QList<int>>("taps");  // rows tapped, in order
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("lastChanges");  // rows removed ("-a..b") and inserted ("+a..b") by the last tap
        // The unit list has five units, all closed when it first loads.
        const QStringList closed{"U0", "U1", "U2", "U3", "U4"};
        QTest::newRow("nothing open") << QList<int>{} << closed << -1 << QStringList{};
        QTest::newRow("the first unit opens")
            << QList<int>{0} << QStringList{"U0+", "C0.0", "C0.1", "U1", "U2", "U3", "U4"} << 0 << QStringList{"+1..2"};
        QTest::newRow("and closes") << QList<int>{0, 0} << closed << -1 << QStringList{"-1..2"};
        QTest::newRow("and opens again")
            << QList<int>{0, 0, 0} << QStringList{"U0+", "C0.0", "C0.1", "U1", "U2", "U3", "U4"} << 0
            << QStringList{"+1..2"};
        // After unit 0 opens, row 5 is unit 3. Closing unit 0 removes rows 1 to 2, so unit 3 moves
        // up to row 3, and its three compositions are inserted at rows 4 to 6.
        QTest::newRow("another unit below the open one")
            << QList<int>{0, 5} << QStringList{"U0", "U1", "U2", "U3+", "C3.0", "C3.1", "C3.2", "U4"} << 3
            << QStringList{"-1..2", "+4..6"};
        // Tapping unit 1 while unit 3 is open first removes rows 4 to 6, then inserts its one
        // composition at row 2.
        QTest::newRow("another unit above the open one")
            << QList<int>{3, 1} << QStringList{"U0", "U1+", "C1.0", "U2", "U3", "U4"} << 1
            << QStringList{"-4..6", "+2..2"};
        // A unit without compositions is still marked open and selected, but no rows are inserted.
        QTest::newRow("a unit without compositions") << QList<int>{2} << QStringList{"U0", "U1", "U2+", "U3", "U4"} << 2
                                                     << QStringList{};
    }
    void accordion()
    {
        QFETCH(QList<int>, taps);
        QFETCH(QStringList, rows);
        QFETCH(int, selected);
        QFETCH(QStringList, lastChanges);
        ScreenHarness h;
        auto *screen = openUnits(h);
        QVERIFY(screen);
        QCOMPARE(h.server.requestsFor("article_unit").first().json.value("id"), QJsonValue("31"));
        QStringList changes;
        // The context object is destroyed before the harness, so these connections are cut before
        // the screen goes away.
        QObject context;
        connect(screen->dataArray(), &QAbstractItemModel::rowsRemoved, &context,
                [&changes](const QModelIndex &, int a, int b) { changes << QStringLiteral("-%1..%2").arg(a).arg(b); });
        connect(screen->dataArray(), &QAbstractItemModel::rowsInserted, &context,
                [&changes](const QModelIndex &, int a, int b) { changes << QStringLiteral("+%1..%2").arg(a).arg(b); });
        for (int row : taps) {
            // Cleared before every tap so that only the last tap's changes are compared.
            changes.clear();
            screen->didSelectRowAtIndex(row);
        }
        QCOMPARE(accordionRows(screen), rows);
        QCOMPARE(screen->selectedIndexpath(), selected);
        QCOMPARE(changes, lastChanges);
        // The rows' heights, and the open unit's arrow turned in the window.
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(ScreenHarness::role(screen->dataArray(), i, "rowHeight").toDouble(), rows.at(i).startsWith("U") ? 40.0 : 30.0);
        // With nothing selected, row 0 is checked to be not open.
        QCOMPARE(ScreenHarness::role(screen->dataArray(), selected < 0 ? 0 : selected, "isAttached").toBool(), selected >= 0);
        // As drawn: the open unit's arrow turned a quarter (once its half-second
        // turn has run), every other unit's arrow as it was.
        QStringList turns;
        // Expected turns are 90 for the open unit and 0 for every other unit, keyed by the row's
        // place in the list.
        for (int i = 0; i < rows.size(); ++i)
            if (rows.at(i).startsWith("U"))
                turns << QStringLiteral("%1:%2").arg(i).arg(rows.at(i).endsWith("+") ? 90 : 0);
        // QTRY_COMPARE retries because the rotation animates over time.
        QTRY_COMPARE(arrowTurns(h, screen), turns);
    }

    void compositionRowsAndTheirPages()
    {
        ScreenHarness h;
        // Topic and type lookups are stored from the sample answer so rows can build texts such as
        // "写人、记叙文".
        h.env->defaults->setValue("article_topics", ScreenHarness::samples().answerFor({{"action", "article_search_init"}}).value("topic_class"));
        h.env->defaults->setValue("article_types", ScreenHarness::samples().answerFor({{"action", "article_search_init"}}).value("type_class"));
        LogCapture log;
        auto *screen = openUnits(h);
        QVERIFY(screen);
        QTRY_VERIFY(log.contains("MainCell"));  // each row the view shows is written to the log
        // Opening unit 0 inserts its composition rows, which must be drawn as AttachedCell.
        screen->didSelectRowAtIndex(0);
        h.render();
        QVERIFY(log.contains("AttachedCell"));
        QCOMPARE(ScreenHarness::role(screen->dataArray(), 0, "title").toString(), QStringLiteral("第一单元 写人"));
        QCOMPARE(ScreenHarness::role(screen->dataArray(), 1, "title").toString(), QStringLiteral("我的好朋友"));
        QCOMPARE(ScreenHarness::role(screen->dataArray(), 1, "countText").toString(), QStringLiteral("(浏览12)"));
        QCOMPARE(ScreenHarness::role(screen->dataArray(), 1, "typeText").toString(), QStringLiteral("写人、记叙文"));
        QCOMPARE(ScreenHarness::role(screen->dataArray(), 2, "countText").toString(), QStringLiteral("(浏览0)"));

        // The detail button opens the unit's guidance and leaves the accordion as it is.
        screen->touchedDetailButtonAtIndex(3);
        auto *guidance = qobject_cast<StandInScreen *>(top(h));
        QVERIFY(guidance);
        QCOMPARE(guidance->identifier(), QStringLiteral("LKZuoWenZhiDaoViewController"));
        QCOMPARE(guidance->unitid.toString(), QStringLiteral("312"));
        QVERIFY(log.contains("显示习作指导界面"));
        h.pop();
        // The pop returns to an accordion that is still open as before.
        QCOMPARE(accordionRows(screen), (QStringList{"U0+", "C0.0", "C0.1", "U1", "U2", "U3", "U4"}));

        // A composition opens its page.
        log.lines.clear();
        // Row 2 is the second composition of unit 0.
        screen->didSelectRowAtIndex(2);
        auto *page = qobject_cast<StandInScreen *>(top(h));
        QVERIFY(page);
        QCOMPARE(page->identifier(), QStringLiteral("LKZuoWenDetailViewController"));
        QCOMPARE(page->partid.toString(), QStringLiteral("3112"));
        // The log writes a marker line followed by the part id on the next line.
        const int at = int(log.lines.indexOf("显示作文页"));
        QVERIFY(at >= 0);
        QCOMPARE(log.lines.value(at + 1), QStringLiteral("3112"));
    }

    void aFailedUnitListStaysEmpty()
    {
        ScreenHarness h;
        // A state 0 answer is treated as a failed load.
        h.server.onAction("article_unit", FixtureServer::json({{"state", 0}, {"result", "无"}}));
        LogCapture log;
        auto *screen = h.push<LKZuowenListTableViewController>(kUnits, {{"albumid", "31"}}, false);
        QVERIFY(screen && h.waitForView(screen));
        // Waiting for the request's log line makes sure the answer was handled before the empty
        // list is checked.
        QTRY_VERIFY(log.contains("zuowenListWithAlbumId===>"));
        QCOMPARE(screen->dataArray()->rowCount(), 0);
        // A tap on an empty list leaves the selection at -1.
        screen->didSelectRowAtIndex(0);
        QCOMPARE(screen->selectedIndexpath(), -1);
    }
};

QTEST_MAIN(TestCompositions)
#include "tst_compositions.moc"
