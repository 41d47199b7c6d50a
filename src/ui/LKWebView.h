#pragma once
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>

// The web view of a screen that shows HTML from the server (a news article, a
// composition, a unit's writing guidance, the agreement): the screen's side of
// it. The QML piece "WebView" (Kwendalor.Ui, on Qt WebEngine) draws the page
// and hands every decision to this object, so what a page may do is decided
// here, in C++, and tested without a browser:
//
//  - loadHTMLString(html) shows an HTML text with no base address (the page
//    is a data: document of its own; relative addresses resolve to nothing).
//  - Page scripts never run (WebEngine's JavaScript is off). The scripts a
//    screen runs itself (evaluateJavaScript) run in the application's own
//    script world, apart from the page, which works with page scripts off.
//  - Every navigation the page is about to make (a link, a form, a frame, a
//    redirect, a link that asks for a new window) comes here first
//    (navigationRequested). Only web addresses (http, https) ever reach the
//    screen's link rule (setShouldStartLoad, default: every web address
//    loads); file: and every other scheme are refused, whatever the rule
//    says. The one other load is the view's own HTML text.
//  - When a page has loaded, its content height is measured and then
//    webViewDidFinishLoad() is emitted; contentHeight() holds it (the screens
//    that size a table header by their article read it there). A page that
//    cannot load (an unreachable address, a text too long for the view)
//    emits webViewDidFailLoad() instead, so a screen waiting for its page
//    goes on (contentHeight() stays as it was); a navigation refused or
//    replaced by another is no failure.
//
// A screen makes one as its child and gives it to its view:
//
//   // constructor
//   m_webView = new LKWebView(this);
//   m_webView->setShouldStartLoad([this](const QUrl &url, LKWebView::NavigationType) { ...; return false; });
//   connect(m_webView, &LKWebView::webViewDidFinishLoad, this, [this] { ... m_webView->contentHeight() ... });
//   // on the answer
//   m_webView->loadHTMLString(part->html);
//
//   // its view (Q_PROPERTY(LKWebView *webView READ webView CONSTANT))
//   WebView { anchors.fill: parent; webView: root.controller.webView }
//
// The web view draws no scroll bars and offers no context menu.
class LKWebView : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens make their web views")
    Q_PROPERTY(double contentHeight READ contentHeight NOTIFY contentHeightChanged)
    Q_PROPERTY(QString html READ html NOTIFY loadRequested)
    // How many HTML texts were asked for (a view made after the first one
    // loads `html` when it is made).
    Q_PROPERTY(int htmlLoads READ htmlLoads NOTIFY loadRequested)
    // Main-frame navigations let through so far: a measurement taken for an
    // earlier page is dropped.
    Q_PROPERTY(int pageLoads READ pageLoads NOTIFY pageLoadsChanged)
    // The script world of the screen's scripts and the measurement: WebEngine's
    // application world, apart from the page's own (whose scripts are off).
    Q_PROPERTY(int scriptWorld READ scriptWorld CONSTANT)
    Q_PROPERTY(QString contentHeightScript READ contentHeightScript CONSTANT)
public:
    // Why a load starts, as the link rule sees it.
    enum NavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };
    Q_ENUM(NavigationType)

    // The screen's link rule: true lets the load go ahead in the view.
    using ShouldStartLoad = std::function<bool(const QUrl &url, NavigationType type)>;

    explicit LKWebView(QObject *parent = nullptr);

    // Qt WebEngine needs, before the application object is made, one OpenGL
    // context shared by all (Qt::AA_ShareOpenGLContexts) and Qt Quick drawing
    // through OpenGL where it draws with a GPU at all. This sets exactly that,
    // as QtWebEngineQuick::initialize() would, without loading WebEngine: its
    // QML module (and WebEngine with it) loads when a web view is first made.
    // As root it also turns Chromium's sandbox off (QTWEBENGINE_DISABLE_SANDBOX,
    // with a log line) unless the variable is set already: Chromium would end
    // the process at the first web view. Called by the application, the screen tour and the tests before their
    // QGuiApplication.
    static void initializeBeforeApplication();

    // Qt WebEngine 6.4 registers three of its value types in a way that Qt's
    // QML type registration warns about when the module loads:
    // "QWebEngineLoadingInfo is neither a QObject, nor default- and
    // copy-constructible. You should not use it as a QML type." (and the same
    // for QWebEngineCertificateError and QWebEngineFullScreenRequest). The
    // checks that fail on QML warnings let exactly these through: they are
    // Qt's own, said once a run, and no view's.
    static bool isWebEngineRegistrationNotice(const QString &message);
    // The same as a regular expression that matches any other message
    // matching `pattern` (for QTest::failOnWarning).
    static QString exceptWebEngineRegistrationNotices(const QString &pattern);

    void loadHTMLString(const QString &html);
    void setShouldStartLoad(ShouldStartLoad rule) { m_shouldStartLoad = std::move(rule); }
    // Runs a script in the page's application world (the page's own scripts
    // stay off); nothing happens when no view shows this web view.
    void evaluateJavaScript(const QString &script);

    // The height of the loaded page's content in points, measured when it
    // finished loading (whatever the view's own height); 0 before.
    double contentHeight() const { return m_contentHeight; }
    QString html() const { return m_html; }
    int htmlLoads() const { return m_htmlLoads; }
    int pageLoads() const { return m_pageLoads; }
    static int scriptWorld() { return 1; }  // QWebEngineScript::ApplicationWorld
    // Run in the loaded page: its content's height in points, whatever the
    // view's own height (the document's top to the end of the body's contents
    // and the body's bottom padding, border and margin); 0 for an empty body.
    static QString contentHeightScript();

    // ---- the decision, without a browser ----------------------------------------------

    // What a navigation is to the view.
    enum class Load {
        OwnDocument,  // the view's own HTML text: a data: document in the main frame that
                      // the view itself loads (typed) or goes back to or reloads
        WebAddress,   // http or https with a host: the screen's link rule decides
        Refused,      // anything else (file:, about:, data: elsewhere, javascript:, ftp: ...)
    };
    static Load classify(const QUrl &url, NavigationType type, bool mainFrame, bool typed);
    static bool isWebAddress(const QUrl &url);
    // WebEngine's navigation types (WebEngineNavigationRequest.navigationType) as the rule sees them.
    static NavigationType navigationTypeOf(int webEngineType);
    static bool isTypedNavigation(int webEngineType);

    // The composition a link of server HTML opens: the links of a unit's
    // writing guidance end in "#open-" and the composition's id. The id is the
    // run of digits right after the first "#open-" of the decoded address
    // ("…#open-123/" and "…#open-123" both give "123"); empty when there is
    // no "#open-" or no digit follows it.
    static QString openTargetOfLink(const QString &decodedAddress);

    // ---- the view's side (WebView.qml calls these) -----------------------------------

    // A navigation the page is about to make; true lets it load. webEngineType
    // is WebEngine's navigation type.
    Q_INVOKABLE bool navigationRequested(const QUrl &url, int webEngineType, bool mainFrame);
    // A link that asks for a new window: decided as a link click; when it may
    // load, it loads in this view (openRequested).
    Q_INVOKABLE void newWindowRequested(const QUrl &url);
    // The view has loaded the page of main-frame navigation `pageLoad` and
    // measured its content height.
    Q_INVOKABLE void viewDidFinishLoad(int pageLoad, double contentHeight);
    // The view's page of main-frame navigation `pageLoad` failed to load.
    Q_INVOKABLE void viewDidFailLoad(int pageLoad);

signals:
    void loadRequested();
    void openRequested(const QUrl &url);
    void javaScriptRequested(const QString &script);
    void contentHeightChanged();
    void pageLoadsChanged();
    // The page has loaded and contentHeight() is its height.
    void webViewDidFinishLoad();
    // The page failed to load; contentHeight() is unchanged.
    void webViewDidFailLoad();

private:
    ShouldStartLoad m_shouldStartLoad;
    QString m_html;
    int m_htmlLoads = 0;
    int m_pageLoads = 0;
    double m_contentHeight = 0;
    QUrl m_opening;  // a new-window link let through, loading here next
};
