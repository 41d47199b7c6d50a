/*
 * Shows one unit's writing guidance and routes its links. viewDidLoad asks the server for the
 * unit; a non-null answer is kept and shown as the page. The constructor hands the web view's load
 * decision to webViewShouldStartLoadWithRequest, which returns false on every path and may push a
 * composition screen instead.
 */
#include "LKZuoWenZhiDaoViewController.h"

#include "Dispatch.h"
#include "LKKDLAPI.h"
#include "LKUtileClass.h"
#include "Log.h"
#include "ScreenHelpers.h"

LKZuoWenZhiDaoViewController::LKZuoWenZhiDaoViewController(QObject *parent)
    : CompositionWebPage(parent)
{
    webView()->setShouldStartLoad(
        [this](const QUrl &url, LKWebView::NavigationType) { return webViewShouldStartLoadWithRequest(url); });
}

void LKZuoWenZhiDaoViewController::setUnitid(const QString &unitid)
{
    if (m_unitid == unitid)
        return;
    m_unitid = unitid;
    emit unitidChanged();
}

void LKZuoWenZhiDaoViewController::viewDidLoad()
{
    CompositionWebPage::viewDidLoad();
    LKKDLAPI::article_unit_infoWithUnitid(
        m_unitid, Dispatch::bound(this, [this](const std::shared_ptr<Article_unit_info> &info) {
            if (!info)
                return;
            m_info = info;
            showPage(info->name, info->html);
        }));
}

bool LKZuoWenZhiDaoViewController::webViewShouldStartLoadWithRequest(const QUrl &url)
{
    if (!LKWebView::isWebAddress(url))
        return false;  // the web view refuses these before they come here
    // Decoding comes before logging and matching, so percent-escaped characters in the link are
    // read as text.
    const QString decoded = LKUtileClass::decodeFromPercentEscapeString(QString::fromUtf8(url.toEncoded()));
    Log::write(decoded);
    const QString partid = LKWebView::openTargetOfLink(decoded);
    if (!partid.isEmpty())
        ScreenHelpers::show(this, kCompositionIdentifier, {{QStringLiteral("partid"), partid}});
    return false;
}
