// The composition search in the real offscreen window (ScreenHarness) against
// the sample answers: the three sections of the search home (the tag cloud's
// cell, the topic and genre grids rounded up to rows of five with inert
// fillers), what opens the results list (a tag, a topic, a genre, the search
// field's text) and with what it asks "article_search", the keyboard, and the
// results list's title, rows and taps; failed requests leave the screens
// empty.
#include "ScreenHarness.h"

#include "AllScreens.h"
#include "BtnView.h"
#include "JsonValue.h"
#include "LKKDLAPI.h"
#include "LKSearchListTableViewController.h"
#include "LKSearchZWCollectionViewController.h"
#include "LKSqlParser.h"
#include "LKZuoWenDetailViewController.h"
#include "NavigationController.h"
#include "Platform.h"
#include "TabBarController.h"
#include "UserDefaults.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {
// Names by which h.push builds each screen; openSearch and the results tests pass them, so they
// must match the names the screens are registered under.
const QString kSearch = QStringLiteral("LKSearchZWCollectionViewController");
const QString kResults = QStringLiteral("LKSearchListTableViewController");

// The harness's stored answer for "article_search_init", which is the base every edited lookup
// answer starts from.
QJsonObject sampleInit()
{
    return ScreenHarness::samples().answerFor({{"action", "article_search_init"}});
}

// A lookup answer with n topics and m genres (and the sample keywords).
QJsonObject initWith(int topics, int types)
{
    // Only topic_class and type_class are replaced, so the sample's keywords and other fields stay
    // as they are. Ids are the strings "1" to "n" in order; for example, topics = 3 gives ids "1",
    // "2" and "3", with names numbered the same way.
    QJsonObject answer = sampleInit();
    QJsonArray t, g;
    for (int i = 1; i <= topics; ++i)
        t.append(QJsonObject{{"id", QString::number(i)}, {"name", QStringLiteral("话题%1").arg(i)}, {"image", ""}});
    for (int i = 1; i <= types; ++i)
        g.append(QJsonObject{{"id", QString::number(i)}, {"name", QStringLiteral("体裁%1").arg(i)}});
    answer["topic_class"] = t;
    answer["type_class"] = g;
    return answer;
}

// The expected cell texts, in answer order, read through the same JsonValue::textForm used for
// names elsewhere.
QStringList names(const QJsonArray &list)
{
    QStringList out;
    for (const QJsonValue &v : list)
        out << JsonValue::textForm(v.toObject().value("name"));
    return out;
}

// Typed into the window's focused item, character by character.
void typeText(QQuickWindow *window, const QString &text)
{
    // Only a space gets a real key code. Every other character goes as Key_unknown, with the
    // character carried as the event's text, and each one gets a press followed by a release. The
    // events go to the window, so the field must already have focus; each caller clicks
    // searchField first.
    for (const QChar c : text) {
        const int key = c == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key_unknown;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(window, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(window, &release);
    }
}

// The sample lookup lists stored, as the search home (or the Courses tab) stores them.
bool storeSampleLookups()
{
    bool done = false;
    // The callback ignores its three arguments and only marks completion. The result is false if
    // it never arrives within TestWaits::kWaitMs.
    LKKDLAPI::article_search_initCallback([&](const auto &, const auto &, const auto &) { done = true; });
    return QTest::qWaitFor([&] { return done; }, TestWaits::kWaitMs);
}
}

// Until n requests of action have arrived (the harness's log starts after the
// Courses tab's start-up requests).
bool asked(ScreenHarness &h, const QString &action, int n = 1)
{
    // The check is at least n rather than exactly n, so extra requests of the same action never
    // fail the wait. It returns false on timeout.
    return QTest::qWaitFor([&] { return h.server.requestsFor(action).size() >= n; }, TestWaits::kWaitMs);
}

class TestCompositionSearch : public QObject
{
    Q_OBJECT

    LKSearchZWCollectionViewController *openSearch(ScreenHarness &h)
    {
        // The screen comes back null if the push fails, if its view never loads, or if the lookup
        // request never reaches the fixture server. processEvents then lets the answer be handled,
        // and render lays the screen out, before the tests read cells.
        auto *screen = h.push<LKSearchZWCollectionViewController>(kSearch, {}, false);
        if (!screen || !h.waitForView(screen) || !asked(h, "article_search_init"))
            return nullptr;
        QCoreApplication::processEvents();
        h.render();
        return screen;
    }
    LKSearchListTableViewController *topResults(ScreenHarness &h)
    {
        // qobject_cast yields null when the top screen is anything but a results list, so callers
        // check it with QVERIFY.
        return qobject_cast<LKSearchListTableViewController *>(h.navigation()->topViewController());
    }

private slots:
    void initTestCase()
    {
        // Done once for the whole case, so that h.push can build screens by name.
        // failOnQmlWarnings makes any QML warning fail the test.
        registerAllScreens();
        ScreenHarness::failOnQmlWarnings();
    }

    // Cell counts round up to whole rows of five: 7 topics give 10 cells, 10 give 10, 1 gives 5,
    // and 0 gives 0. Genres follow the same rule: 5 give 5 and 6 give 10.
    void sections_data()
    {
        QTest::addColumn<int>("topics");
        QTest::addColumn<int>("types");
        QTest::addColumn<int>("topicCells");
        QTest::addColumn<int>("typeCells");
        QTest::newRow("seven topics, five genres") << 7 << 5 << 10 << 5;
        QTest::newRow("ten topics, six genres") << 10 << 6 << 10 << 10;
        QTest::newRow("one topic, no genres") << 1 << 0 << 5 << 0;
        QTest::newRow("none") << 0 << 0 << 0 << 0;
    }
    void sections()
    {
        QFETCH(int, topics);
        QFETCH(int, types);
        QFETCH(int, topicCells);
        QFETCH(int, typeCells);
        ScreenHarness h;
        const QJsonObject answer = initWith(topics, types);
        h.server.onAction("article_search_init", FixtureServer::json(answer));
        auto *screen = openSearch(h);
        QVERIFY(screen);
        // The cloud only exists once the lookup answer has been handled, so this doubles as the
        // wait for the answer.
        QTRY_VERIFY(screen->keywordCell()->btnView());  // the answer is in
        QCOMPARE(screen->topics().size(), topics);

        // Section 0 always holds the single cloud cell; section 1 holds the topic grid and section
        // 2 the genre grid.
        QCOMPARE(screen->numberOfItemsInSection(0), 1);
        QCOMPARE(screen->numberOfItemsInSection(1), topicCells);
        QCOMPARE(screen->numberOfItemsInSection(2), typeCells);
        QCOMPARE(screen->topicCells()->count(), topicCells);
        QCOMPARE(screen->typeCells()->count(), typeCells);
        QStringList topicNames = names(answer.value("topic_class").toArray());
        QStringList typeNames = names(answer.value("type_class").toArray());
        // Fillers carry empty names. For example, 7 topics expect names for cells 0 to 6, then
        // three empty strings for cells 7 to 9.
        while (topicNames.size() < topicCells)
            topicNames << QString();
        while (typeNames.size() < typeCells)
            typeNames << QString();
        QCOMPARE(ScreenHarness::rowsOf(screen->topicCells(), "name"), topicNames);
        QCOMPARE(ScreenHarness::rowsOf(screen->typeCells(), "name"), typeNames);
        // A cell is a filler exactly when its index is at or past the real topic count.
        for (int i = 0; i < topicCells; ++i)
            QCOMPARE(ScreenHarness::role(screen->topicCells(), i, "filler").toBool(), i >= topics);

        // The sizes, and the cells where the pupil sees them.
        const LKList<article_keyword> keywords = [&] {
            // The keywords are rebuilt from the same answer through LKSqlParser, so the expected
            // height comes from BtnView independently of the screen's own copy.
            LKList<article_keyword> k;
            for (const QJsonValue &v : answer.value("keywords").toArray())
                k << LKSqlParser::articleKeywordWithDic(v.toObject());
            return k;
        }();
        QCOMPARE(screen->keywordCellHeight(), BtnView::heightWithKeywords(keywords));
        // The cloud spans whatever width is passed. A topic cell is a fifth of it: 360 / 5 = 72
        // wide and 75 high. A genre cell stays 74.2 wide even at 360, because five of them plus
        // four 1-point gaps make 5 × 74.2 + 4 = 375.
        QCOMPARE(screen->sizeForItemAtIndexPath(0, 0, 375), QSizeF(375, screen->keywordCellHeight()));
        QCOMPARE(screen->sizeForItemAtIndexPath(1, 3, 360), QSizeF(72, 75));
        QCOMPARE(screen->sizeForItemAtIndexPath(2, 0, 360), QSizeF(74.2, 50));
        QCOMPARE(screen->minimumSpacingForSection(0), 0.0);
        QCOMPARE(screen->minimumSpacingForSection(1), 0.0);
        QCOMPARE(screen->minimumSpacingForSection(2), 1.0);
        h.render();
        QQuickItem *view = screen->viewIfLoaded();
        QQuickItem *cloud = h.findItem("keywordCell", view);
        QVERIFY(cloud);
        QCOMPARE(cloud->height(), double(screen->keywordCellHeight()));
        if (topicCells > 0) {
            QQuickItem *last = h.findItem(QStringLiteral("topicCell%1").arg(topicCells - 1), view);
            QVERIFY(last);
            // topicCells is a multiple of five, so the last cell always sits in the fifth column,
            // at x = 4 cell widths.
            QCOMPARE(last->width(), h.findItem("collectionView", view)->width() / 5);
            QCOMPARE(last->height(), 75.0);
            QCOMPARE(last->x(), 4 * last->width());  // five a row
        }
        if (typeCells > 0) {
            QQuickItem *fifth = h.findItem("typeCell4", view);
            QVERIFY(fifth);
            QCOMPARE(fifth->height(), 50.0);
            // Four cells and four 1-point gaps come before the fifth genre cell: 4 × (74.2 + 1) =
            // 300.8.
            QCOMPARE(fifth->x(), 4 * (74.2 + 1));
        }
        const QStringList headers{"热搜词", "话题", "体裁"};
        // The header texts come from a static method, so they are the same whatever the answer
        // held.
        for (int s = 0; s < 3; ++s)
            QCOMPARE(LKSearchZWCollectionViewController::headerTextForSection(s), headers.at(s));
    }

    void aFailedRequestLeavesAnEmptyCloudAndNoGrid_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("state");
        // Two kinds of failure are covered: a 200 reply whose state is 0, and an HTTP 500 even
        // though its state is 1.
        QTest::newRow("refused") << 200 << 0;
        QTest::newRow("server error") << 500 << 1;
    }
    void aFailedRequestLeavesAnEmptyCloudAndNoGrid()
    {
        QFETCH(int, status);
        QFETCH(int, state);
        ScreenHarness h;
        h.server.onAction("article_search_init", FixtureServer::json(QJsonObject{{"state", state}, {"result", "x"}}, status));
        auto *screen = openSearch(h);
        QVERIFY(screen);
        h.render();
        // The height falls back to 50, the same height BtnView gives a cloud with no tags. The
        // grids stay empty and no alert is shown.
        QCOMPARE(screen->keywordCellHeight(), 50);
        QCOMPARE(screen->numberOfItemsInSection(0), 1);
        QCOMPARE(screen->numberOfItemsInSection(1), 0);
        QCOMPARE(screen->numberOfItemsInSection(2), 0);
        QVERIFY(!screen->keywordCell()->btnView());
        QVERIFY(h.alertMessages().isEmpty());
    }

    // What opens the results list, with what, and what it then asks; whatever
    // opened it, the list hides the tab bar (the search home keeps it).
    void whatOpensTheResults_data()
    {
        // The "type:" prefix is stripped with mid(5) before typing the text into the field.
        QTest::addColumn<QString>("tap");     // an item of the window, or "type:<text>" for the search field
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("topicId");
        QTest::addColumn<QString>("typeId");
        // tag301 is the cloud's second button, since button tags start at 300. A tag sends its
        // name as the keyword and "0" for both ids. topicCell2 sends the third topic's id "3", and
        // typeCell1 sends the second genre's id "2"; their titles are the name followed by the
        // section marker.
        QTest::newRow("a tag") << "tag301" << true << "我的妈妈" << "我的妈妈" << "0" << "0";
        QTest::newRow("a topic") << "topicCell2" << true << "写景(话题)" << "" << "3" << "0";
        QTest::newRow("a genre") << "typeCell1" << true << "说明文(体裁)" << "" << "0" << "2";
        // In the sample answer, cell 4 of the topic grid is a filler, so tapping it must push
        // nothing and ask nothing.
        QTest::newRow("a filler topic cell") << "topicCell4" << false << "" << "" << "" << "";
        QTest::newRow("the field's text") << "type:秋游" << true << "秋游" << "秋游" << "0" << "0";
        // Blanks are not trimmed: two spaces open a list titled and searched with two spaces. Only
        // a truly empty field opens nothing.
        QTest::newRow("blanks only, kept as typed") << "type:  " << true << "  " << "  " << "0" << "0";
        QTest::newRow("an empty field") << "type:" << false << "" << "" << "" << "";
    }
    void whatOpensTheResults()
    {
        QFETCH(QString, tap);
        QFETCH(bool, opens);
        QFETCH(QString, title);
        QFETCH(QString, keyword);
        QFETCH(QString, topicId);
        QFETCH(QString, typeId);
        ScreenHarness h;
        auto *screen = openSearch(h);
        QVERIFY(screen);
        QTRY_VERIFY(screen->keywordCell()->btnView());
        // Laid out again and again before the tap: still one list for one tap.
        for (int i = 0; i < 3; ++i) {
            screen->keywordCell()->layoutSubviews();
            h.render();
        }
        // The depth and request counts are taken before the tap. clearRequests makes requestsFor
        // count only the requests this tap causes.
        const int depth = int(h.navigation()->viewControllers().size());
        QVERIFY(!h.tabs()->isTabBarHidden());
        h.server.clearRequests();
        const int searches = h.sent("article_search");
        if (tap.startsWith("type:")) {
            // The click gives the field focus, so that typeText's events reach it; Return then
            // submits the text.
            QVERIFY(h.click("searchField", screen->viewIfLoaded()));
            typeText(h.quickWindow(), tap.mid(5));
            QTest::keyClick(h.quickWindow(), Qt::Key_Return);
        } else {
            QVERIFY(h.click(tap, screen->viewIfLoaded()));
        }
        // processEvents lets the push that follows a tap happen before the stack depth is
        // compared.
        QCoreApplication::processEvents();
        if (!opens) {
            QCOMPARE(h.navigation()->viewControllers().size(), depth);
            QCOMPARE(h.sent("article_search"), searches);
            return;
        }
        QCOMPARE(h.navigation()->viewControllers().size(), depth + 1);
        LKSearchListTableViewController *results = topResults(h);
        QVERIFY(results);
        QVERIFY(h.waitForView(results));
        QCOMPARE(results->title(), title);
        // Exactly one search is asked, whatever opened the list.
        QTRY_COMPARE(h.server.requestsFor("article_search").size(), 1);
        const auto requests = h.server.requestsFor("article_search");
        QCOMPARE(requests.first().json.value("keyword").toString(), keyword);
        QCOMPARE(requests.first().json.value("topic_id").toString(), topicId);
        QCOMPARE(requests.first().json.value("type_id").toString(), typeId);
        // The sample search answer holds three results.
        QTRY_COMPARE(results->searches().size(), 3);
        QVERIFY(results->hidesBottomBarWhenPushed());
        QVERIFY(h.tabs()->isTabBarHidden());
        // Popping back to the search home brings the tab bar back, because only the results list
        // hides it.
        h.pop();
        QTRY_COMPARE(h.navigation()->topViewController(), screen);
        QVERIFY(!h.tabs()->isTabBarHidden());
    }

    // While the search field has the keyboard, a tap elsewhere only takes it
    // away; so do the search button and the start of a scroll.
    void theKeyboard()
    {
        ScreenHarness h;
        auto *screen = openSearch(h);
        QVERIFY(screen);
        QTRY_VERIFY(screen->keywordCell()->btnView());
        QQuickItem *view = screen->viewIfLoaded();
        QQuickItem *field = h.findItem("searchField", view);
        QVERIFY(field);
        const int depth = int(h.navigation()->viewControllers().size());

        // The first click on the field gives it focus, and the screen's tap recognizer turns on
        // together with it.
        QVERIFY(h.click("searchField", view));
        QVERIFY(field->hasActiveFocus());
        QVERIFY(screen->tapRecognizerActive());
        // While the field has focus, a tap on tag300 is taken by the recognizer, so the stack
        // depth stays the same. Only the second tap reaches the tag.
        QVERIFY(h.click("tag300", view));  // only takes the keyboard away
        QVERIFY(!field->hasActiveFocus());
        QVERIFY(!screen->tapRecognizerActive());
        QCOMPARE(h.navigation()->viewControllers().size(), depth);
        QVERIFY(h.click("tag300", view));  // now the tag
        QCOMPARE(h.navigation()->viewControllers().size(), depth + 1);
        h.pop();
        QTRY_COMPARE(h.navigation()->topViewController(), screen);

        QVERIFY(h.click("searchField", view));
        QVERIFY(field->hasActiveFocus());
        // The start of a drag takes focus away even without a tap.
        screen->scrollViewWillBeginDragging();
        QVERIFY(!field->hasActiveFocus());

        QVERIFY(h.click("searchField", view));
        // Return both drops focus and opens the list. The stack is one deeper than depth again,
        // because the earlier list was popped.
        typeText(h.quickWindow(), QStringLiteral("春天"));
        QTest::keyClick(h.quickWindow(), Qt::Key_Return);
        QVERIFY(!field->hasActiveFocus());
        QCOMPARE(h.navigation()->viewControllers().size(), depth + 1);
    }

    // The results list on its own: title and request for what its opener set.
    void resultsRequest_data()
    {
        QTest::addColumn<QVariantMap>("given");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("topicId");
        QTest::addColumn<QString>("typeId");
        // The topic id is given as the number 4, yet the request must carry the string "4". The
        // comparisons below use string QJsonValues, so a numeric id would not match.
        auto topic = LKSqlParser::articleTopicWithDic({{"id", 4}, {"name", "状物"}, {"image", ""}});
        auto type = LKSqlParser::articleTypeWithDic({{"id", "5"}, {"name", "童话"}});
        QTest::newRow("keyword") << QVariantMap{{"keyword", "春天"}} << "春天" << "春天" << "0" << "0";
        // An empty keyword still sends one request, and the title stays empty.
        QTest::newRow("empty keyword") << QVariantMap{{"keyword", ""}} << "" << "" << "0" << "0";
        QTest::newRow("topic") << QVariantMap{{"topic", QVariant::fromValue(topic)}} << "状物(话题)" << "" << "4" << "0";
        QTest::newRow("genre") << QVariantMap{{"type", QVariant::fromValue(type)}} << "童话(体裁)" << "" << "0" << "5";
    }
    void resultsRequest()
    {
        QFETCH(QVariantMap, given);
        QFETCH(QString, title);
        QFETCH(QString, keyword);
        QFETCH(QString, topicId);
        QFETCH(QString, typeId);
        ScreenHarness h;
        auto *results = h.push<LKSearchListTableViewController>(kResults, given);
        QVERIFY(results);
        QVERIFY(h.waitForView(results));
        QCOMPARE(results->title(), title);
        QVERIFY(asked(h, "article_search"));
        const auto requests = h.server.requestsFor("article_search");
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().json.value("keyword"), QJsonValue(keyword));
        QCOMPARE(requests.first().json.value("topic_id"), QJsonValue(topicId));
        QCOMPARE(requests.first().json.value("type_id"), QJsonValue(typeId));
    }

    // Rows: the name, "(阅读n)" and the topic and genre names (empty while
    // the lookups do not name them); a tap opens the composition.
    void resultRows_data()
    {
        QTest::addColumn<bool>("lookupsStored");
        QTest::addColumn<QStringList>("typeTexts");
        // A row's type text joins the topic name and the genre name with "、". Without stored
        // lookups, both names are empty and only the separator remains.
        QTest::newRow("lookups stored") << true << QStringList{"写人、记叙文", "写景、记叙文", "写人、记叙文"};
        QTest::newRow("no lookups yet") << false << QStringList{"、", "、", "、"};
    }
    void resultRows()
    {
        QFETCH(bool, lookupsStored);
        QFETCH(QStringList, typeTexts);
        ScreenHarness h;
        // The start-up stores the sample lookups; the case without them forgets them again.
        QTRY_VERIFY(Platform::userDefaults().contains("article_topics"));
        if (lookupsStored) {
            // Stored again through the lookup request, so both keys exist before the list reads
            // them.
            QVERIFY(storeSampleLookups());
        } else {
            Platform::userDefaults().remove("article_topics");
            Platform::userDefaults().remove("article_types");
        }
        auto *results = h.push<LKSearchListTableViewController>(kResults, {{"keyword", "我的"}});
        QVERIFY(results);
        QVERIFY(h.waitForView(results));
        QTRY_COMPARE(results->searches().size(), 3);
        LKListModel *rows = results->searchesModel();
        QCOMPARE(ScreenHarness::rowsOf(rows, "name"), (QStringList{"我的好朋友", "春天来了", "我的妈妈"}));
        // "(阅读n)" takes n from each result's count; the third result shows 0.
        QCOMPARE(ScreenHarness::rowsOf(rows, "countText"), (QStringList{"(阅读12)", "(阅读30)", "(阅读0)"}));
        QCOMPARE(ScreenHarness::rowsOf(rows, "typeText"), typeTexts);

        h.render();
        // searchRow1 is the second row, which opens that composition's page with partid "3201".
        // The page also hides the tab bar.
        QVERIFY(h.click("searchRow1", results->viewIfLoaded()));
        auto *page = qobject_cast<LKZuoWenDetailViewController *>(h.navigation()->topViewController());
        QVERIFY(page);
        QCOMPARE(page->partid(), QStringLiteral("3201"));
        QVERIFY(page->hidesBottomBarWhenPushed());
        h.pop();
        QTRY_COMPARE(h.navigation()->topViewController(), results);
        // Index 3 is one past the three rows, so selecting it pushes nothing.
        results->didSelectRowAtIndex(3);  // past the rows: nothing
        QCOMPARE(h.navigation()->topViewController(), results);
    }

    void aFailedSearchLeavesTheListEmpty()
    {
        ScreenHarness h;
        // A state-0 answer is a refusal. The list must stay empty and show no alert.
        h.server.onAction("article_search", FixtureServer::json(QJsonObject{{"state", 0}, {"result", "失败"}}));
        auto *results = h.push<LKSearchListTableViewController>(kResults, {{"keyword", "春天"}});
        QVERIFY(results);
        QVERIFY(h.waitForView(results));
        QVERIFY(asked(h, "article_search"));
        QCoreApplication::processEvents();
        h.render();
        QCOMPARE(results->searchesModel()->count(), 0);
        QVERIFY(h.alertMessages().isEmpty());
    }
};

QTEST_MAIN(TestCompositionSearch)
#include "tst_compositionsearch.moc"
