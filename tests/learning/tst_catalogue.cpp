// The textbook catalogue in the real offscreen window against the fixture
// server and the virtual clock: the album list's filters on the shared chooser
// and its sort menu, its pull-down (also after a failure), and the parts list:
// order, texts, taps by download state, deleting, following downloads that run
// while it is opened again, and its reports shown once a frame.
#include "LearningTestSupport.h"
#include "LKColor.h"

#include "BookPackageBuilder.h"
#include "BookStorage.h"
#include "JsonValue.h"
#include "LKBookpartTableViewController.h"
#include "LKDianduTableViewController.h"
#include "LearningLists.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "PageAppViewController.h"
#include "RVDownloadManager.h"
#include "UserDefaults.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <QSignalSpy>

using namespace LearningTest;

namespace {
// The storyboard identifiers the screens are made from: kAlbums for the album list opened by
// openAlbums, kParts for the parts list pushed by openParts.
const QString kAlbums = QStringLiteral("LKDianduTableViewController");
const QString kParts = QStringLiteral("LKBookpartTableViewController");

// One entry of the book_album answer: the name is 册 followed by the id, the picture is empty and
// count is always "8"; grade, subject and publisher are numeric ids looked up in the stored lists,
// and learn is the learners' count as text.
QJsonObject album(const QString &id, int grade, int subject, int press, const QString &learn)
{
    return {{"id", id},           {"name", "册" + id},       {"image", ""},       {"grade_id", grade},
            {"subject_id", subject}, {"press_id", press},    {"learn", learn},    {"count", "8"}};
}

// Four albums: grades 3, 1, 3, 2 (in that order), subjects 1, 2, 2, 3, publishers 2, 1, 1, 3.
QJsonObject fourAlbums()
{
    // As the sortOrders cases expect, every order runs high to low with ties kept in server order:
    // by id 12, 7, 5, 3; by learners 120, 35, 9, 0 gives 5, 7, 12, 3; by subject 3, 2, 2, 1 gives
    // 3, 12, 7, 5.
    return {{"state", 1},
            {"list", QJsonArray{album("5", 3, 1, 2, "120"), album("12", 1, 2, 1, "9"), album("7", 3, 2, 1, "35"),
                                album("3", 2, 3, 3, "0")}}};
}

// The ids of the albums the screen holds now, in its order and in text form, so filter and sort
// results compare as plain string lists.
QStringList shownIds(LKDianduTableViewController *screen)
{
    QStringList ids;
    for (const auto &a : screen->albums())
        ids << JsonValue::textForm(a->albumid);
    return ids;
}

// The names of a filter's choices in their order; the first is 全部 in every case the tests check.
QStringList choiceNames(const QJsonArray &choices)
{
    QStringList names;
    for (const QJsonValue &v : choices)
        names << v.toObject().value("name").toString();
    return names;
}

// The requests for the file at path (the downloads of one package).
int requestsTo(const ScreenHarness &h, const QString &path)
{
    // Counts only requests whose path is exactly this one, so each download attempt of one package
    // counts once: a paused download resumed by a tap makes it 2.
    int n = 0;
    for (const FixtureServer::Request &r : h.server.requests())
        n += r.path == path.toUtf8() ? 1 : 0;
    return n;
}

bool settled(LKPagedList *list)
{
    // True once the pull-down header has stopped refreshing, false if it still refreshes after
    // TestWaits::kWaitMs.
    return QTest::qWaitFor([list] { return !list->isHeaderRefreshing(); }, TestWaits::kWaitMs);
}

// A tap on the chooser's row whose id is id (as the pupil would).
bool choose(int tag, const QString &id, LKDianduTableViewController *screen)
{
    // The header button opens the shared chooser on the filter of that tag. It gives false when
    // the chooser is not shown, shows another filter, has no row with that id, or stays open after
    // the pick. In the data below, an id of "0" picks the 全部 row.
    screen->clickedHeaderButton(tag);
    LKDiandufenleiTableView *chooser = LKDiandufenleiTableView::shared();
    if (!chooser->isShown() || chooser->tag() != tag)
        return false;
    for (int row = 0; row < chooser->fenleis().size(); ++row)
        if (chooser->fenleis().at(row).toObject().value("id").toString() == id) {
            chooser->didSelectRowAtIndex(row);
            return !chooser->isShown();
        }
    return false;
}
}

// The books folder is the temporary folder m_books for the whole run, set in initTestCase and
// reset to empty in cleanupTestCase.
class TestCatalogue : public QObject
{
    Q_OBJECT

    QTemporaryDir m_books;

    LKDianduTableViewController *openAlbums(ScreenHarness &h)
    {
        // The aubumid property "1" comes back as the class member of the book_album request, as
        // filterChoicesFollowTheAlbums checks.
        return h.openScreen<LKDianduTableViewController>(kAlbums, {{"aubumid", "1"}}, false);
    }

    // A book package served at path; the first answer stops after stallAfter bytes (-1: never).
    QByteArray servePackage(ScreenHarness &h, const QString &path, const QString &partid, qint64 stallAfter,
                            int extraBytes = 0)
    {
        // The package is built with the salt and password of the test settings, so it matches what
        // the app under test is set up with; the reader later shows its 3 pages.
        const QJsonObject settings = TestEnvironment::testSettings();
        BookPackageBuilder b = BookPackageBuilder::standard(partid, settings.value("fileNameSalt").toString(),
                                                            settings.value("packagePassword").toString());
        // Extra bytes go in as a noise entry drawn from a fixed seed (7), so a larger package is
        // the same in each run; reportsAreShownOnceAFrameInTheirRowsOnly adds 3 MiB this way.
        if (extraBytes > 0) {
            QByteArray noise(extraBytes, Qt::Uninitialized);
            QRandomGenerator rng(7);
            for (char &c : noise)
                c = char(rng.bounded(256));
            b.addEntry("noise.bin", noise);
        }
        // Each part builds in its own work-<partid> folder under the harness folder.
        const QByteArray package = b.package(h.env->dir.path() + "/work-" + partid);
        // The counter is shared by every copy of the handler the server keeps. Only the first
        // answer stalls, and only when stallAfter is 0 or more; later answers, such as a resume,
        // run on. A stalled answer goes on once h.server.release() is called.
        auto served = std::make_shared<int>(0);
        h.server.onPath(path, [package, stallAfter, served](const FixtureServer::Request &r) {
            FixtureServer::Reply reply = FixtureServer::file(r, package);
            if ((*served)++ == 0 && stallAfter >= 0)
                reply.stallAfterBytes = stallAfter;
            return reply;
        });
        // Returned so a test can work out the stall point as a fraction, e.g. 3000.0 /
        // package.size().
        return package;
    }

    // The parts answer of album 21: parts named by their partids, each its own package.
    void serveParts(ScreenHarness &h, const QStringList &partids)
    {
        // Each part points at /books/<id>.dd on the fixture server and weighs 53248 bytes, that is
        // 53248 / 1024 = 52 KB, shown as "52.00" and "KB".
        QJsonArray list;
        for (const QString &id : partids)
            list.append(QJsonObject{{"id", id}, {"name", "第" + id + "课"}, {"parent", "21"},
                                    {"url", h.server.url("/books/" + id + ".dd").toString()}, {"size", 53248}});
        h.server.onAction("book_part", FixtureServer::json({{"state", 1}, {"list", list}}));
    }

    LKBookpartTableViewController *openParts(ScreenHarness &h)
    {
        // Null when the screen is not shown, or shows no row within TestWaits::kWaitMs.
        auto *screen = h.push<LKBookpartTableViewController>(kParts, {{"albumid", "21"}, {"title", "语文"}}, false);
        if (!screen || !h.waitForView(screen))
            return nullptr;
        if (!QTest::qWaitFor([screen] { return screen->rows()->rowCount() > 0; }, TestWaits::kWaitMs))
            return nullptr;
        return screen;
    }

    static QString stateText(ScreenHarness &h, LKBookpartTableViewController *screen, int row)
    {
        // Used inside QTRY_COMPARE, so each retry lets one more 16 ms frame pass on the virtual
        // clock before the row is read.
        frame(h);  // what was reported is shown with the next frame
        return ScreenHarness::role(screen->partsModel(), row, "stateText").toString();
    }

    QString urlOf(ScreenHarness &h, const QString &partid) const
    {
        // The same url serveParts gave the part; the download manager is asked about a part by
        // this url.
        return h.server.url("/books/" + partid + ".dd").toString();
    }

private slots:
    void initTestCase()
    {
        registerAllScreens();
        ScreenHarness::failOnQmlWarnings();
        QVERIFY(m_books.isValid());
        BookStorage::setBooksFolder(m_books.path());
    }
    void cleanupTestCase() { BookStorage::setBooksFolder(QString()); }
    // New shared menus in each case, so a chooser left open or a choice made in one case does not
    // carry into the next.
    void init() { forgetSharedMenus(); }

    // ---- the album list ----

    void filterChoicesFollowTheAlbums()
    {
        LogCapture startUp;
        ScreenHarness h;
        // storeLookupLists runs after this, so its lists are the last stored before the album list
        // opens.
        QTRY_VERIFY(startUp.contains("appInitCallback:"));  // the Courses tab's start-up answer is stored
        storeLookupLists();
        h.server.onAction("book_album", FixtureServer::json(fourAlbums()));
        auto *screen = openAlbums(h);
        QVERIFY(screen);
        QCOMPARE(h.server.requestsFor("book_album").value(0).json.value("class"), QJsonValue("1"));
        // Each filter offers 全部, then the values among the albums in their first order.
        QCOMPARE(choiceNames(screen->bookgrades()), (QStringList{"全部", "三年级", "一年级", "二年级"}));
        QCOMPARE(choiceNames(screen->booksubjects()), (QStringList{"全部", "语文", "数学", "英语"}));
        QCOMPARE(choiceNames(screen->bookpresses()), (QStringList{"全部", "北京师范大学出版社", "人民教育出版社", "江苏教育出版社"}));
        // The rows show the grade and publisher names taken from the stored lookup lists, not the
        // ids.
        QCOMPARE(roleColumn(screen->list()->model(), "grade"), (QStringList{"三年级", "一年级", "三年级", "二年级"}));
        QCOMPARE(roleColumn(screen->list()->model(), "press").value(0), QStringLiteral("北京师范大学出版社"));

        // The chooser over the window, from the filter button; its first row orange
        // while nothing is chosen; a tap on a row filters and closes it.
        QVERIFY(click(h, "filterButton0"));
        // Tag 0 is the grade filter; while nothing is chosen, chosenIndex 0 is the 全部 row.
        LKDiandufenleiTableView *chooser = LKDiandufenleiTableView::shared();
        QVERIFY(chooser->isShown());
        QCOMPARE(chooser->tag(), 0);
        QCOMPARE(chooser->menu()->chosenIndex(), 0);
        QVERIFY(findInWindow(h, "chooserRows"));
        // The rows read 全部, 三年级, 一年级, 二年级, so menuRow2 is 一年级; only album 12 has grade 1, and
        // currentgrade holds that id.
        QVERIFY(click(h, "menuRow2"));  // 一年级
        QVERIFY(!chooser->isShown());
        QCOMPARE(shownIds(screen), QStringList{"12"});
        QCOMPARE(screen->currentgrade(), QStringLiteral("1"));
        // Opened again it marks the choice.
        screen->clickedHeaderButton(0);
        // chosenIndex 2 is the row picked above; tapping the dimmed area closes the chooser
        // without another choice.
        QCOMPARE(chooser->menu()->chosenIndex(), 2);
        chooser->menu()->tapDimmedArea();
        QVERIFY(!chooser->isShown());
        QCOMPARE(shownIds(screen), QStringList{"12"});

        // Without stored lists every filter offers 全部 alone and names are empty.
        h.env->defaults->remove("book_grade");
        screen->headerRereshing();
        QVERIFY(settled(screen->list()));
        QCOMPARE(choiceNames(screen->bookgrades()), QStringList{"全部"});
    }

    void filters_data()
    {
        QTest::addColumn<QStringList>("choices");  // "tag:id" in order
        QTest::addColumn<QStringList>("shown");
        // Worked through fourAlbums: grade 3 keeps 5 and 7; adding subject 2 leaves 7; publisher 1
        // keeps 12 and 7, then grade 1 leaves 12; grade 3 with publisher 2 keeps 5, and 全部 on
        // grade keeps publisher 2's 5; grade 2 with subject 1 keeps nothing.
        QTest::newRow("one grade") << QStringList{"0:3"} << QStringList{"5", "7"};
        QTest::newRow("grade and subject") << QStringList{"0:3", "1:2"} << QStringList{"7"};
        QTest::newRow("publisher, then grade") << QStringList{"2:1", "0:1"} << QStringList{"12"};
        QTest::newRow("全部 removes that filter only") << QStringList{"0:3", "2:2", "0:0"} << QStringList{"5"};
        QTest::newRow("every filter on 全部") << QStringList{"0:0", "1:0", "2:0"} << QStringList{"5", "12", "7", "3"};
        QTest::newRow("nothing passes") << QStringList{"0:2", "1:1"} << QStringList{};
    }
    void filters()
    {
        QFETCH(QStringList, choices);
        QFETCH(QStringList, shown);
        ScreenHarness h;
        storeLookupLists();
        h.server.onAction("book_album", FixtureServer::json(fourAlbums()));
        auto *screen = openAlbums(h);
        QVERIFY(screen);
        for (const QString &c : choices)
            QVERIFY2(choose(c.section(':', 0, 0).toInt(), c.section(':', 1), screen), qPrintable(c));
        QCOMPARE(shownIds(screen), shown);

        // A pull-down shows every album again in the server's order; the choices stay remembered.
        const QString grade = screen->currentgrade();
        screen->headerRereshing();
        QVERIFY(settled(screen->list()));
        QCOMPARE(shownIds(screen), (QStringList{"5", "12", "7", "3"}));
        QCOMPARE(screen->currentgrade(), grade);
    }

    void sortOrders_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("默认排序: album id") << 0 << QStringList{"12", "7", "5", "3"};
        QTest::newRow("分类排序: subject") << 1 << QStringList{"3", "12", "7", "5"};
        QTest::newRow("版本排序: publisher") << 2 << QStringList{"3", "5", "12", "7"};
        QTest::newRow("年级排序: grade") << 3 << QStringList{"5", "7", "3", "12"};
        QTest::newRow("热度排序: learners") << 4 << QStringList{"5", "7", "12", "3"};
        QTest::newRow("完成度排序: unchanged") << 5 << QStringList{"5", "12", "7", "3"};
    }
    void sortOrders()
    {
        QFETCH(int, row);
        QFETCH(QStringList, order);
        ScreenHarness h;
        storeLookupLists();
        h.server.onAction("book_album", FixtureServer::json(fourAlbums()));
        auto *screen = openAlbums(h);
        QVERIFY(screen);
        // A notification without an object adds 1 and one with an object adds 100, so a count of 1
        // proves exactly one notification, without an object.
        int hides = 0;
        QObject context;
        NotificationCenter::defaultCenter().addObserver(&context, Notifications::paixuhide,
                                                        [&hides](const QVariant &o) { hides += o.isNull() ? 1 : 100; });
        // The menu button of the navigation bar opens the menu with its six entries.
        QCOMPARE(screen->navigationItem()->rightBarButtonItems().size(), 1);
        // The navigation bar has one button here, so the first is the sort menu's.
        screen->navigationItem()->rightBarButtonItems().first()->trigger();
        LKPaixuTableView *menu = screen->sortMenu();
        QVERIFY(menu->isShown());
        // Six entries, matching rows 0 to 5 of sortOrders_data.
        QCOMPARE(menu->menu()->sections().value(0).entries.size(), 6);
        QVERIFY(findInWindow(h, "sortRows"));
        QVERIFY(click(h, "menuRow" + QString::number(row)));
        QVERIFY(!menu->isShown());
        QCOMPARE(hides, 1);
        QCOMPARE(shownIds(screen), order);

        // A filter choice shows the server's order again.
        QVERIFY(choose(1, "0", screen));
        QCOMPARE(shownIds(screen), (QStringList{"5", "12", "7", "3"}));
        // Closed without choosing, the menu changes nothing.
        screen->menuLand();
        menu->menu()->tapDimmedArea();
        QCOMPARE(hides, 2);
        QCOMPARE(shownIds(screen), (QStringList{"5", "12", "7", "3"}));
    }

    // Three failures of the first answer: state 0 with a message, an HTTP 500 with an empty body,
    // and a JSON answer cut after 5 bytes.
    void aFailedPullDownEndsSoThePupilCanPullAgain_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("refused state") << "state";
        QTest::newRow("HTTP 500") << "500";
        QTest::newRow("cut off") << "cut";
    }
    void aFailedPullDownEndsSoThePupilCanPullAgain()
    {
        QFETCH(QString, failure);
        ScreenHarness h;
        storeLookupLists();
        bool fail = true;
        // The handler reads fail and failure by reference, so setting fail to false later changes
        // the next answer.
        h.server.onAction("book_album", [&](const FixtureServer::Request &) {
            FixtureServer::Reply reply = FixtureServer::json(fourAlbums());
            if (!fail)
                return reply;
            if (failure == "state")
                return FixtureServer::json({{"state", 0}, {"result", "稍后再试"}});
            if (failure == "500")
                return FixtureServer::text("", "text/plain", 500);
            reply.cutAfterBytes = 5;
            return reply;
        });
        auto *screen = openAlbums(h);
        QVERIFY(screen);  // the header has ended
        QCOMPARE(screen->albums().size(), 0);
        // None of these failures raises an alert.
        QVERIFY(h.alertMessages().isEmpty());
        fail = false;
        screen->headerRereshing();
        QVERIFY(settled(screen->list()));
        // The second pull-down is a new request and its full answer fills the list.
        QCOMPARE(h.server.requestsFor("book_album").size(), 2);
        QCOMPARE(screen->albums().size(), 4);
    }

    // ---- the parts list ----

    void partsInIntegerOrderWithTheirTexts()
    {
        ScreenHarness h;
        // Sorted as integers they are 2, 9, 10, 100; as strings they would be 10, 100, 2, 9.
        serveParts(h, {"10", "9", "100", "2"});
        auto *screen = openParts(h);
        QVERIFY(screen);
        QCOMPARE(roleColumn(screen->partsModel(), "name"), (QStringList{"第2课", "第9课", "第10课", "第100课"}));
        QCOMPARE(roleColumn(screen->partsModel(), "stateText"), QStringList(4, "未下载"));
        QCOMPARE(ScreenHarness::role(screen->partsModel(), 0, "sizeNumber").toString(), QStringLiteral("52.00"));
        QCOMPARE(ScreenHarness::role(screen->partsModel(), 0, "sizeUnit").toString(), QStringLiteral("KB"));
        QCOMPARE(ScreenHarness::role(screen->partsModel(), 0, "progress").toDouble(), 0.0);
    }

    void stateTexts_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");
        // States 0 to 3 each have their own text; any other value, such as 7, reads 未下载 like 3.
        QTest::newRow("0") << 0 << "正在下载...";
        QTest::newRow("1") << 1 << "暂停中";
        QTest::newRow("2") << 2 << "下载完成";
        QTest::newRow("3") << 3 << "未下载";
        QTest::newRow("anything else") << 7 << "未下载";
    }
    void stateTexts()
    {
        QFETCH(int, state);
        QFETCH(QString, text);
        QCOMPARE(LKBookpartTableViewController::getTitleWithDownloadState(state), text);
        // A complete part reads 下载完成 whatever the state.
        LKListModelOf<LKBookpartRow> model(LKBookpartTableViewCell::partRoles());
        auto row = std::make_shared<LKBookpartRow>();
        row->part = std::make_shared<LKBookPart>();
        row->state = state;
        model.setRows({row});
        QCOMPARE(model.value(0, "stateText").toString(), text);
        row->complete = true;
        QCOMPARE(model.value(0, "stateText").toString(), QStringLiteral("下载完成"));
    }

    void sizeTextColours_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("orange");
        QTest::addColumn<QString>("plain");
        // The number part is the orange text and the unit the plain one: "3.2MB" gives 3.2 and MB.
        // A single character, even "5", is all unit, and an empty text gives two empty parts.
        QTest::newRow("megabytes") << "3.2MB" << "3.2" << "MB";
        QTest::newRow("kilobytes") << "50.64KB" << "50.64" << "KB";
        QTest::newRow("one character") << "5" << "" << "5";
        QTest::newRow("the unit alone") << "KB" << "" << "KB";
        QTest::newRow("empty (1 GB and more)") << "" << "" << "";
    }
    void sizeTextColours()
    {
        QFETCH(QString, size);
        QFETCH(QString, orange);
        QFETCH(QString, plain);
        const LearningLists::SizeText split = LearningLists::splitSizeText(size);
        QCOMPARE(split.number, orange);
        QCOMPARE(split.unit, plain);
    }

    // As the parts row draws it: the number orange, the unit grey.
    void sizeTextColoursAsDrawn()
    {
        ScreenHarness h;
        serveParts(h, {"7"});
        auto *screen = openParts(h);
        QVERIFY(screen);
        QQuickItem *row = findInWindow(h, QStringLiteral("partRow0"));
        QVERIFY(row);
        QMap<QString, QString> colours;  // shown text -> its colour
        // std::function lets the lambda call itself on each child; when two visible texts are
        // equal, the one found last decides the colour.
        const std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
            for (QQuickItem *child : item->childItems()) {
                if (child->isVisible() && child->inherits("QQuickText"))
                    colours.insert(child->property("text").toString(), child->property("color").value<QColor>().name());
                collect(child);
            }
        };
        collect(row);
        // The number takes the app's default colour and the unit a fixed grey.
        QCOMPARE(colours.value(QStringLiteral("52.00")), LKColor::systemDefaultColorFoil().name());
        QCOMPARE(colours.value(QStringLiteral("KB")), QStringLiteral("#888888"));
    }

    void tapsByState_data()
    {
        QTest::addColumn<int>("taps");
        QTest::addColumn<bool>("stall");   // the first answer stops halfway
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("requests");
        // taps is how many times row 0 is tapped; with stall the first answer stops at 3000 bytes;
        // requests is how many times the package is fetched. Without a stall, the first tap
        // downloads it all and the second opens the reader.
        QTest::newRow("not downloaded: a tap starts it") << 1 << true << "正在下载..." << 1;
        QTest::newRow("downloading: a tap pauses it") << 2 << true << "暂停中" << 1;
        QTest::newRow("paused: a tap resumes it") << 3 << true << "正在下载..." << 2;
        QTest::newRow("complete: a tap opens the reader") << 2 << false << "下载完成" << 1;
    }
    void tapsByState()
    {
        QFETCH(int, taps);
        QFETCH(bool, stall);
        QFETCH(QString, text);
        QFETCH(int, requests);
        ScreenHarness h;
        serveParts(h, {"2"});
        const QByteArray package = servePackage(h, "/books/2.dd", "2", stall ? 3000 : -1);
        auto *screen = openParts(h);
        QVERIFY(screen);
        RVDownloadManager &manager = RVDownloadManager::sharedInstance();
        const QString url = urlOf(h, "2");
        for (int i = 1; i <= taps; ++i) {
            screen->didSelectRowAtIndex(0);
            // After the first tap the test waits for the stall point, or for the whole download,
            // before tapping again, so each later tap meets the state its case names.
            if (i == 1 && stall)
                QTRY_COMPARE(manager.progress(url), 3000.0 / package.size());
            if (i == 1 && !stall)
                QTRY_COMPARE(stateText(h, screen, 0), QStringLiteral("下载完成"));
        }
        QTRY_COMPARE(stateText(h, screen, 0), text);
        QTRY_COMPARE(requestsTo(h, "/books/2.dd"), requests);
        auto *reader = qobject_cast<PageAppViewController *>(top(h));
        // A reader is in front only when the download could finish, that is without a stall.
        QCOMPARE(bool(reader), !stall);
        if (reader) {
            QVERIFY(reader->part());
            QCOMPARE(JsonValue::textForm(reader->part()->partid), QStringLiteral("2"));
            QVERIFY(reader->hidesBottomBarWhenPushed());
            QVERIFY(h.waitForView(reader));
            // The standard package holds three pages.
            QCOMPARE(reader->pageCount(), 3);
        }
        // Only a download left stalled at its first tap still shows its partial bar.
        if (stall && taps == 1) {
            // The bar shows the bytes on disk once their report has come in (a frame later).
            auto bar = [&] {
                frame(h);
                return ScreenHarness::role(screen->partsModel(), 0, "progress").toDouble();
            };
            QTRY_COMPARE(bar(), 3000.0 / package.size());
        }
        // Lets the stalled answer go on before the harness ends.
        h.server.release();
    }

    // A download that fails reads "未下载" again, and a tap tries again.
    void aFailedDownloadCanBeTappedAgain()
    {
        ScreenHarness h;
        serveParts(h, {"2"});
        const QJsonObject settings = TestEnvironment::testSettings();
        const QByteArray package = BookPackageBuilder::standard("2", settings.value("fileNameSalt").toString(),
                                                                settings.value("packagePassword").toString())
                                       .package(h.env->dir.path() + "/work");
        int served = 0;
        // The first fetch is a 404 and every later one serves the package; served counts them.
        h.server.onPath("/books/2.dd", [&served, package](const FixtureServer::Request &r) {
            return served++ == 0 ? FixtureServer::text("gone", "text/plain", 404) : FixtureServer::file(r, package);
        });
        auto *screen = openParts(h);
        QVERIFY(screen);
        screen->didSelectRowAtIndex(0);
        QTRY_COMPARE(served, 1);
        QTRY_COMPARE(stateText(h, screen, 0), QStringLiteral("未下载"));
        // A part whose download failed has nothing to delete.
        QVERIFY(!screen->canDeleteRowAtIndex(0));
        screen->didSelectRowAtIndex(0);
        QTRY_COMPARE(stateText(h, screen, 0), QStringLiteral("下载完成"));
        QCOMPARE(served, 2);
    }

    void deleteOnlyWhenComplete_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("complete: its files go") << "complete" << true;
        QTest::newRow("downloading: nothing") << "downloading" << false;
        QTest::newRow("not downloaded: nothing") << "none" << false;
    }
    void deleteOnlyWhenComplete()
    {
        QFETCH(QString, before);
        QFETCH(bool, deleted);
        ScreenHarness h;
        serveParts(h, {"2", "10"});
        // Only the "downloading" case stalls, at 2000 bytes, so its state holds while the test
        // checks.
        servePackage(h, "/books/2.dd", "2", before == "downloading" ? 2000 : -1);
        auto *screen = openParts(h);
        QVERIFY(screen);
        RVDownloadManager &manager = RVDownloadManager::sharedInstance();
        const QString url = urlOf(h, "2");
        // The "none" case never taps, so the part has no download at all.
        if (before != "none") {
            screen->didSelectRowAtIndex(0);
            if (before == "complete")
                QTRY_COMPARE(stateText(h, screen, 0), QStringLiteral("下载完成"));
            else
                QTRY_VERIFY(manager.progress(url) > 0);
        }
        QCOMPARE(screen->canDeleteRowAtIndex(0), before == "complete");
        // Part 10 is never downloaded in any case, so its row can never be deleted.
        QVERIFY(!screen->canDeleteRowAtIndex(1));
        // Noted before deleting, so the cases that delete nothing can show the package is as it
        // was.
        const bool packageBefore = QFile::exists(manager.packagePath(url));
        QCOMPARE(screen->deleteFileAtRow(0), deleted);
        if (deleted) {
            QVERIFY(!QFile::exists(manager.packagePath(url)));
            QVERIFY(!QFile::exists(manager.bookFolder(url)));
            QCOMPARE(ScreenHarness::role(screen->partsModel(), 0, "stateText").toString(), QStringLiteral("未下载"));
            QCOMPARE(ScreenHarness::role(screen->partsModel(), 0, "progress").toDouble(), 0.0);
            QVERIFY(!screen->canDeleteRowAtIndex(0));
        } else {
            QCOMPARE(QFile::exists(manager.packagePath(url)), packageBefore);
        }
        QVERIFY(!screen->deleteFileAtRow(1));
        h.server.release();
    }

    // In the window: only a downloaded part's row swipes open, on "删除文件";
    // its button deletes that part's files and the row reads "未下载" again,
    // closed; a drag over any other row is neither a swipe nor a tap.
    void aDownloadedPartSwipesOpenOnDeleteFile()
    {
        ScreenHarness h;
        serveParts(h, {"2", "10"});
        servePackage(h, "/books/2.dd", "2", -1);
        auto *screen = openParts(h);
        QVERIFY(screen);
        RVDownloadManager &manager = RVDownloadManager::sharedInstance();
        const QString url = urlOf(h, "2");
        screen->didSelectRowAtIndex(0);
        QTRY_COMPARE(stateText(h, screen, 0), QStringLiteral("下载完成"));
        QVERIFY(QFile::exists(manager.packagePath(url)));
        h.render();

        // The row's swipe object: position 0 is closed and -1 is fully open to the left.
        auto swipe = [](QQuickItem *row) { return row->property("swipe").value<QObject *>(); };
        // A drag from 20 px inside the right edge to 40 px from the left edge, across the row's
        // middle.
        auto swipeLeft = [&h](QQuickItem *row) {
            h.drag(row->mapToScene(QPointF(row->width() - 20, row->height() / 2)).toPoint(),
                   row->mapToScene(QPointF(40, row->height() / 2)).toPoint());
        };

        QQuickItem *notDownloaded = h.findItem("partRow1", screen->viewIfLoaded());
        QVERIFY(notDownloaded);
        swipeLeft(notDownloaded);
        QCOMPARE(swipe(notDownloaded)->property("position").toDouble(), 0.0);
        // The drag did not count as a tap on the row: part 10's download never started.
        QCOMPARE(manager.downloadStateWithUrl(urlOf(h, "10")), int(RVDownloadStateNone));  // the drag started nothing

        QQuickItem *downloaded = h.findItem("partRow0", screen->viewIfLoaded());
        QVERIFY(downloaded);
        swipeLeft(downloaded);
        QTRY_COMPARE(swipe(downloaded)->property("position").toDouble(), -1.0);
        auto *button = swipe(downloaded)->property("rightItem").value<QQuickItem *>();
        QVERIFY(button && button->isVisible());
        // The swipe button reads the screen's delete title, "删除文件".
        QCOMPARE(downloaded->property("deleteText").toString(), LKBookpartTableViewController::kDeleteTitle);
        QTest::mouseClick(h.quickWindow(), Qt::LeftButton, Qt::NoModifier,
                          button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());

        QTRY_VERIFY(!QFile::exists(manager.packagePath(url)));
        QVERIFY(!QFile::exists(manager.bookFolder(url)));
        QCOMPARE(ScreenHarness::role(screen->partsModel(), 0, "stateText").toString(), QStringLiteral("未下载"));
        QVERIFY(!screen->canDeleteRowAtIndex(0));
        QTRY_COMPARE(swipe(downloaded)->property("position").toDouble(), 0.0);
        QCOMPARE(top(h), screen);  // the button's tap opened no reader
    }

    // A parts list opened again while one of its parts downloads follows that
    // download: the bar moves on and the end shows, without a tap and without
    // the download being paused.
    void openedAgainItFollowsTheRunningDownload()
    {
        ScreenHarness h;
        serveParts(h, {"2", "10"});
        // Part 10's first answer stalls at 3000 bytes, so its download is still running when the
        // list is closed and opened again.
        const QByteArray package = servePackage(h, "/books/10.dd", "10", 3000);
        auto *first = openParts(h);
        QVERIFY(first);
        first->didSelectRowAtIndex(1);
        RVDownloadManager &manager = RVDownloadManager::sharedInstance();
        const QString url = urlOf(h, "10");
        QTRY_COMPARE(manager.progress(url), 3000.0 / package.size());  // the answer stalls there
        // The first list leaves the stack while the download stays stalled.
        h.pop();

        auto *again = openParts(h);
        QVERIFY(again);
        QCOMPARE(ScreenHarness::role(again->partsModel(), 1, "stateText").toString(), QStringLiteral("正在下载..."));
        QCOMPARE(ScreenHarness::role(again->partsModel(), 1, "progress").toDouble(), 3000.0 / package.size());
        // 0 is the state that reads 正在下载..., so opening the list again did not pause the download.
        QCOMPARE(manager.downloadStateWithUrl(url), 0);  // not toggled
        h.server.release();
        QTRY_COMPARE(stateText(h, again, 1), QStringLiteral("下载完成"));
        QCOMPARE(ScreenHarness::role(again->partsModel(), 1, "progress").toDouble(), 1.0);
        QVERIFY(again->canDeleteRowAtIndex(1));
        // One request in all: the download went on, it was not started again.
        QCOMPARE(requestsTo(h, "/books/10.dd"), 1);
    }

    // Progress reports are shown at most once a frame, and only in the rows they
    // concern: a whole download reported while no frame passes is one refresh of
    // its one row.
    void reportsAreShownOnceAFrameInTheirRowsOnly()
    {
        ScreenHarness h;
        serveParts(h, {"2", "10", "101"});
        // A 1 MiB first stretch of a package made over 3 MiB larger by noise, so the first report
        // falls well short of the end.
        servePackage(h, "/books/10.dd", "10", 1024 * 1024, 3 * 1024 * 1024);  // a first stretch, then the rest
        auto *screen = openParts(h);
        QVERIFY(screen);
        QSignalSpy changes(screen->partsModel(), &QAbstractItemModel::dataChanged);
        QSignalSpy resets(screen->partsModel(), &QAbstractItemModel::modelReset);
        screen->didSelectRowAtIndex(1);
        // The row's progress changes as soon as it is reported, before any frame passes.
        QTRY_VERIFY(screen->rows()->at(1)->progress > 0);  // reported, no frame yet
        const double firstStretch = screen->rows()->at(1)->progress;
        QVERIFY2(firstStretch < 1, qPrintable(QString::number(firstStretch)));
        h.server.release();
        // Up to 20 s for the rest of the download to arrive.
        QTRY_VERIFY_WITH_TIMEOUT(screen->rows()->at(1)->complete, 20000);  // its end reported, no frame yet
        // The first stretch's progress and the end were both reported, and
        // neither refreshed a row.
        QVERIFY(screen->hasPendingRefresh());
        QCOMPARE(screen->rows()->at(1)->progress, 1.0);
        // The role reads the row as it is now; what waits for the frame is the model's dataChanged
        // signal, which has not fired.
        QCOMPARE(ScreenHarness::role(screen->partsModel(), 1, "stateText").toString(), QStringLiteral("下载完成"));
        QCOMPARE(changes.size(), 0);
        QCOMPARE(resets.size(), 0);

        // One frame turns both reports into one dataChanged, from row 1 to row 1, and no reset.
        frame(h);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first().at(0).value<QModelIndex>().row(), 1);
        QCOMPARE(changes.first().at(1).value<QModelIndex>().row(), 1);
        QCOMPARE(resets.size(), 0);
        QVERIFY(!screen->hasPendingRefresh());
        // A second frame with no new report changes nothing.
        frame(h);
        QCOMPARE(changes.size(), 1);  // nothing new, nothing refreshed
        QCOMPARE(resets.size(), 0);
    }
};

QTEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
