// The composition page and a unit's writing guidance in the real offscreen
// window (ScreenHarness, Qt WebEngine) against the sample answers: the
// server's HTML shown and its name as the title, the back button (the
// navigation bar's own, its chevron where every screen has it), a failed
// request leaving the page blank; the guidance page's links (decoded, logged,
// "#open-" and its digits opening that composition, nothing else loading or
// opening), other schemes refused, and the composition page's web links
// loading inside it.
#include "ScreenHarness.h"

#include "AllScreens.h"
#include "JsonValue.h"
#include "LKSearchListTableViewController.h"
#include "LKZuoWenDetailViewController.h"
#include "LKZuoWenZhiDaoViewController.h"
#include "LKZuowenListTableViewController.h"
#include "NavigationController.h"
#include "TabBarController.h"

#include <QQuickWindow>
#include <QtTest>

namespace {
constexpr int kLinkClicked = 0;          // WebEngineNavigationRequest.LinkClickedNavigation
constexpr int kLoadTimeoutMs = TestWaits::kWaitMs;    // the first page of a run starts WebEngine's processes
const QString kPage = QStringLiteral("LKZuoWenDetailViewController");
const QString kGuidance = QStringLiteral("LKZuoWenZhiDaoViewController");
// A pushed screen with nothing of its own in the navigation bar.
const QString kPlainScreen = QStringLiteral("PlainPushedScreen");

QJsonObject sampleItem(const QString &action)
{
    return ScreenHarness::samples().answerFor({{"action", action}}).value("item").toObject();
}
}

// Where the window shows the back chevron ("back_arrow"): the painted
// picture of each, in the window's coordinates. Not checked by the sanitizer's
// vptr check: the web view's items come from Chromium, built without RTTI.
__attribute__((no_sanitize("vptr"))) void collectChevrons(QQuickItem *item, QList<QRectF> &out)
{
    if (!item->isVisible())
        return;
    if (item->property("source").toUrl().toString().contains(QLatin1String("back_arrow"))) {
        const QSizeF painted(item->property("paintedWidth").toDouble(), item->property("paintedHeight").toDouble());
        const QPointF at((item->width() - painted.width()) / 2, (item->height() - painted.height()) / 2);
        out << QRectF(item->mapToScene(at), painted);
    }
    for (QQuickItem *child : item->childItems())
        collectChevrons(child, out);
}

QList<QRectF> chevrons(ScreenHarness &h)
{
    h.render();
    QList<QRectF> out;
    collectChevrons(h.quickWindow()->contentItem(), out);
    return out;
}

// Until n requests of action have arrived (the harness's log starts after the
// Courses tab's start-up requests).
bool asked(ScreenHarness &h, const QString &action, int n = 1)
{
    return QTest::qWaitFor([&] { return h.server.requestsFor(action).size() >= n; }, TestWaits::kWaitMs);
}

class TestCompositionPages : public QObject
{
    Q_OBJECT

    CompositionWebPage *open(ScreenHarness &h, const QString &identifier, const QVariantMap &properties)
    {
        auto *screen = qobject_cast<CompositionWebPage *>(h.push(identifier, properties));
        const QString action = identifier == kGuidance ? QStringLiteral("article_unit_info") : QStringLiteral("article_part");
        if (!screen || !h.waitForView(screen) || !asked(h, action))
            return nullptr;
        return screen;
    }
    ViewController *top(ScreenHarness &h) { return h.navigation()->topViewController(); }

private slots:
    void initTestCase()
    {
        registerAllScreens();
        ScreenHarness::standIn(kPlainScreen);
        ScreenHarness::failOnQmlWarnings();
    }

    void pagesShowTheServersHtml_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("composition") << kPage << "partid" << "3111" << "article_part" << QStringList{"event_zuowen"};
        QTest::newRow("writing guidance") << kGuidance << "unitid" << "311" << "article_unit_info" << QStringList{};
    }
    void pagesShowTheServersHtml()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, key);
        QFETCH(QString, id);
        QFETCH(QString, action);
        QFETCH(QStringList, events);
        ScreenHarness h;
        ViewController *before = top(h);
        CompositionWebPage *screen = open(h, identifier, {{key, id}});
        QVERIFY(screen);
        const auto requests = h.server.requestsFor(action);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().json.value("id"), QJsonValue(id));
        QCOMPARE(h.env->analytics->events.count(QStringLiteral("event_zuowen")), events.count(QStringLiteral("event_zuowen")));

        const QJsonObject item = sampleItem(action);
        QTRY_COMPARE(screen->webView()->htmlLoads(), 1);
        // (the sample server's address in it moved to this server's, as the harness answers)
        QCOMPARE(screen->webView()->html(), item.value("html").toString().replace(
                                                QStringLiteral("127.0.0.1:8321"),
                                                QStringLiteral("127.0.0.1:%1").arg(h.server.port())));
        QCOMPARE(screen->title(), item.value("name").toString());
        // Shown by WebEngine: loaded, its content measured.
        QTRY_VERIFY_WITH_TIMEOUT(screen->isLoaded(), kLoadTimeoutMs);
        QVERIFY(screen->webView()->contentHeight() > 0);
        QVERIFY(h.click("backButton"));
        QTRY_COMPARE(top(h), before);
    }

    // The back chevron stands where it stands on every pushed screen (a plain
    // one first), at the bar's size: one chevron, 13 x 21.
    void theBackChevronStandsAsOnEveryScreen_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QVariantMap>("properties");
        QTest::newRow("composition") << kPage << QVariantMap{{"partid", "3111"}};
        QTest::newRow("writing guidance") << kGuidance << QVariantMap{{"unitid", "311"}};
    }
    void theBackChevronStandsAsOnEveryScreen()
    {
        QFETCH(QString, identifier);
        QFETCH(QVariantMap, properties);
        ScreenHarness h;
        ViewController *plain = h.push(kPlainScreen);
        QVERIFY(plain && h.waitForView(plain));
        const QList<QRectF> onPlain = chevrons(h);
        QCOMPARE(onPlain.size(), 1);
        QCOMPARE(onPlain.first().size(), QSizeF(13, 21));

        CompositionWebPage *screen = open(h, identifier, properties);
        QVERIFY(screen);
        const QList<QRectF> onPage = chevrons(h);
        QCOMPARE(onPage.size(), 1);
        QCOMPARE(onPage.first(), onPlain.first());
    }

    void aFailedRequestLeavesThePageBlank_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("state");
        QTest::newRow("composition refused") << kPage << "partid" << "article_part" << 200 << 0;
        QTest::newRow("composition, server error") << kPage << "partid" << "article_part" << 500 << 1;
        QTest::newRow("guidance refused") << kGuidance << "unitid" << "article_unit_info" << 200 << 0;
        QTest::newRow("guidance, server error") << kGuidance << "unitid" << "article_unit_info" << 502 << 1;
    }
    void aFailedRequestLeavesThePageBlank()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, key);
        QFETCH(QString, action);
        QFETCH(int, status);
        QFETCH(int, state);
        ScreenHarness h;
        h.server.onAction(action, FixtureServer::json(QJsonObject{{"state", state}, {"result", "没有"}}, status));
        CompositionWebPage *screen = open(h, identifier, {{key, "9"}});
        QVERIFY(screen);
        QCoreApplication::processEvents();
        h.render();
        QCOMPARE(screen->webView()->htmlLoads(), 0);
        QVERIFY(screen->title().isEmpty());
        QVERIFY(h.alertMessages().isEmpty());
    }

    // The guidance page's web links: never loaded; the decoded address
    // logged; "#open-" followed by digits opens that composition.
    void guidanceLinks_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("decoded");
        QTest::addColumn<QString>("opens");  // the composition opened, or none
        QTest::newRow("#open-123/") << "http://127.0.0.1:9/guide.html#open-123/" << "http://127.0.0.1:9/guide.html#open-123/"
                                    << "123";
        QTest::newRow("#open-123 at the end: all its digits")
            << "http://127.0.0.1:9/guide.html#open-123" << "http://127.0.0.1:9/guide.html#open-123" << "123";
        QTest::newRow("#open-12abc") << "http://127.0.0.1:9/g#open-12abc" << "http://127.0.0.1:9/g#open-12abc" << "12";
        QTest::newRow("#open-7 and one more") << "https://127.0.0.1:9/g#open-7x" << "https://127.0.0.1:9/g#open-7x"
                                              << "7";
        QTest::newRow("#open- at the end") << "http://127.0.0.1:9/g#open-" << "http://127.0.0.1:9/g#open-" << "";
        QTest::newRow("#open-abc") << "http://127.0.0.1:9/g#open-abc" << "http://127.0.0.1:9/g#open-abc" << "";
        QTest::newRow("https without #open-") << "https://127.0.0.1:9/guide.html" << "https://127.0.0.1:9/guide.html"
                                              << "";
        QTest::newRow("an escaped marker, decoded first")
            << "http://127.0.0.1:9/a%23open-42" << "http://127.0.0.1:9/a#open-42" << "42";
        QTest::newRow("Chinese in the address")
            << "http://127.0.0.1:9/作文?t=写人+范文#open-3111/" << "http://127.0.0.1:9/作文?t=写人 范文#open-3111/" << "3111";
    }
    void guidanceLinks()
    {
        QFETCH(QString, address);
        QFETCH(QString, decoded);
        QFETCH(QString, opens);
        ScreenHarness h;
        auto *guidance = qobject_cast<LKZuoWenZhiDaoViewController *>(open(h, kGuidance, {{"unitid", "311"}}));
        QVERIFY(guidance);
        LogCapture log;
        QVERIFY(!guidance->webView()->navigationRequested(QUrl(address), kLinkClicked, true));
        QVERIFY2(log.lines.contains(decoded), qPrintable(log.lines.join('\n')));
        if (opens.isEmpty()) {
            QCOMPARE(top(h), guidance);
            return;
        }
        auto *page = qobject_cast<LKZuoWenDetailViewController *>(top(h));
        QVERIFY(page);
        QCOMPARE(page->partid(), opens);
        QVERIFY(page->hidesBottomBarWhenPushed());
        QVERIFY(h.waitForView(page));
        QVERIFY(asked(h, "article_part"));
        QCOMPARE(h.server.requestsFor("article_part").first().json.value("id"), QJsonValue(opens));
    }

    // Every other scheme is refused before the link rule: nothing logged, nothing opened.
    void otherSchemesAreRefused_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("address");
        for (const auto &[identifier, key, name] :
             {std::tuple{kGuidance, "unitid", "guidance"}, std::tuple{kPage, "partid", "composition"}}) {
            for (const char *address : {"file:///etc/passwd#open-5", "ftp://127.0.0.1/g#open-5", "javascript:void(0)",
                                        "about:blank#open-5", "kwendalor://open/5"})
                QTest::addRow("%s, %s", name, address) << identifier << QString(key) << QString(address);
        }
    }
    void otherSchemesAreRefused()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, key);
        QFETCH(QString, address);
        ScreenHarness h;
        CompositionWebPage *screen = open(h, identifier, {{key, "311"}});
        QVERIFY(screen);
        LogCapture log;
        QVERIFY(!screen->webView()->navigationRequested(QUrl(address), kLinkClicked, true));
        QCOMPARE(top(h), screen);
        QVERIFY(!log.contains(QStringLiteral("#open-")));
    }

    // The composition page has no rule of its own: web links load in it.
    void theCompositionsWebLinksLoadInIt()
    {
        ScreenHarness h;
        CompositionWebPage *page = open(h, kPage, {{"partid", "3111"}});
        QVERIFY(page);
        QVERIFY(page->webView()->navigationRequested(QUrl("http://127.0.0.1:9/more.html#open-5"), kLinkClicked, true));
        QVERIFY(page->webView()->navigationRequested(QUrl("https://127.0.0.1:9/"), kLinkClicked, true));
        QCOMPARE(top(h), page);
    }

    // Wherever the composition page is opened from (its opener keeping the tab
    // bar or not), it hides the tab bar, as the other detail screens do, until
    // it is popped.
    void theTabBarIsHiddenWhereverThePageIsOpenedFrom_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("partid");
        QTest::newRow("the units list") << "LKZuowenListTableViewController" << "3111";
        QTest::newRow("a search result") << "LKSearchListTableViewController" << "3111";
        QTest::newRow("a guidance link") << "LKZuoWenZhiDaoViewController" << "3112";
    }
    void theTabBarIsHiddenWhereverThePageIsOpenedFrom()
    {
        QFETCH(QString, from);
        QFETCH(QString, partid);
        ScreenHarness h;
        ViewController *opener = nullptr;
        if (from == "LKZuowenListTableViewController") {
            auto *units = h.push<LKZuowenListTableViewController>(from, {{"albumid", "31"}}, false);
            QVERIFY(units && h.waitForView(units));
            QTRY_VERIFY(units->dataArray()->rowCount() > 0);
            units->didSelectRowAtIndex(0);  // the first unit opens: its compositions under it
            units->didSelectRowAtIndex(1);
            opener = units;
        } else if (from == "LKSearchListTableViewController") {
            auto *results = h.push<LKSearchListTableViewController>(from, {{"keyword", "我的"}}, false);
            QVERIFY(results && h.waitForView(results));
            QTRY_COMPARE(results->searches().size(), 3);
            results->didSelectRowAtIndex(0);
            opener = results;
        } else {
            auto *guidance = qobject_cast<LKZuoWenZhiDaoViewController *>(h.push(from, {{"unitid", "311"}}, false));
            QVERIFY(guidance && h.waitForView(guidance));
            QVERIFY(!h.tabs()->isTabBarHidden());
            guidance->webView()->navigationRequested(QUrl("http://127.0.0.1:9/guide.html#open-" + partid + "/"),
                                                     kLinkClicked, true);
            opener = guidance;
        }
        auto *page = qobject_cast<LKZuoWenDetailViewController *>(top(h));
        QVERIFY(page);
        QCOMPARE(page->partid(), partid);
        QVERIFY(page->hidesBottomBarWhenPushed());
        QVERIFY(h.tabs()->isTabBarHidden());
        QVERIFY(h.waitForView(page));
        h.pop();
        QTRY_COMPARE(top(h), opener);
        QCOMPARE(h.tabs()->isTabBarHidden(), opener->hidesBottomBarWhenPushed());
    }

    // A link tapped in the shown guidance page opens its composition.
    void aTappedGuidanceLinkOpensTheComposition()
    {
        ScreenHarness h;
        h.server.onAction("article_unit_info",
                          FixtureServer::json(QJsonObject{
                              {"state", 1},
                              {"item", QJsonObject{{"id", "311"},
                                                   {"name", "习作指导"},
                                                   {"html", "<body style='margin:0'><a href='http://127.0.0.1:9/"
                                                            "guide.html#open-77/' style='display:block;height:2000px'>"
                                                            "范文：我的好朋友</a></body>"}}}}));
        auto *guidance = qobject_cast<LKZuoWenZhiDaoViewController *>(open(h, kGuidance, {{"unitid", "311"}}));
        QVERIFY(guidance);
        QTRY_VERIFY_WITH_TIMEOUT(guidance->isLoaded(), kLoadTimeoutMs);
        h.render();
        const qsizetype depth = h.navigation()->viewControllers().size();
        const QPointF middle = guidance->viewIfLoaded()->mapToScene(
            QPointF(guidance->viewIfLoaded()->width() / 2, guidance->viewIfLoaded()->height() / 2));
        QTest::mouseClick(h.quickWindow(), Qt::LeftButton, {}, middle.toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<LKZuoWenDetailViewController *>(top(h)), kLoadTimeoutMs);
        QCOMPARE(qobject_cast<LKZuoWenDetailViewController *>(top(h))->partid(), QStringLiteral("77"));
        QCOMPARE(h.navigation()->viewControllers().size(), depth + 1);
    }
};

QTEST_MAIN(TestCompositionPages)
#include "tst_compositionpages.moc"
