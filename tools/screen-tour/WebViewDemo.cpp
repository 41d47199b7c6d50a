/*
 * Shows a fixed news article in a web view that refuses every navigation. The constructor wires
 * the finish handler, and viewDidLoad supplies the HTML. Once loading finishes, text selection and
 * the touch callout are turned off, and the controller marks itself loaded and signals the change.
 */
#include "WebViewDemo.h"

#include "Settings.h"

#include <QUrl>

WebViewDemoViewController::WebViewDemoViewController(QObject *parent)
    : ViewController(parent), m_webView(new LKWebView(this))
{
    setTitle(QStringLiteral("资讯详情"));
    setHidesBottomBarWhenPushed(true);
    // Every navigation request is answered false, so the article's link does not open.
    m_webView->setShouldStartLoad([](const QUrl &, LKWebView::NavigationType) { return false; });
    connect(m_webView, &LKWebView::webViewDidFinishLoad, this, [this] {
        m_webView->evaluateJavaScript(QStringLiteral("document.documentElement.style.webkitUserSelect='none';"));
        m_webView->evaluateJavaScript(QStringLiteral("document.documentElement.style.webkitTouchCallout='none';"));
        // headerHeight reads this flag, so it is set before the signal; listeners then see
        // contentHeight + 10 rather than 1.
        m_loaded = true;
        emit loadedChanged();
    });
}

void WebViewDemoViewController::viewDidLoad()
{
    // The sample server's pictures, where the settings' server answers.
    const QUrl server(Settings::instance().serverUrl());
    const QString picture = server.resolved(QUrl(QStringLiteral("/static/news1.jpg"))).toString();
    m_webView->loadHTMLString(QStringLiteral(
        "<h3>春季运动会圆满落幕</h3>"
        "<p style=\"color:#888888;font-size:13px\">2024-04-12 校园新闻</p>"
        "<p>本周五，我校在操场举办春季运动会。同学们积极参加跑步、跳远、拔河等项目，赛场上加油声此起彼伏。</p>"
        "<p><img src=\"%1\" style=\"width:100%\"></p>"
        "<p>运动会展现了同学们团结拼搏的精神。<a href=\"http://127.0.0.1:9/more.html\">阅读更多</a></p>")
                                  .arg(picture));
}
