// The web view: the link rule as a plain function (schemes, the view's own
// document, the screen's rule, the "#open-" links), and WebView.qml on Qt
// WebEngine in an offscreen window: HTML text loaded with no base address,
// the content height, page scripts off, links clicked (a file: link refused,
// http links handed to the screen's rule), pictures from the server but not
// from local files.
#include "FixtureServer.h"

#include "LKWebView.h"
#include "QmlUi.h"

#include <QBuffer>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {
// WebEngineNavigationRequest.navigationType
constexpr int kLinkClicked = 0, kTyped = 1, kFormSubmitted = 2, kBackForward = 3, kReload = 4, kOther = 5,
              kRedirect = 6;
constexpr int kLoadTimeoutMs = TestWaits::kWaitMs;  // the first page of a run starts WebEngine's processes

// What the screen's link rule was asked.
struct RuleRecord {
    // Every call to the rule appends one entry in call order, so tests check both the count and
    // the first or last entry's address and navigation type.
    QList<QPair<QUrl, LKWebView::NavigationType>> asked;
    // The lambda reads this field at each call, not when rule() is made, so a test can change the
    // answer between clicks, as clickedLinks and newWindowLinks do.
    bool answer = false;
    LKWebView::ShouldStartLoad rule()
    {
        // The lambda captures the record by pointer, so the record must stay where it is while the
        // web view holds the rule.
        return [this](const QUrl &url, LKWebView::NavigationType type) {
            asked.append({url, type});
            return answer;
        };
    }
};

// Builds a solid image of the given size and returns its PNG bytes. At 40×300, a page with margin
// 0 that shows the picture as a block measures 300 px high.
QByteArray png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
}

// Each slot below either calls LKWebView's rule functions directly on a plain LKWebView or shows
// WebView.qml in a real window; the browser slots share m_engine and m_server, which initTestCase
// sets up once for the run.
class TestWebView : public QObject
{
    Q_OBJECT
public:
    // Before the application object, as the application does.
    static void initMain() { LKWebView::initializeBeforeApplication(); }

private:
    // WebView.qml showing webView in an offscreen window of the given size.
    struct Shown {
        // Members are destroyed in reverse order, so the view is deleted before the window whose
        // content item it sits in.
        std::unique_ptr<QQuickWindow> window;
        std::unique_ptr<QQuickItem> view;
    };
    // Returns a Shown whose view is null if the component fails to load or its root is not an
    // item. engineView then returns null, and the callers' checks or waits fail.
    Shown show(LKWebView *webView, QSize size = {375, 200})
    {
        Shown shown;
        shown.window = std::make_unique<QQuickWindow>();
        shown.window->resize(size);
        QQmlComponent component(m_engine.get());
        // The QML is inline; the qrc URL only gives the component a location, and the import is
        // found through the qrc:/ import path added in initTestCase.
        component.setData("import Kwendalor.Ui\nWebView {}\n", QUrl(QStringLiteral("qrc:/test/Web.qml")));
        // Initial properties are set before the component completes, so WebView.qml sees its
        // webView, width and height from the start.
        QObject *object = component.createWithInitialProperties(
            {{QStringLiteral("webView"), QVariant::fromValue<QObject *>(webView)},
             {QStringLiteral("width"), size.width()},
             {QStringLiteral("height"), size.height()}});
        // qobject_cast yields null for a failed creation or a non-item root. The object is then
        // still unowned, hence the explicit delete below.
        shown.view.reset(qobject_cast<QQuickItem *>(object));
        if (!shown.view) {
            qWarning() << component.errorString();
            delete object;
            return shown;
        }
        // setParentItem only places the view in the window's scene; the unique_ptr in Shown still
        // owns it.
        shown.view->setParentItem(shown.window->contentItem());
        shown.window->show();
        // This only warns, so a window that is never exposed shows up later as a timed-out load
        // wait instead of a failure here.
        if (!QTest::qWaitForWindowExposed(shown.window.get()))
            qWarning("the window is never exposed");
        return shown;
    }
    static QQuickItem *engineView(const Shown &shown)
    {
        // findChild searches all QObject descendants for the item named "webEngineView" inside
        // WebView.qml.
        return shown.view ? shown.view->findChild<QQuickItem *>(QStringLiteral("webEngineView")) : nullptr;
    }
    static QUrl shownUrl(const Shown &shown)
    {
        QQuickItem *web = engineView(shown);
        // An empty QUrl comes back when there is no view, so the scheme comparisons in the tests
        // fail rather than crash.
        return web ? web->property("url").toUrl() : QUrl();
    }
    // Points are window coordinates. The test pages stack 100 px-high link blocks from y 0 with
    // margin 0, so y 50, 150 and 250 land on the first, second and third link.
    static void click(const Shown &shown, QPoint at) { QTest::mouseClick(shown.window.get(), Qt::LeftButton, {}, at); }

    std::unique_ptr<QQmlEngine> m_engine;
    // The fixture server lives for the whole run. Its request list is cleared in clickedLinks so
    // that counts there see only that test's requests.
    FixtureServer m_server;

private slots:
    void initTestCase()
    {
        // Types must be registered before the engine compiles any component that imports
        // Kwendalor.Ui.
        QmlUi::registerQmlTypes();
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        QVERIFY(m_server.start());
        // The second page has margin 0 and a 777 px block, which is where clickedLinks expects its
        // contentHeight of 777.
        m_server.onPath(QStringLiteral("/second"),
                        FixtureServer::text("<html><body style='margin:0'><div style='height:777px'>第二页</div></body></html>",
                                            "text/html; charset=utf-8"));
        FixtureServer::Reply picture;
        picture.contentType = "image/png";
        picture.body = png(40, 300);
        m_server.onPath(QStringLiteral("/tall.png"), picture);
    }
    void cleanupTestCase() { m_engine.reset(); }

    // ---- the link rule, without a browser ----------------------------------------------

    void linkRule_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("webEngineType");
        QTest::addColumn<bool>("mainFrame");
        QTest::addColumn<bool>("ruleAnswer");
        QTest::addColumn<bool>("asked");  // the screen's rule is asked (as LinkClicked for a click ...)
        // The navigation type the screen's rule receives, or 0 for rows where the rule is never
        // asked.
        QTest::addColumn<int>("askedAs");
        // What navigationRequested returns, which is whether the view may load the address.
        QTest::addColumn<bool>("loads");

        // Redirects and subframe loads both reach the rule as Other, as the "http redirect" and
        // "http frame" rows show.
        const int link = LKWebView::LinkClicked, other = LKWebView::Other;
        QTest::newRow("http link, rule lets it") << "http://example.com/a.html" << kLinkClicked << true << true << true << link << true;
        QTest::newRow("https link, rule refuses") << "https://example.com/" << kLinkClicked << true << false << true << link << false;
        // Scheme matching ignores case: HTTP in capitals is treated like http.
        QTest::newRow("scheme in capitals") << "HTTP://EXAMPLE.COM/" << kLinkClicked << true << true << true << link << true;
        QTest::newRow("http form") << "http://example.com/f" << kFormSubmitted << true << true << true
                                   << int(LKWebView::FormSubmitted) << true;
        QTest::newRow("http redirect") << "https://example.com/r" << kRedirect << true << true << true << other << true;
        QTest::newRow("http frame") << "http://example.com/frame" << kOther << false << true << true << other << true;
        QTest::newRow("http back") << "http://example.com/" << kBackForward << true << true << true
                                   << int(LKWebView::BackForward) << true;
        // A reload still goes through the rule, and a refusal stops it.
        QTest::newRow("http reload") << "http://example.com/" << kReload << true << false << true
                                     << int(LKWebView::Reload) << false;
        // Local files and every other scheme: refused, whatever the rule would say.
        QTest::newRow("file link") << "file:///etc/passwd" << kLinkClicked << true << true << false << 0 << false;
        QTest::newRow("file typed") << "file:///etc/passwd" << kTyped << true << true << false << 0 << false;
        QTest::newRow("file frame") << "file:///etc/passwd" << kOther << false << true << false << 0 << false;
        QTest::newRow("file redirect") << "file:///etc/passwd" << kRedirect << true << true << false << 0 << false;
        QTest::newRow("FILE in capitals") << "FILE:///etc/passwd" << kLinkClicked << true << true << false << 0 << false;
        // http with an empty host is refused before the rule is consulted.
        QTest::newRow("http without host") << "http:///etc/passwd" << kLinkClicked << true << true << false << 0 << false;
        QTest::newRow("about:blank") << "about:blank" << kLinkClicked << true << true << false << 0 << false;
        QTest::newRow("javascript:") << "javascript:alert(1)" << kLinkClicked << true << true << false << 0 << false;
        QTest::newRow("ftp") << "ftp://example.com/a" << kLinkClicked << true << true << false << 0 << false;
        QTest::newRow("qrc") << "qrc:/Kwendalor/Ui/WebView.qml" << kLinkClicked << true << true << false << 0 << false;
        QTest::newRow("view-source") << "view-source:http://example.com/" << kTyped << true << true << false << 0 << false;
        QTest::newRow("chrome") << "chrome://settings" << kLinkClicked << true << true << false << 0 << false;
        QTest::newRow("blob") << "blob:http://example.com/1-2" << kLinkClicked << true << true << false << 0 << false;
        QTest::newRow("filesystem") << "filesystem:http://example.com/temporary/a" << kLinkClicked << true << true << false
                                    << 0 << false;
        QTest::newRow("mailto") << "mailto:a@example.com" << kLinkClicked << true << true << false << 0 << false;
        QTest::newRow("tel") << "tel:10086" << kLinkClicked << true << true << false << 0 << false;
        QTest::newRow("app scheme") << "kwendalor://open/1" << kLinkClicked << true << true << false << 0 << false;
        // A bare fragment has no scheme, so it is refused like the other non-web addresses.
        QTest::newRow("relative") << "#open-12" << kLinkClicked << true << true << false << 0 << false;
        // The view's own HTML text: a data: document it loads itself (typed), in the main frame.
        QTest::newRow("own text") << "data:text/html;charset=UTF-8,%3Cp%3Ex" << kTyped << true << false << false << 0 << true;
        // data: loads in the main frame when typed, back/forward or reloaded, without asking the
        // rule, even when the rule would refuse (ruleAnswer false).
        QTest::newRow("own text, back") << "data:text/html,x" << kBackForward << true << false << false << 0 << true;
        QTest::newRow("own text, reload") << "data:text/html,x" << kReload << true << false << false << 0 << true;
        // Any other data: load (a clicked link, a redirect or a subframe) is refused.
        QTest::newRow("data: link") << "data:text/html,x" << kLinkClicked << true << true << false << 0 << false;
        QTest::newRow("data: redirect") << "data:text/html,x" << kRedirect << true << true << false << 0 << false;
        QTest::newRow("data: frame") << "data:text/html,x" << kTyped << false << true << false << 0 << false;
    }
    void linkRule()
    {
        QFETCH(QString, address);
        QFETCH(int, webEngineType);
        QFETCH(bool, mainFrame);
        QFETCH(bool, ruleAnswer);
        QFETCH(bool, asked);
        QFETCH(int, askedAs);
        QFETCH(bool, loads);

        LKWebView webView;
        RuleRecord rule;
        rule.answer = ruleAnswer;
        webView.setShouldStartLoad(rule.rule());
        const QUrl url(address);
        // The WebEngine navigationType integer is passed as is; the view translates it to its own
        // NavigationType for the rule.
        QCOMPARE(webView.navigationRequested(url, webEngineType, mainFrame), loads);
        QCOMPARE(rule.asked.size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(rule.asked.first().first, url);
            QCOMPARE(int(rule.asked.first().second), askedAs);
        }
        // Only main-frame loads count as pages.
        QCOMPARE(webView.pageLoads(), loads && mainFrame ? 1 : 0);
        // Without a rule of the screen every web address loads, nothing else changes.
        LKWebView plain;
        // Example: the row "https link, rule refuses" has loads false and asked true, so without a
        // rule it loads. The file: rows have neither, so they stay refused.
        QCOMPARE(plain.navigationRequested(url, webEngineType, mainFrame), loads || asked);
    }

    // A link that asks for a new window is a link click: decided once, loaded here.
    void newWindowLinks_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("ruleAnswer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("opens");
        QTest::newRow("let through") << "http://example.com/a" << true << true << true;
        QTest::newRow("refused by the rule") << "https://example.com/a" << false << true << false;
        QTest::newRow("file") << "file:///etc/passwd" << true << false << false;
        QTest::newRow("data") << "data:text/html,x" << true << false << false;
    }
    void newWindowLinks()
    {
        QFETCH(QString, address);
        QFETCH(bool, ruleAnswer);
        QFETCH(bool, asked);
        QFETCH(bool, opens);
        LKWebView webView;
        RuleRecord rule;
        rule.answer = ruleAnswer;
        webView.setShouldStartLoad(rule.rule());
        // openRequested carries the address as its first argument, which the check near the end
        // reads back.
        QSignalSpy opened(&webView, &LKWebView::openRequested);
        // The rule is asked once, as LinkClicked. openRequested is emitted only when the address
        // is a web one and the rule says yes.
        webView.newWindowRequested(QUrl(address));
        QCOMPARE(rule.asked.size(), asked ? 1 : 0);
        if (asked)
            QCOMPARE(rule.asked.first().second, LKWebView::LinkClicked);
        QCOMPARE(opened.size(), opens ? 1 : 0);
        if (!opens)
            return;
        QCOMPARE(opened.first().first().toUrl(), QUrl(address));
        // The view then loads it (typed): not asked again, once.
        rule.answer = false;
        // The first typed load of the approved address passes without asking: the count stays at
        // 1.
        QVERIFY(webView.navigationRequested(QUrl(address), kTyped, true));
        QCOMPARE(rule.asked.size(), 1);
        // That allowance is used up: a second typed load of the same address asks again and is
        // refused.
        QVERIFY(!webView.navigationRequested(QUrl(address), kTyped, true));
        QCOMPARE(rule.asked.size(), 2);
    }

    void openTargetOfLink_data()
    {
        QTest::addColumn<QString>("decoded");
        QTest::addColumn<QString>("target");
        // The target is the run of digits right after the first "#open-", ending at the first
        // non-digit.
        QTest::newRow("digits and a slash") << "http://h/guide.html#open-123/" << "123";
        QTest::newRow("digits at the end") << "http://h/guide.html#open-123" << "123";
        QTest::newRow("one digit and one more") << "http://h/g#open-7x" << "7";
        QTest::newRow("a blank after") << "http://h/g#open-45 更多" << "45";
        QTest::newRow("marker at the end") << "http://h/g#open-" << "";
        QTest::newRow("no digit after") << "http://h/g#open-abc" << "";
        // A minus sign is not a digit, so "--5" gives no target.
        QTest::newRow("sign before the digits") << "http://h/g#open--5" << "";
        QTest::newRow("no marker") << "https://h/guide.html" << "";
        // The marker is case-sensitive.
        QTest::newRow("other case") << "http://h/g#OPEN-5" << "";
        QTest::newRow("first marker counts") << "http://h/g#open-12#open-34" << "12";
        QTest::newRow("first marker without digits") << "http://h/g#open-x#open-34" << "";
        // Only ASCII 0–9 count; fullwidth digits give nothing.
        QTest::newRow("wide digits are no digits") << "http://h/g#open-１２" << "";
        // The digits come back as text, so a run too long for any integer type is kept whole.
        QTest::newRow("long run") << "http://h/g#open-123456789012345678901234567890" << "123456789012345678901234567890";
        QTest::newRow("empty") << "" << "";
    }
    void openTargetOfLink()
    {
        QFETCH(QString, decoded);
        QFETCH(QString, target);
        QCOMPARE(LKWebView::openTargetOfLink(decoded), target);
    }

    // A measurement of a page that another page has replaced since is dropped;
    // heights that are no heights count as 0.
    void finishedLoads()
    {
        LKWebView webView;
        QSignalSpy finished(&webView, &LKWebView::webViewDidFinishLoad);
        // Every approved main-frame load raises pageLoads. first is the number of this data: page.
        QVERIFY(webView.navigationRequested(QUrl("data:text/html,a"), kTyped, true));
        const int first = webView.pageLoads();
        QVERIFY(webView.navigationRequested(QUrl("http://example.com/b"), kLinkClicked, true));
        // The report carries the number of a page that has since been replaced, so it is dropped:
        // no signal and no height.
        webView.viewDidFinishLoad(first, 500);
        QCOMPARE(finished.size(), 0);
        QCOMPARE(webView.contentHeight(), 0.0);
        // A report with the current page number emits the signal and stores the height as given,
        // fractions included.
        webView.viewDidFinishLoad(webView.pageLoads(), 812.5);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(webView.contentHeight(), 812.5);
        // NaN, a negative height and infinity each still emit the signal but store 0, so the spy
        // reaches 1 + 3 = 4.
        for (double wrong : {qQNaN(), -20.0, qInf()}) {
            webView.viewDidFinishLoad(webView.pageLoads(), wrong);
            QCOMPARE(webView.contentHeight(), 0.0);
        }
        QCOMPARE(finished.size(), 4);
    }

    // ---- in the browser ----------------------------------------------------------------

    void contentHeight_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("viewHeight");
        QTest::addColumn<double>("height");
        QTest::newRow("taller than the view") << "<body style='margin:0'><div style='height:1234px'>你好</div></body>" << 200
                                              << 1234.0;
        // The default body margin of 8 px at the top and bottom adds to the block: 600 + 16 = 616.
        QTest::newRow("body margins") << "<body><div style='height:600px'></div></body>" << 200 << 616.0;
        // With a 667 px view and 300 px of content, the measure is the content's height, not the
        // view's.
        QTest::newRow("shorter than the view") << "<body style='margin:0'><div style='height:300px'>短文</div></body>"
                                               << 667 << 300.0;
        QTest::newRow("standards mode, shorter") << "<!DOCTYPE html><html><body style='margin:0'>"
                                                    "<div style='height:300px'></div></body></html>"
                                                 << 667 << 300.0;
        QTest::newRow("empty body") << "<html><body></body></html>" << 200 << 0.0;
        // The script would make the block 900 px; measuring 100 shows page scripts do not run.
        QTest::newRow("page scripts do not run")
            << "<body style='margin:0'><div id='d' style='height:100px'></div>"
               "<script>document.getElementById('d').style.height = '900px';</script></body>"
            << 200 << 100.0;
        // The server's 40×300 PNG, shown as a block, makes the page 300 px high.
        QTest::newRow("picture from the server")
            << QStringLiteral("<body style='margin:0'><img style='display:block' src='%1'></body>")
                   .arg(m_server.url(QStringLiteral("/tall.png")).toString())
            << 200 << 300.0;
    }
    void contentHeight()
    {
        QFETCH(QString, html);
        QFETCH(int, viewHeight);
        QFETCH(double, height);
        LKWebView webView;
        RuleRecord rule;
        webView.setShouldStartLoad(rule.rule());
        QSignalSpy finished(&webView, &LKWebView::webViewDidFinishLoad);
        webView.loadHTMLString(html);  // before the view is made: it loads when made
        const Shown shown = show(&webView, {375, viewHeight});
        QVERIFY(engineView(shown));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kLoadTimeoutMs);
        QCOMPARE(webView.contentHeight(), height);
        // The HTML text is shown as a data: document, with no base address.
        QCOMPARE(shownUrl(shown).scheme(), QStringLiteral("data"));
        QVERIFY(rule.asked.isEmpty());  // the view's own text is no link
    }

    // A picture from a local file never loads into server HTML.
    void localPicturesDoNotLoad()
    {
        // The directory and the file in it are removed when the test returns.
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("tall.png")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(png(40, 300));
        file.close();
        LKWebView webView;
        QSignalSpy finished(&webView, &LKWebView::webViewDidFinishLoad);
        const Shown shown = show(&webView);
        // This is loaded after the view exists, unlike contentHeight, which loads before the view
        // is made.
        webView.loadHTMLString(QStringLiteral("<body style='margin:0'><img style='display:block' src='%1'></body>")
                                   .arg(QUrl::fromLocalFile(file.fileName()).toString()));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kLoadTimeoutMs);
        // A loaded picture would give 300, as in the server row; under 100 means the file picture
        // did not load.
        QVERIFY2(webView.contentHeight() < 100, qPrintable(QString::number(webView.contentHeight())));
    }

    // Links clicked in the page: a file: link is refused without asking the
    // screen; an http link goes to the screen's rule, which refuses it (the
    // page stays) or lets it load in the view (its page then finishes too).
    void clickedLinks()
    {
        m_server.clearRequests();
        LKWebView webView;
        RuleRecord rule;
        webView.setShouldStartLoad(rule.rule());
        QSignalSpy finished(&webView, &LKWebView::webViewDidFinishLoad);
        QSignalSpy failed(&webView, &LKWebView::webViewDidFailLoad);
        // At 400 px the view holds all three 100 px links; the page measures 300.
        const Shown shown = show(&webView, {375, 400});
        const QUrl second = m_server.url(QStringLiteral("/second"));
        webView.loadHTMLString(QStringLiteral("<body style='margin:0'>"
                                              "<a href='file:///etc/hostname' style='display:block;height:100px'>本地文件</a>"
                                              "<a href='%1' style='display:block;height:100px'>第二页</a>"
                                              "<a href='%1' target='_blank' style='display:block;height:100px'>新窗口</a>"
                                              "</body>")
                                   .arg(second.toString()));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kLoadTimeoutMs);
        QCOMPARE(webView.contentHeight(), 300.0);
        const int ownPage = webView.pageLoads();

        // The file: link is refused without asking the rule, so the count below reaches 1 only
        // through the http click.
        click(shown, {40, 50});   // the file: link
        click(shown, {40, 150});  // the http link, refused by the rule
        QTRY_COMPARE_WITH_TIMEOUT(rule.asked.size(), 1, kLoadTimeoutMs);
        QCOMPARE(rule.asked.first().first, second);
        QCOMPARE(rule.asked.first().second, LKWebView::LinkClicked);
        // Neither click started a page: the count, the data: address and the server's empty
        // request list all show it.
        QCOMPARE(webView.pageLoads(), ownPage);
        QCOMPARE(shownUrl(shown).scheme(), QStringLiteral("data"));
        QVERIFY(m_server.requests().isEmpty());

        // The screen's own scripts run (in their world, page scripts off): a click on the same link.
        webView.evaluateJavaScript(QStringLiteral("document.links[1].click();"));
        // A click made by the screen's script goes through the same rule, asked as LinkClicked.
        QTRY_COMPARE_WITH_TIMEOUT(rule.asked.size(), 2, kLoadTimeoutMs);
        QCOMPARE(rule.asked.last().first, second);
        QCOMPARE(rule.asked.last().second, LKWebView::LinkClicked);

        // A link that asks for a new window, let through: asked once, loaded in the view.
        rule.answer = true;
        click(shown, {40, 250});
        // The new-window link, now allowed, loads /second in this view and finishes as the second
        // page.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, kLoadTimeoutMs);
        // The new-window link is asked once; the view's own typed load that follows is not asked
        // again.
        QCOMPARE(rule.asked.size(), 3);
        QCOMPARE(rule.asked.last().first, second);
        QCOMPARE(rule.asked.last().second, LKWebView::LinkClicked);
        QCOMPARE(shownUrl(shown), second);
        QCOMPARE(webView.contentHeight(), 777.0);
        // Exactly one request, for /second, so the two refused clicks never reached the server.
        QCOMPARE(m_server.requests().size(), 1);
        QCOMPARE(m_server.requests().first().path, QByteArray("/second"));
        // Refused links are no failed pages.
        QCOMPARE(failed.size(), 0);
    }

    // A page that cannot load reports so (the screen waiting for it goes on),
    // its height left as it was: a text too long for the view, a link let
    // through to a server that is not there.
    void failedLoads()
    {
        LKWebView webView;
        // This rule lets every address through, so only the load itself can fail.
        webView.setShouldStartLoad([](const QUrl &, LKWebView::NavigationType) { return true; });
        QSignalSpy finished(&webView, &LKWebView::webViewDidFinishLoad);
        QSignalSpy failed(&webView, &LKWebView::webViewDidFailLoad);
        const Shown shown = show(&webView, {375, 400});
        // A 250 px block plus a 50 px link gives the 300 checked below.
        webView.loadHTMLString(QStringLiteral("<body style='margin:0'><div style='height:250px'>短文</div>"
                                              "<a href='http://127.0.0.1:9/' style='display:block;height:50px'>链接</a>"
                                              "</body>"));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kLoadTimeoutMs);
        QCOMPARE(webView.contentHeight(), 300.0);
        QCOMPARE(failed.size(), 0);

        // y 275 falls inside the link block from 250 to 300.
        click(shown, {40, 275});
        // The failed load emits webViewDidFailLoad. finished and the height stay as the first page
        // left them.
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, kLoadTimeoutMs);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(webView.contentHeight(), 300.0);

        // "<p>" followed by 3 × 1024 × 1024 = 3,145,728 characters of x, which the view reports as
        // a failed load.
        webView.loadHTMLString(QStringLiteral("<p>") + QString(3 * 1024 * 1024, QLatin1Char('x')));
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 2, kLoadTimeoutMs);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(webView.contentHeight(), 300.0);

        // A report for a page another has replaced since is dropped.
        const int pages = webView.pageLoads();
        // pages − 1 is an earlier page's number, so its failure report is dropped and the spy
        // stays at 2.
        webView.viewDidFailLoad(pages - 1);
        QCOMPARE(failed.size(), 2);
    }
};

// QTEST_MAIN calls TestWebView::initMain before it creates the application object.
QTEST_MAIN(TestWebView)
#include "tst_webview.moc"
