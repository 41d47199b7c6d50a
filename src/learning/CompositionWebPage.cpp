#include "CompositionWebPage.h"

#include "JsonValue.h"
#include "NavigationController.h"

namespace {
// The navigation bar's back chevron, drawn as large as the bar draws it.
const QString kBackImage = QStringLiteral("back_arrow");
constexpr double kBackWidth = 30;
constexpr double kBackImageHeight = 21;
}

CompositionWebPage::CompositionWebPage(QObject *parent)
    : ViewController(parent), m_webView(new LKWebView(this))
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
    back->setImageName(kBackImage);
    back->setWidth(kBackWidth);
    back->setHeight(kBackImageHeight);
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
