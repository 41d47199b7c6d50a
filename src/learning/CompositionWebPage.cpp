#include "CompositionWebPage.h"

#include "JsonValue.h"
#include "NavigationController.h"

CompositionWebPage::CompositionWebPage(const QString &backImageName, QObject *parent)
    : ViewController(parent), m_backImageName(backImageName), m_webView(new LKWebView(this))
{
    connect(m_webView, &LKWebView::webViewDidFinishLoad, this, [this] {
        if (m_webView->htmlLoads() == 0 || m_loaded)
            return;
        m_loaded = true;
        emit loadedChanged();
    });
}

void CompositionWebPage::addBackButton()
{
    auto *back = new BarButtonItem(QString(), this);
    back->setImageName(m_backImageName);
    back->setWidth(30);
    back->setHeight(30);
    back->setAction([this] {
        if (NavigationController *nav = navigationController())
            nav->popViewControllerAnimated(true);
    });
    navigationItem()->setLeftBarButtonItem(back);
}

void CompositionWebPage::showPage(const QJsonValue &name, const QJsonValue &html)
{
    m_webView->loadHTMLString(JsonValue::textForm(html));
    setTitle(JsonValue::textForm(name));
}
