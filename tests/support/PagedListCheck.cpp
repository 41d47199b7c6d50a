/*
 * Runs one table-driven paged-list case against a screen in the real window. A single action
 * handler serves every page the screen asks for. What it answers comes from a variable the steps
 * switch as they go: held, sample pages, an empty page, or a failing kind. The opening first page
 * is always held so the header and footer texts can be read mid-refresh. Then each step drives the
 * list's header or footer and checks the `start` values asked, the request members, the rows, the
 * footer text, the alerts and the end delay on the test clock.
 */
#include "PagedListCheck.h"

#include "FailingReplies.h"
#include "JsonValue.h"
#include "ScreenHarness.h"
#include "ViewController.h"

#include <QJsonArray>
#include <QtTest>

namespace {
// The footer's refreshing text once a page has come; the empty-page and no-network texts are
// compared as the screen shows them.
const QString kAnswered = QStringLiteral("正在加载数据中...");
const QString kNoMore = QStringLiteral("抱歉！已经没有更多了...");
const QString kNoNetwork = QStringLiteral("网络不通，请检查网络");

// What the server answers the screen's pages with.
const QString kHold = QStringLiteral("hold");        // the sample page, held until released (the first)
const QString kSamples = QStringLiteral("samples");  // the sample pages
const QString kEmpty = QStringLiteral("empty");      // a page without rows

// Both bodies handed to FailingReplies carry an empty list.
FixtureServer::Reply failing(const QString &kind)
{
    return FailingReplies::reply(kind, {{"state", 1}, {"list", QJsonArray()}},
                                 {{"result", "请稍后再试"}, {"list", QJsonArray()}});
}

// The rows a sample page gives, as the screen's row role names them (a
// head-item page's first record is its head item, not a row).
QStringList samplePage(const PagedScreen &screen, int start, bool headItemPage)
{
    QStringList out;
    // The sample answer is looked up by action and start alone, the same key a page request
    // carries.
    QJsonArray records =
        ScreenHarness::samples().answerFor({{"action", screen.action}, {"start", start}}).value("list").toArray();
    if (headItemPage && !records.isEmpty())
        records.removeFirst();
    for (const QJsonValue &record : records)
        out << JsonValue::textForm(record.toObject().value(screen.rowMember));
    return out;
}

// `start` of every page asked, in order.
QList<int> asked(const ScreenHarness &h, const PagedScreen &screen)
{
    QList<int> out;
    for (const FixtureServer::Request &r : h.server.requestsFor(screen.action))
        out << r.json.value("start").toInt(-9999);
    return out;
}

// What is wrong with the page requests besides their starts (empty: nothing).
QString requestProblem(const ScreenHarness &h, const PagedScreen &screen)
{
    for (const FixtureServer::Request &r : h.server.requestsFor(screen.action)) {
        // Every page request must carry the list's page length, and each member the screen
        // declares must be present with an equal value.
        if (r.json.value("length").toInt() != LKPagedList::kPageLength)
            return QStringLiteral("a page asked with length %1").arg(JsonValue::textForm(r.json.value("length")));
        for (auto it = screen.members.constBegin(); it != screen.members.constEnd(); ++it)
            if (r.json.value(it.key()) != it.value())
                return QStringLiteral("a page asked with %1 = %2, not %3")
                    .arg(it.key(), JsonValue::textForm(r.json.value(it.key())), JsonValue::textForm(it.value()));
    }
    return {};
}

// The screen's texts of an end (a part left empty is not compared).
QString textProblem(const char *end, const LKPagedList::Texts &want, const LKPagedList::Texts &have)
{
    // Rows of name, wanted text and shown text; a wanted text left empty is skipped, and the
    // message names the shown text before the wanted one.
    const QString parts[3][3] = {{QStringLiteral("pull"), want.pull, have.pull},
                                 {QStringLiteral("release"), want.release, have.release},
                                 {QStringLiteral("refreshing"), want.refreshing, have.refreshing}};
    for (const auto &p : parts)
        if (!p[1].isEmpty() && p[1] != p[2])
            return QStringLiteral("%1 %2 text \"%3\", not \"%4\"").arg(QLatin1String(end), p[0], p[2], p[1]);
    return {};
}
}

void PagedListCheck::addCases()
{
    // footer says whether the step's action is a load-more (true) or a pull-down (false); answer
    // is what the server switches to for that step.
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("footer");
    QTest::addColumn<QString>("answer");
    QTest::newRow("first page") << "first page" << false << kSamples;
    QTest::newRow("next page") << "next page" << true << kSamples;
    QTest::newRow("empty page, then a pull-down") << "empty page" << true << kEmpty;
    // Each failing kind gives two rows, one for a failed pull-down and one for a failed load-more.
    for (const QString &kind : FailingReplies::kinds()) {
        QTest::addRow("pull-down fails: %s", qPrintable(kind)) << "failure" << false << kind;
        QTest::addRow("load-more fails: %s", qPrintable(kind)) << "failure" << true << kind;
    }
    QTest::newRow("no network: pull-down") << "no network" << false << kSamples;
    QTest::newRow("no network: load-more") << "no network" << true << kSamples;
}

void PagedListCheck::run(const PagedScreen &screen)
{
    QFETCH(QString, step);
    QFETCH(bool, footer);
    QFETCH(QString, answer);

    QString answering = kHold;
    ScreenHarness h;
    // answering is captured by reference, so the steps below change the server's answer between
    // actions. kHold sends the harness's default reply held and then turns into kSamples, so only
    // the opening page is held.
    h.server.onAction(screen.action, [&h, &answering](const FixtureServer::Request &r) {
        if (answering == kEmpty)
            return FixtureServer::json({{"state", 1}, {"list", QJsonArray()}});
        if (answering != kHold && answering != kSamples)
            return failing(answering);
        FixtureServer::Reply reply = h.defaultReply(r);
        reply.hold = answering == kHold;
        answering = kSamples;
        return reply;
    });
    // prepare runs before the push, so anything it scripts is in place for the opening request.
    if (screen.prepare)
        screen.prepare(h);

    // Opening: the pull-down's first page, held until the ends are looked at.
    ViewController *vc = h.push(screen.identifier, screen.properties);
    QVERIFY2(vc, qPrintable(QStringLiteral("the storyboard makes no %1 with those properties").arg(screen.identifier)));
    auto *list = vc->property(screen.listProperty).value<LKPagedList *>();
    QVERIFY2(list, qPrintable(QStringLiteral("%1 has no paged list \"%2\"").arg(screen.identifier,
                                                                                 QLatin1String(screen.listProperty))));
    // Head-item pages pass this check; only pages by id are turned away.
    QVERIFY2(list->paging() != LKPagedList::PagesById, "the check knows pages by start only");
    QVERIFY(h.waitForView(vc));
    // The opening page is held here, so the header is still refreshing while its texts are
    // compared.
    QTRY_COMPARE(h.server.heldCount(), 1);
    QVERIFY(list->isHeaderRefreshing());
    QCOMPARE(list->headerText(), list->headerRefreshingText());
    const QString header = textProblem("header", screen.header,
                                       {list->headerPullText(), list->headerReleaseText(), list->headerRefreshingText()});
    QVERIFY2(header.isEmpty(), qPrintable(header));
    // Until a page has come, the footer has the screen's own refreshing text.
    const QString footerTexts = textProblem(
        "footer", screen.footer, {list->footerPullText(), list->footerReleaseText(), list->footerRefreshingText()});
    QVERIFY2(footerTexts.isEmpty(), qPrintable(footerTexts));
    // Letting the held page go lets the list settle with its first page.
    h.server.release();
    QVERIFY(ScreenHarness::settled(list));

    // For example, with a first start of 0 and a page length of 10, next is 10 and the second
    // sample page is asked with start 10.
    const int first = list->firstStart();
    const int next = first + LKPagedList::kPageLength;
    const bool headItems = list->paging() == LKPagedList::HeadItemPages;
    // With head-item pages the first record of the first page is dropped, because it is not a row.
    const QStringList page0 = samplePage(screen, first, headItems);
    const QStringList page1 = samplePage(screen, next, false);
    QVERIFY2(!page0.isEmpty() && !page1.isEmpty(), "the sample answers lack the screen's first two pages");
    auto rows = [&] { return ScreenHarness::rowsOf(list->model(), screen.rowRole); };
    auto requestsAreRight = [&] { return requestProblem(h, screen); };
    QCOMPARE(asked(h, screen), QList<int>{first});
    QVERIFY2(requestsAreRight().isEmpty(), qPrintable(requestsAreRight()));
    QCOMPARE(rows(), page0);
    QCOMPARE(list->start(), first);
    QCOMPARE(list->footerRefreshingText(), kAnswered);
    QCOMPARE(h.alertMessages(), QStringList());
    if (step == QLatin1String("first page"))
        return;

    if (step == QLatin1String("next page")) {
        // A load-more moves `start` on by one page before it asks.
        list->footerRereshing();
        QVERIFY(list->isFooterRefreshing());
        QCOMPARE(list->start(), next);  // advanced before it asks
        QVERIFY(ScreenHarness::settled(list));
        QCOMPARE(asked(h, screen), (QList<int>{first, next}));
        QVERIFY2(requestsAreRight().isEmpty(), qPrintable(requestsAreRight()));
        QCOMPARE(rows(), page0 + page1);
        QCOMPARE(list->start(), next);
        QCOMPARE(list->footerRefreshingText(), kAnswered);
        return;
    }

    if (step == QLatin1String("empty page")) {
        // "No more" for one second; `start` stays advanced, the rows stay.
        answering = answer;
        list->footerRereshing();
        // QTRY is needed here because the empty answer arrives asynchronously.
        QTRY_COMPARE(list->footerRefreshingText(), kNoMore);
        QCOMPARE(list->footerText(), kNoMore);
        // Stopping one millisecond short of kEndDelayMs leaves the footer refreshing, and the last
        // millisecond ends it, which pins the delay exactly.
        h.env->clock->advance(LKPagedList::kEndDelayMs - 1);
        QVERIFY(list->isFooterRefreshing());
        h.env->clock->advance(1);
        QVERIFY(!list->isFooterRefreshing());
        QCOMPARE(list->start(), next);
        QCOMPARE(rows(), page0);
        // A pull-down: the first page again, in place of the rows.
        answering = kSamples;
        // A pull-down asks the first start again and puts its rows in place of the old ones.
        list->headerRereshing();
        QVERIFY(ScreenHarness::settled(list));
        QCOMPARE(asked(h, screen), (QList<int>{first, next, first}));
        QCOMPARE(rows(), page0);
        QCOMPARE(list->start(), first);
        QCOMPARE(list->footerRefreshingText(), kAnswered);
        return;
    }

    if (step == QLatin1String("failure")) {
        // The end stops without a message; a load-more takes its 10 back.
        answering = answer;
        if (footer)
            list->footerRereshing();
        else
            list->headerRereshing();
        QVERIFY(ScreenHarness::settled(list));
        // A failed load-more takes its page length back off `start`, and a failed pull-down keeps
        // it, so either way start ends at first.
        QCOMPARE(list->start(), first);
        QCOMPARE(rows(), page0);
        QCOMPARE(list->footerRefreshingText(), kAnswered);
        QCOMPARE(h.alertMessages(), QStringList());
        // So the next load-more asks the same page again.
        answering = kSamples;
        list->footerRereshing();
        QVERIFY(ScreenHarness::settled(list));
        // For example, a failed pull-down leaves the starts asked as first, first, next, and a
        // failed load-more leaves them as first, next, next.
        QCOMPARE(asked(h, screen), (QList<int>{first, footer ? next : first, next}));
        QCOMPARE(rows(), page0 + page1);
        return;
    }

    if (step == QLatin1String("no network")) {
        // Nothing asked; a pull-down ends a second later silently, a load-more
        // alerts and ends a second later; `start` and the rows stay.
        h.setReachable(false);
        if (footer)
            list->footerRereshing();
        else
            list->headerRereshing();
        // Only a load-more shows the no-network alert, and it shows it at once.
        QCOMPARE(h.alertMessages(), footer ? QStringList{kNoNetwork} : QStringList());
        h.env->clock->advance(LKPagedList::kEndDelayMs - 1);
        QVERIFY(footer ? list->isFooterRefreshing() : list->isHeaderRefreshing());
        h.env->clock->advance(1);
        QVERIFY(!list->isHeaderRefreshing() && !list->isFooterRefreshing());
        // With no network nothing is sent, so only the opening page stays in the log.
        QCOMPARE(asked(h, screen), QList<int>{first});
        QCOMPARE(list->start(), first);
        QCOMPARE(rows(), page0);
        return;
    }
    // A step name that matches none of the cases above fails the test.
    QFAIL(qPrintable(QStringLiteral("no step \"%1\"").arg(step)));
}
