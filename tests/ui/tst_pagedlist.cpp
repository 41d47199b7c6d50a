// The paged lists of the community screens (LKPagedList with the shared
// PagedList view) against the sample answers over loopback HTTP, with the
// virtual clock for the 1-second ends: first pages, load-mores, the empty
// page, no network, failures, a fresh first page in place of a running one,
// head-item pages, pages by id, a screen gone while its page is asked, the
// gestures in a tab root of the real window, the footer only under rows, a
// table header changing its height above the rows, and the room kept for the
// reply bar.
#include "FailingReplies.h"
#include "PagedTestScreens.h"
#include "ScreenHarness.h"

#include "AllScreens.h"
#include "HttpTransport.h"
#include "InputFunctionView.h"
#include "LKTabBarController.h"
#include "NavigationController.h"
#include "Platform.h"
#include "QmlAlertPresenter.h"
#include "Storyboard.h"

#include <QJsonArray>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {
const QString kAnswered = QStringLiteral("正在加载数据中...");
const QString kNoMore = QStringLiteral("抱歉！已经没有更多了...");

// The texts of the rows of a sample page.
QStringList sampleTexts(const QString &action, const QString &by, const QJsonValue &value, int skip = 0)
{
    QStringList out;
    const QJsonArray list = ScreenHarness::samples().answerFor({{"action", action}, {by, value}}).value("list").toArray();
    for (int i = skip; i < list.size(); ++i)
        out << list.at(i).toObject().value("text").toString();
    return out;
}

QStringList rowTexts(LKPagedList *list)
{
    QStringList out;
    for (int i = 0; i < list->model()->count(); ++i)
        out << ScreenHarness::role(list->model(), i, "text").toString();
    return out;
}

// The `start` (or `first`) of every request of an action, in order, as text.
QStringList asked(const FixtureServer &server, const QString &action, const QString &by = QStringLiteral("start"))
{
    QStringList out;
    for (const FixtureServer::Request &r : server.requestsFor(action))
        out << JsonValue::textForm(r.json.value(by));
    return out;
}

bool settled(LKPagedList *list)
{
    return QTest::qWaitFor([list] { return !list->isHeaderRefreshing() && !list->isFooterRefreshing(); }, TestWaits::kWaitMs);
}

FixtureServer::Reply failing(const QString &kind)
{
    return FailingReplies::reply(kind, {{"state", 1}, {"list", QJsonArray()}}, {{"result", "参数错误"}});
}

// A page of questions with these texts (ids 9001, 9002 ...).
FixtureServer::Reply questions(const QStringList &texts)
{
    QJsonArray list;
    for (int i = 0; i < texts.size(); ++i)
        list.append(QJsonObject{{"id", QString::number(9001 + i)}, {"text", texts.at(i)}});
    return FixtureServer::json({{"state", 1}, {"list", list}});
}

// An item of a screen's view by object name.
QQuickItem *named(ViewController *screen, const char *name)
{
    return screen->viewIfLoaded()->findChild<QQuickItem *>(QString::fromLatin1(name));
}

// The item of a list view's row (nullptr when the view has not made it).
QQuickItem *rowItem(QQuickItem *view, int row)
{
    QQuickItem *item = nullptr;
    QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, row));
    return item;
}

QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Counts the answers (and failures) the HTTP transport hands on, after the
// client has run their completions.
class CountingTransport : public HttpTransport
{
public:
    void post(const QUrl &url, const QByteArray &body, const QByteArray &contentType, Completion done) override
    {
        m_inner.post(url, body, contentType, [this, done](const HttpResponse &response) {
            done(response);
            ++completed;
        });
    }
    int completed = 0;

private:
    QtHttpTransport m_inner;
};
}

class TestPagedList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerAllScreens();
        Storyboard &board = Storyboard::main();
        ScreenViews::registerView(QStringLiteral("PagedTestScreen"), QStringLiteral("Kwendalor/Tests"));
        board.registerFactory(QStringLiteral("AskListTestScreen"), [] { return new AskListTestScreen; });
        board.registerFactory(QStringLiteral("NewsDetailTestScreen"), [] { return new NewsDetailTestScreen; });
        board.registerFactory(QStringLiteral("ChatTestScreen"), [] { return new ChatTestScreen; });
        board.registerScreen<HeaderTestScreen>("Kwendalor/Tests");
        ScreenHarness::failOnQmlWarnings();
    }

    // First page, load-mores at 10, 20 (empty) and 30, and a pull-down again.
    void pagesByStart()
    {
        ScreenHarness h;
        auto *screen = h.push<AskListTestScreen>("AskListTestScreen", {{"grade", "3"}});
        QVERIFY(screen && h.waitForView(screen));
        LKPagedList *list = screen->list();
        // The header refreshes from the opening; the footer has the screen's text until an answer.
        QVERIFY(list->isHeaderRefreshing());
        QCOMPARE(list->headerText(), QString("正在刷新数据中..."));
        QCOMPARE(list->footerRefreshingText(), QString("正在加载数据中。。。"));
        QVERIFY(settled(list));
        QCOMPARE(rowTexts(list), sampleTexts("ask_list", "start", 0));
        QCOMPARE(list->start(), 0);
        QCOMPARE(list->footerRefreshingText(), kAnswered);
        QCOMPARE(ScreenHarness::role(list->model(), 0, "rowHeight"), QVariant(60.0));

        // 10: appended, the view not reset.
        QSignalSpy resets(list->model(), &QAbstractItemModel::modelReset);
        QSignalSpy inserted(list->model(), &QAbstractItemModel::rowsInserted);
        list->footerRereshing();
        QVERIFY(list->isFooterRefreshing());
        QCOMPARE(list->footerText(), kAnswered);
        QCOMPARE(list->start(), 10);
        QVERIFY(settled(list));
        QCOMPARE(rowTexts(list), sampleTexts("ask_list", "start", 0) + sampleTexts("ask_list", "start", 10));
        QCOMPARE(resets.size(), 0);
        QCOMPARE(inserted.size(), 1);

        // 20: empty; "no more" for one second, `start` stays advanced.
        const int rows = list->model()->count();
        QSignalSpy footerEnded(list, &LKPagedList::footerEnded);
        list->footerRereshing();
        QTRY_COMPARE(list->footerRefreshingText(), kNoMore);
        QVERIFY(list->isFooterRefreshing());
        QCOMPARE(list->footerText(), kNoMore);
        h.env->clock->advance(999);
        QVERIFY(list->isFooterRefreshing());
        h.env->clock->advance(1);
        QVERIFY(!list->isFooterRefreshing());
        QCOMPARE(footerEnded.size(), 1);
        QCOMPARE(list->footerText(), QString("上拉可以加载"));
        QCOMPARE(list->start(), 20);
        QCOMPARE(list->model()->count(), rows);

        // 30 (empty again: its end waits for the clock once the page is in),
        // then a pull-down: back to 0, rows replaced, the answered footer text again.
        LogCapture log;
        list->footerRereshing();
        QTRY_VERIFY(log.contains("askListWithStart==>success:"));
        QVERIFY(list->isFooterRefreshing());
        h.env->clock->advance(1000);
        QVERIFY(settled(list));
        list->headerRereshing();
        QVERIFY(settled(list));
        QCOMPARE(asked(h.server, "ask_list"), (QStringList{"0", "10", "20", "30", "0"}));
        for (const FixtureServer::Request &r : h.server.requestsFor("ask_list")) {
            QCOMPARE(r.json.value("length").toInt(), 10);
            QCOMPARE(r.json.value("grade").toString(), QString("3"));
        }
        QCOMPARE(rowTexts(list), sampleTexts("ask_list", "start", 0));
        QCOMPARE(list->start(), 0);
        QCOMPARE(list->footerRefreshingText(), kAnswered);
        QCOMPARE(screen->asked, 5);
    }

    // Without network: a pull-down ends a second later silently; a load-more
    // alerts and ends a second later; nothing is asked, `start` stays.
    void noNetwork_data()
    {
        QTest::addColumn<bool>("footer");
        QTest::newRow("pull-down") << false;
        QTest::newRow("load-more") << true;
    }
    void noNetwork()
    {
        QFETCH(bool, footer);
        ScreenHarness h;
        auto *screen = h.openScreen<AskListTestScreen>("AskListTestScreen");
        QVERIFY(screen);
        LKPagedList *list = screen->list();
        const QStringList rows = rowTexts(list);
        h.setReachable(false);
        const int probes = h.env->reachability->probes;
        if (footer)
            list->footerRereshing();
        else
            list->headerRereshing();
        QCOMPARE(h.env->reachability->probes, probes + 1);
        QCOMPARE(h.env->reachability->lastHost, QString("127.0.0.1"));  // the server's
        QCOMPARE(footer ? list->isFooterRefreshing() : list->isHeaderRefreshing(), true);
        if (footer) {
            QCOMPARE(h.alertMessages(), QStringList{"网络不通，请检查网络"});
            AlertView *alert = h.alerts->entries().first()->alert();
            QCOMPARE(alert->title(), QString());
            QCOMPARE(alert->buttonTitles(), QStringList{"确定"});
        } else {
            QCOMPARE(h.alertMessages(), QStringList{});
        }
        h.env->clock->advance(999);
        QCOMPARE(footer ? list->isFooterRefreshing() : list->isHeaderRefreshing(), true);
        h.env->clock->advance(1);
        QVERIFY(!list->isHeaderRefreshing() && !list->isFooterRefreshing());
        QCOMPARE(screen->asked, 1);
        QCOMPARE(list->start(), 0);
        QCOMPARE(rowTexts(list), rows);
        if (footer) {
            h.alerts->entries().first()->tap(0);
            QCOMPARE(h.alertMessages(), QStringList{});
        }
    }

    // A failed request ends its indicator without a message; a failed
    // load-more takes its 10 back, so the next one asks the same page.
    void failures_data()
    {
        QTest::addColumn<bool>("footer");
        QTest::addColumn<QString>("kind");
        for (const QString &kind : FailingReplies::kinds()) {
            QTest::addRow("pull-down, %s", qPrintable(kind)) << false << kind;
            QTest::addRow("load-more, %s", qPrintable(kind)) << true << kind;
        }
    }
    void failures()
    {
        QFETCH(bool, footer);
        QFETCH(QString, kind);
        ScreenHarness h;
        auto *screen = h.openScreen<AskListTestScreen>("AskListTestScreen");
        QVERIFY(screen);
        LKPagedList *list = screen->list();
        const QStringList rows = rowTexts(list);
        bool fail = true;
        h.server.onAction("ask_list", [&](const FixtureServer::Request &r) {
            return fail ? failing(kind) : ScreenHarness::sampleReply(r);
        });
        QSignalSpy ended(list, footer ? &LKPagedList::footerEnded : &LKPagedList::headerEnded);
        if (footer) {
            list->footerRereshing();
            QCOMPARE(list->start(), 10);
        } else {
            list->headerRereshing();
        }
        QVERIFY(settled(list));
        QCOMPARE(ended.size(), 1);
        QCOMPARE(list->start(), 0);
        QCOMPARE(rowTexts(list), rows);
        QCOMPARE(list->footerRefreshingText(), kAnswered);
        QCOMPARE(h.alertMessages(), QStringList{});
        if (footer) {
            fail = false;
            list->footerRereshing();
            QVERIFY(settled(list));
            QCOMPARE(asked(h.server, "ask_list"), (QStringList{"0", "10", "10"}));
            QCOMPARE(list->model()->count(), rows.size() + sampleTexts("ask_list", "start", 10).size());
        }
    }

    // A pull-down while a load-more is out: the load-more ends and takes its
    // 10 back, and its page, arriving later, is not added to the new rows.
    void aPullDownEndsALoadMoreUnderWay()
    {
        ScreenHarness h;
        auto *screen = h.openScreen<AskListTestScreen>("AskListTestScreen");
        QVERIFY(screen);
        LKPagedList *list = screen->list();
        auto transport = std::make_shared<CountingTransport>();
        Platform::setHttp(transport);
        h.server.onAction("ask_list", [](const FixtureServer::Request &r) {
            FixtureServer::Reply reply = ScreenHarness::sampleReply(r);
            reply.hold = r.json.value("start").toInt() == 10;
            return reply;
        });
        list->footerRereshing();
        QTRY_COMPARE(h.server.heldCount(), 1);
        list->headerRereshing();
        QVERIFY(!list->isFooterRefreshing());
        QCOMPARE(list->start(), 0);
        QVERIFY(settled(list));
        QCOMPARE(transport->completed, 1);
        h.server.release();
        QTRY_COMPARE(transport->completed, 2);
        QCOMPARE(rowTexts(list), sampleTexts("ask_list", "start", 0));
        QCOMPARE(list->start(), 0);
        QVERIFY(!list->isFooterRefreshing());
    }

    // A fresh first page asked while a pull-down is under way (a screen whose
    // request changed): the newest page is shown whatever the older request
    // brings, and later; a plain pull-down meanwhile asks nothing.
    void aFreshFirstPageSupersedesTheRunningOne_data()
    {
        QTest::addColumn<bool>("anew");
        QTest::addColumn<bool>("olderFails");
        QTest::addColumn<QStringList>("asked");  // the grades asked after the opening
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("anew, the older page comes later") << true << false << QStringList{"1", "2"} << QStringList{"二年级的问题"};
        QTest::newRow("anew, the older request fails later") << true << true << QStringList{"1", "2"} << QStringList{"二年级的问题"};
        QTest::newRow("a pull-down meanwhile asks nothing") << false << false << QStringList{"1"} << QStringList{"一年级的问题"};
    }
    void aFreshFirstPageSupersedesTheRunningOne()
    {
        QFETCH(bool, anew);
        QFETCH(bool, olderFails);
        QFETCH(QStringList, asked);
        QFETCH(QStringList, rows);
        ScreenHarness h;
        auto transport = std::make_shared<CountingTransport>();
        Platform::setHttp(transport);
        auto *screen = h.openScreen<AskListTestScreen>("AskListTestScreen");
        QVERIFY(screen);
        LKPagedList *list = screen->list();
        h.server.onAction("ask_list", [olderFails](const FixtureServer::Request &r) {
            if (r.json.value("grade") == QJsonValue("1")) {
                FixtureServer::Reply older = olderFails ? failing("transport") : questions({"一年级的问题"});
                older.hold = true;
                return older;
            }
            return questions({"二年级的问题"});
        });
        QSignalSpy ended(list, &LKPagedList::headerEnded);
        const int completed = transport->completed;
        screen->setProperty("grade", "1");
        list->headerRereshing();
        QTRY_COMPARE(h.server.heldCount(), 1);
        screen->setProperty("grade", "2");
        if (anew) {
            list->headerRereshingAnew();
            QVERIFY(list->isHeaderRefreshing());
            QVERIFY(settled(list));  // the newer page is in
            QCOMPARE(rowTexts(list), rows);
        } else {
            list->headerRereshing();
        }
        QCOMPARE(ended.size(), anew ? 1 : 0);
        h.server.release();
        QTRY_COMPARE(transport->completed, completed + int(asked.size()));
        QVERIFY(settled(list));
        QCOMPARE(ended.size(), 1);
        QCOMPARE(rowTexts(list), rows);
        QCOMPARE(::asked(h.server, "ask_list", "grade").mid(1), asked);
        QCOMPARE(list->start(), 0);
    }

    // The load-more footer shows only under rows: after a first page that
    // failed or was empty there is none, and a pull-up asks for nothing.
    void theFooterShowsOnlyUnderRows_data()
    {
        QTest::addColumn<QString>("firstPage");
        QTest::addColumn<bool>("footer");
        QTest::newRow("rows") << "rows" << true;
        QTest::newRow("empty") << "empty" << false;
        QTest::newRow("failed") << "transport" << false;
        QTest::newRow("refused") << "refused" << false;
    }
    void theFooterShowsOnlyUnderRows()
    {
        QFETCH(QString, firstPage);
        QFETCH(bool, footer);
        ScreenHarness h;
        bool sample = false;
        h.server.onAction("ask_list", [&](const FixtureServer::Request &r) {
            if (sample || firstPage == "rows")
                return ScreenHarness::sampleReply(r);
            return firstPage == "empty" ? questions({}) : failing(firstPage);
        });
        auto *screen = h.openScreen<AskListTestScreen>("AskListTestScreen");
        QVERIFY(screen);
        LKPagedList *list = screen->list();
        QVERIFY(list->hasFooter());
        QCOMPARE(list->isFooterShown(), footer);
        h.render();
        QQuickItem *footerItem = named(screen, "pagedListFooter");
        QCOMPARE(footerItem->isVisible(), footer);
        QQuickItem *view = footerItem->parentItem()->parentItem();
        QCOMPARE(view->property("bottomMargin").toDouble(), footer ? LKPagedList::kFooterHeight : 0.0);
        if (footer) {
            QQuickItem *last = rowItem(view, list->model()->count() - 1);
            QVERIFY(last);
            QCOMPARE(sceneRect(footerItem).top(), sceneRect(last).bottom());
        }

        // A pull-up in the window, then one the screen asks for.
        h.drag({187, 550}, {187, 100});
        QCOMPARE(screen->asked, footer ? 2 : 1);
        QVERIFY(settled(list));
        list->footerRereshing();
        QCOMPARE(list->isFooterRefreshing(), footer);
        QTRY_VERIFY(!footer || list->footerRefreshingText() == kNoMore);  // the empty page at 20
        h.env->clock->advance(1000);
        QVERIFY(settled(list));
        QCOMPARE(asked(h.server, "ask_list"), footer ? QStringList({"0", "10", "20"}) : QStringList{"0"});

        // Rows come with the next pull-down: the footer under them.
        sample = true;
        list->headerRereshing();
        QVERIFY(settled(list));
        QVERIFY(list->isFooterShown());
        h.render();
        QVERIFY(footerItem->isVisible());
    }

    // A table header above the rows changes its height (a web page's height
    // arrives once it has loaded): the rows move with it, what is in sight
    // keeps its distance from the content's top, and the pull-down header
    // stays right above it.
    void aTableHeaderMovesTheRows_data()
    {
        QTest::addColumn<double>("scrolled");  // from the content's top (the header's)
        QTest::addColumn<bool>("refreshing");  // a pull-down under way
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::newRow("a web page's height arrives, at the top") << 0.0 << false << 1.0 << 320.0;
        QTest::newRow("shrinks, at the top") << 0.0 << false << 320.0 << 120.0;
        QTest::newRow("grows, scrolled to the rows") << 150.0 << false << 100.0 << 300.0;
        QTest::newRow("shrinks, scrolled to the rows") << 150.0 << false << 300.0 << 200.0;
        QTest::newRow("grows while the pull-down refreshes") << 0.0 << true << 1.0 << 320.0;
    }
    void aTableHeaderMovesTheRows()
    {
        QFETCH(double, scrolled);
        QFETCH(bool, refreshing);
        QFETCH(double, from);
        QFETCH(double, to);
        ScreenHarness h;
        bool hold = false;
        h.server.onAction("ask_list", [&hold](const FixtureServer::Request &r) {
            FixtureServer::Reply reply = ScreenHarness::sampleReply(r);
            reply.hold = hold;
            return reply;
        });
        auto *screen = h.openScreen<HeaderTestScreen>("HeaderTestScreen", {{"tableHeaderHeight", from}});
        QVERIFY(screen);
        LKPagedList *list = screen->list();
        QTRY_COMPARE(list->overshoot(), 0.0);
        QQuickItem *view = named(screen, "headerTestList");
        QQuickItem *header = named(screen, "tableHeader");
        QQuickItem *pullDown = named(screen, "pagedListHeader");
        QVERIFY(view && header && pullDown);
        if (refreshing) {
            hold = true;
            list->headerRereshing();
            QTRY_COMPARE(h.server.heldCount(), 1);
        } else {
            view->setProperty("contentY", view->property("contentY").toDouble() + scrolled);
        }
        h.render();
        const QRectF shown = sceneRect(view);
        const double headerTop = shown.top() - scrolled + (refreshing ? LKPagedList::kHeaderHeight : 0);
        auto check = [&](double height) {
            QCOMPARE(sceneRect(header), QRectF(shown.left(), headerTop, shown.width(), height));
            QCOMPARE(sceneRect(pullDown).bottom(), headerTop);
            QQuickItem *first = rowItem(view, 0);
            QVERIFY(first);
            QCOMPARE(sceneRect(first).top(), headerTop + height);
            if (refreshing)
                QVERIFY(shown.contains(sceneRect(pullDown)));
        };
        check(from);
        QQuickItem *third = rowItem(view, 2);
        QVERIFY(third);
        const double thirdTop = sceneRect(third).top();

        screen->setTableHeaderHeight(to);
        h.render();
        check(to);
        QCOMPARE(sceneRect(third).top(), thirdTop + to - from);
        QCOMPARE(list->isHeaderRefreshing(), refreshing);
    }

    // The room a screen keeps at the list's bottom (the reply bar's): a list
    // at its end shows its last row and the footer right above the bar, also
    // when a keyboard lifts the bar and after it has gone again.
    void theBottomInsetKeepsTheLastRowAboveTheBar_data()
    {
        QTest::addColumn<bool>("bar");
        QTest::addColumn<double>("keyboard");  // its height (0: none)
        QTest::newRow("no reply bar") << false << 0.0;
        QTest::newRow("the bar at the bottom") << true << 0.0;
        QTest::newRow("the bar on a keyboard") << true << 258.0;
    }
    void theBottomInsetKeepsTheLastRowAboveTheBar()
    {
        QFETCH(bool, bar);
        QFETCH(double, keyboard);
        ScreenHarness h;
        auto *screen = h.openScreen<HeaderTestScreen>("HeaderTestScreen", {{"tableHeaderHeight", 200.0}, {"hostsReplyBar", bar}});
        QVERIFY(screen);
        LKPagedList *list = screen->list();
        QTRY_COMPARE(list->overshoot(), 0.0);
        QQuickItem *view = named(screen, "headerTestList");
        QQuickItem *footer = named(screen, "pagedListFooter");
        InputFunctionView *replyBar = InputFunctionView::shareinputView();
        QCOMPARE(screen->replyBar()->contentInsetBottom(), bar ? 40.0 : 0.0);
        // Where the list stops being seen: the bar's top, or the list's own bottom.
        auto coverTop = [&] { return bar ? sceneRect(replyBar->item()).top() : sceneRect(view).bottom(); };
        auto lastRow = [&] { return rowItem(view, list->model()->count() - 1); };
        auto checkEnd = [&] {
            QVERIFY(lastRow());
            QCOMPARE(sceneRect(footer).top(), sceneRect(lastRow()).bottom());
            QCOMPARE(sceneRect(footer).bottom(), coverTop());
        };

        // Flicked past the end, the list comes back to rest at it.
        view->setProperty("contentY", 100000.0);
        QMetaObject::invokeMethod(view, "returnToBounds");
        QTRY_VERIFY(!view->property("moving").toBool() && view->property("verticalOvershoot").toDouble() == 0);
        h.render();
        if (bar)
            QCOMPARE(coverTop(), sceneRect(view).bottom() - InputFunctionView::kHeight);
        checkEnd();
        if (keyboard > 0) {
            const QSizeF size = replyBar->screenSize();
            replyBar->keyboardChange(QRectF(0, size.height() - keyboard, size.width(), keyboard), true, 0);
            h.render();
            QCOMPARE(screen->replyBar()->contentInsetBottom(), InputFunctionView::kHeight + keyboard);
            QCOMPARE(coverTop(), sceneRect(view).bottom() - InputFunctionView::kHeight - keyboard);
            checkEnd();
            replyBar->keyboardChange(QRectF(), false, 0);
            h.render();
            QCOMPARE(screen->replyBar()->contentInsetBottom(), InputFunctionView::kHeight);
            checkEnd();
        }
    }

    // The first page of a head-item list asks -1 and its first element is the
    // head item; load-mores ask 9, 19 ...
    void headItemPages()
    {
        ScreenHarness h;
        h.server.onAction("news_detail", [](const FixtureServer::Request &r) {
            if (r.json.value("start").toInt() != 9)
                return ScreenHarness::sampleReply(r);
            return FixtureServer::json({{"state", 1},
                                        {"list", QJsonArray{QJsonObject{{"id", "901"}, {"text", "第九条"}},
                                                            QJsonObject{{"id", "902"}, {"text", "第十条"}}}}});
        });
        NewsDetailTestScreen::headItems = 0;
        auto *screen = h.openScreen<NewsDetailTestScreen>("NewsDetailTestScreen", {{"newsid", "301"}});
        QVERIFY(screen);
        LKPagedList *list = screen->list();
        const QJsonObject head =
            ScreenHarness::samples().answerFor({{"action", "news_detail"}, {"start", -1}}).value("list").toArray().first().toObject();
        QCOMPARE(screen->articleTitle(), head.value("title").toString());
        QCOMPARE(NewsDetailTestScreen::headItems, 1);
        QCOMPARE(rowTexts(list), sampleTexts("news_detail", "start", -1, 1));
        QCOMPARE(list->start(), -1);

        list->footerRereshing();
        QCOMPARE(list->start(), 9);
        QVERIFY(settled(list));
        QCOMPARE(rowTexts(list), sampleTexts("news_detail", "start", -1, 1) + QStringList({"第九条", "第十条"}));
        QCOMPARE(NewsDetailTestScreen::headItems, 1);  // only the head page has one
        list->footerRereshing();
        QTRY_COMPARE(list->footerRefreshingText(), kNoMore);
        h.env->clock->advance(1000);
        list->headerRereshing();
        QVERIFY(settled(list));
        QCOMPARE(asked(h.server, "news_detail"), (QStringList{"-1", "9", "19", "-1"}));
        QCOMPARE(NewsDetailTestScreen::headItems, 2);
        QCOMPARE(list->start(), -1);
        QCOMPARE(rowTexts(list), sampleTexts("news_detail", "start", -1, 1));
    }

    // A first page of pages by start that comes with an item of its own (a
    // question with its answers) hands it to the head-item handler once its
    // rows are in; a page that comes without one, and a load-more, hand nothing.
    void aFirstPageWithAnItemOfItsOwn()
    {
        TestEnvironment env;
        LKPagedListOf<LKPicReply, LKNewsDetail> list(
            {{"text", [](const LKPicReply &r) { return QVariant(JsonValue::textForm(r.text)); }}}, nullptr);
        list.setProbesReachability(false);
        bool withItem = true;
        list.setRequest([&withItem](const LKPagedList::Page &, auto done, auto) {
            auto reply = std::make_shared<LKPicReply>();
            reply->text = QStringLiteral("回复");
            auto detail = std::make_shared<LKNewsDetail>();
            detail->title = QStringLiteral("标题");
            if (withItem)
                done(LKList<LKPicReply>{reply}, detail);
            else
                done(LKList<LKPicReply>{reply});
        });
        QStringList handed;  // the item's title, or "-", with the rows held then
        list.onHeadItem([&](const std::shared_ptr<LKNewsDetail> &d) {
            handed << (d ? JsonValue::textForm(d->title) : QStringLiteral("-")) + QString::number(list.rows()->count());
        });
        list.headerRereshing();
        QTRY_VERIFY(!list.isHeaderRefreshing());
        QCOMPARE(handed, QStringList{"标题1"});
        list.footerRereshing();
        QTRY_VERIFY(!list.isFooterRefreshing());
        QCOMPARE(handed, QStringList{"标题1"});
        withItem = false;
        list.headerRereshing();
        QTRY_VERIFY(!list.isHeaderRefreshing());
        QCOMPARE(handed, QStringList{"标题1"});
        QCOMPARE(list.rows()->count(), 1);
    }

    // The chat asks by the id of the oldest message shown and puts older
    // pages before; it has no footer and no probe.
    void pagesById()
    {
        ScreenHarness h;
        h.setReachable(false);
        auto *screen = h.push<ChatTestScreen>("ChatTestScreen", {{"friendid", "12"}});
        QVERIFY(screen);
        QSignalSpy toEnd(screen->list(), &LKPagedList::scrollToEnd);
        QVERIFY(h.waitForView(screen));
        LKPagedList *list = screen->list();
        QVERIFY(!list->hasFooter());
        QVERIFY(settled(list));
        auto ids = [&] {
            QStringList out;
            for (int i = 0; i < list->model()->count(); ++i)
                out << ScreenHarness::role(list->model(), i, "chatid").toString();
            return out;
        };
        QCOMPARE(ids(), (QStringList{"803", "804", "805", "806", "807"}));  // oldest first
        QCOMPARE(toEnd.size(), 1);
        QCOMPARE(list->cursor(), QJsonValue("803"));
        list->headerRereshing();
        QVERIFY(settled(list));
        QCOMPARE(ids(), (QStringList{"801", "802", "803", "804", "805", "806", "807"}));
        QCOMPARE(list->cursor(), QJsonValue("801"));
        // An empty page leaves rows and cursor.
        list->headerRereshing();
        QVERIFY(settled(list));
        QCOMPARE(ids().size(), 7);
        QCOMPARE(list->cursor(), QJsonValue("801"));
        QCOMPARE(asked(h.server, "my_chat_list", "first"), (QStringList{"0", "803", "801"}));
        QCOMPARE(toEnd.size(), 1);
        list->footerRereshing();  // no footer: nothing
        QCOMPARE(screen->asked, 3);
        QCOMPARE(h.env->reachability->probes, 0);
    }

    // A screen popped while its page is out is never called back, nor is its list.
    void aScreenGoneWhileAPageIsAskedIsNeverCalled_data()
    {
        QTest::addColumn<bool>("footer");
        QTest::addColumn<int>("status");
        QTest::newRow("pull-down answered") << false << 200;
        QTest::newRow("pull-down failed") << false << 500;
        QTest::newRow("load-more answered") << true << 200;
        QTest::newRow("load-more failed") << true << 500;
    }
    void aScreenGoneWhileAPageIsAskedIsNeverCalled()
    {
        QFETCH(bool, footer);
        QFETCH(int, status);
        ScreenHarness h;
        auto transport = std::make_shared<CountingTransport>();
        Platform::setHttp(transport);
        const int held = footer ? 9 : -1;
        h.server.onAction("news_detail", [&](const FixtureServer::Request &r) {
            FixtureServer::Reply reply = ScreenHarness::sampleReply(r);
            if (r.json.value("start").toInt() == held) {
                // The held page has a head item and rows either way.
                reply.body = ScreenHarness::samples().bytesFor({{"action", "news_detail"}, {"start", -1}});
                reply.status = status;
                reply.hold = true;
            }
            return reply;
        });
        NewsDetailTestScreen::headItems = 0;
        QPointer<NewsDetailTestScreen> screen = h.push<NewsDetailTestScreen>("NewsDetailTestScreen", {{"newsid", "301"}});
        QVERIFY(screen && h.waitForView(screen));
        if (footer) {
            QVERIFY(settled(screen->list()));
            screen->list()->footerRereshing();
        }
        QTRY_COMPARE(h.server.heldCount(), 1);
        const int headItems = NewsDetailTestScreen::headItems;
        const int completed = transport->completed;
        h.pop();
        QTRY_VERIFY(!screen);
        h.server.release();
        QTRY_COMPARE(transport->completed, completed + 1);
        QCOMPARE(NewsDetailTestScreen::headItems, headItems);
    }

    // In a tab root of the real window: a vertical drag pulls down, a drag up
    // past the end loads more, a sideways drag still turns to the next tab.
    // The ends say what letting go would do, and are in sight while they refresh.
    void gesturesInATabRoot()
    {
        const QString tabRoot = QStringLiteral("LKNewsTableViewController");  // 资讯, the fourth tab
        Storyboard::main().registerFactory(tabRoot, [] { return new AskListTestScreen; });
        auto restore = qScopeGuard([tabRoot] { ScreenHarness::standIn(tabRoot, QStringLiteral("资讯")); });
        ScreenHarness h;
        auto *tabs = qobject_cast<LKTabBarController *>(h.tabs());
        QVERIFY(tabs);
        bool hold = true;
        h.server.onAction("ask_list", [&hold](const FixtureServer::Request &r) {
            FixtureServer::Reply reply = ScreenHarness::sampleReply(r);
            reply.hold = hold;
            return reply;
        });
        tabs->setSelectedIndex(3);
        auto *screen = qobject_cast<AskListTestScreen *>(h.navigation()->topViewController());
        QVERIFY(screen);
        QVERIFY(h.waitForView(screen));
        LKPagedList *list = screen->list();
        auto *view = screen->viewIfLoaded()->findChild<QQuickItem *>("pagedListHeader")->parentItem()->parentItem();
        auto inSight = [&](const char *end) {
            auto *item = screen->viewIfLoaded()->findChild<QQuickItem *>(end);
            const QRectF shown = view->mapRectToScene(view->boundingRect());
            return item && shown.contains(item->mapRectToScene(item->boundingRect()));
        };

        // Opening: the header refreshes in sight until the page arrives.
        QTRY_COMPARE(h.server.heldCount(), 1);
        h.render("paged-list-header-refreshing");
        QVERIFY(list->isHeaderRefreshing());
        QVERIFY(inSight("pagedListHeader"));
        hold = false;
        h.server.release();
        QVERIFY(settled(list));
        QTRY_COMPARE(list->overshoot(), 0.0);  // settled back
        QVERIFY(!inSight("pagedListHeader"));
        h.render("paged-list-first-page");
        // A refresh the screen starts (not a pull) brings the header into sight too.
        hold = true;
        list->headerRereshing();
        QTRY_COMPARE(h.server.heldCount(), 1);
        QVERIFY(inSight("pagedListHeader"));
        hold = false;
        h.server.release();
        QVERIFY(settled(list));
        QTRY_COMPARE(list->overshoot(), 0.0);
        QCOMPARE(screen->asked, 2);

        h.drag({187, 150}, {187, 450}, 10, [&] { QCOMPARE(list->headerText(), QString("松开开始刷新")); });
        QCOMPARE(screen->asked, 3);  // a pull-down started
        QCOMPARE(tabs->selectedIndex(), 3);
        QVERIFY(!tabs->isRotating());
        QVERIFY(settled(list));
        QTRY_COMPARE(list->overshoot(), 0.0);

        h.drag({187, 550}, {187, 100}, 10, [&] {
            QCOMPARE(list->footerText(), QString("松开开始加载"));
            h.render("paged-list-footer-release");
        });
        QCOMPARE(screen->asked, 4);  // a load-more started
        QCOMPARE(list->start(), 10);
        QVERIFY(!tabs->isRotating());
        QVERIFY(settled(list));
        QCOMPARE(list->model()->count(),
                 int(sampleTexts("ask_list", "start", 0).size() + sampleTexts("ask_list", "start", 10).size()));
        h.render("paged-list-second-page");

        h.drag({300, 300}, {60, 300});
        QVERIFY(tabs->isRotating());
        QCOMPARE(tabs->rotationTarget(), tabs->viewControllers().at(4));
        h.env->clock->advance(LKTabBarController::rotationDuration());
        QCOMPARE(tabs->selectedIndex(), 4);
        QCOMPARE(screen->asked, 4);
    }
};

QTEST_MAIN(TestPagedList)
#include "tst_pagedlist.moc"
