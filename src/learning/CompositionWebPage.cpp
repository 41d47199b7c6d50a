/*
 * Loads server HTML into the web view, sets the page name as the title, and raises loaded after
 * the first finished HTML load.
 */
#include "CompositionWebPage.h"

#include "JsonValue.h"

CompositionWebPage::CompositionWebPage(QObject *parent)
    : ViewController(parent), m_webView(new LKWebView(this))
{
    connect(m_webView, &LKWebView::webViewDidFinishLoad, this, [this] {
        // Finish events while htmlLoads() is still zero, or after loaded is set, are ignored, so
        // loadedChanged fires at most once.
        if (m_webView->htmlLoads() == 0 || m_loaded)
            return;
        m_loaded = true;
        emit loadedChanged();
    });
}

void CompositionWebPage::showPage(const QJsonValue &name, const QJsonValue &html)
{
    m_webView->loadHTMLString(JsonValue::textForm(html));
    setTitle(JsonValue::textForm(name));
}
