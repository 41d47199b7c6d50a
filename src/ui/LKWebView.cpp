#include "LKWebView.h"

#include "Log.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QRegularExpression>
#include <cmath>
#include <unistd.h>

namespace {
// Read by Qt WebEngine when it starts, with the first web view.
constexpr char kDisableSandbox[] = "QTWEBENGINE_DISABLE_SANDBOX";

// WebEngineNavigationRequest.navigationType (Qt WebEngine 6.4).
enum WebEngineNavigationType {
    LinkClickedNavigation = 0,
    TypedNavigation = 1,
    FormSubmittedNavigation = 2,
    BackForwardNavigation = 3,
    ReloadNavigation = 4,
    OtherNavigation = 5,
    RedirectNavigation = 6,
};
}

LKWebView::LKWebView(QObject *parent) : QObject(parent) {}

void LKWebView::initializeBeforeApplication()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // An interface Qt WebEngine draws with, once chosen, is kept; any other
    // choice becomes OpenGL (where there is no OpenGL at all, as offscreen,
    // Qt Quick still falls back to its software renderer).
    switch (QQuickWindow::graphicsApi()) {
    case QSGRendererInterface::OpenGL:
    case QSGRendererInterface::Vulkan:
    case QSGRendererInterface::Metal:
    case QSGRendererInterface::Direct3D11:
        break;
    default:
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    }
    // Chromium will not start its sandbox as root: its zygote then ends the
    // whole process when the first web view starts. As root the web views run
    // without it (they run none of a page's own scripts); whoever set the
    // variable already decided for themselves.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet(kDisableSandbox)) {
        qputenv(kDisableSandbox, "1");
        Log::write(QStringLiteral("web views: running as root, Chromium's sandbox is off"));
    }
}

namespace {
const QString kRegistrationNotice = QStringLiteral(
    " is neither a QObject, nor default- and copy-constructible. You should not use it as a QML type.");
const QStringList kNoticedTypes{QStringLiteral("QWebEngineCertificateError"),
                                QStringLiteral("QWebEngineFullScreenRequest"), QStringLiteral("QWebEngineLoadingInfo")};
}

bool LKWebView::isWebEngineRegistrationNotice(const QString &message)
{
    for (const QString &type : kNoticedTypes)
        if (message == type + kRegistrationNotice)
            return true;
    return false;
}

QString LKWebView::exceptWebEngineRegistrationNotices(const QString &pattern)
{
    QStringList notices;
    for (const QString &type : kNoticedTypes)
        notices << QRegularExpression::escape(type + kRegistrationNotice);
    return QStringLiteral("^(?!(%1)$).*(%2)").arg(notices.join(QLatin1Char('|')), pattern);
}

QString LKWebView::contentHeightScript()
{
    return QStringLiteral(R"((function () {
    var body = document.body;
    if (!body) return 0;
    var range = document.createRange();
    range.selectNodeContents(body);
    var box = range.getBoundingClientRect();
    if (box.width === 0 && box.height === 0) return 0;
    var style = window.getComputedStyle(body);
    return box.bottom + window.scrollY + parseFloat(style.paddingBottom)
        + parseFloat(style.borderBottomWidth) + parseFloat(style.marginBottom);
})())");
}

void LKWebView::loadHTMLString(const QString &html)
{
    m_html = html;
    ++m_htmlLoads;
    emit loadRequested();
}

void LKWebView::evaluateJavaScript(const QString &script)
{
    emit javaScriptRequested(script);
}

bool LKWebView::isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme();  // QUrl keeps schemes in lower case
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

LKWebView::Load LKWebView::classify(const QUrl &url, NavigationType type, bool mainFrame, bool typed)
{
    if (isWebAddress(url))
        return Load::WebAddress;
    // The view's own text is a data: document that only the view itself
    // starts (a page cannot: Chromium keeps pages from opening data:
    // documents in the main frame), or that the history holds from then.
    if (url.isValid() && url.scheme() == QLatin1String("data") && mainFrame
        && (typed || type == BackForward || type == Reload))
        return Load::OwnDocument;
    return Load::Refused;
}

LKWebView::NavigationType LKWebView::navigationTypeOf(int webEngineType)
{
    switch (webEngineType) {
    case LinkClickedNavigation:
        return LinkClicked;
    case FormSubmittedNavigation:
        return FormSubmitted;
    case BackForwardNavigation:
        return BackForward;
    case ReloadNavigation:
        return Reload;
    default:  // typed (the view's own loads), redirects, frames, anything else
        return Other;
    }
}

bool LKWebView::isTypedNavigation(int webEngineType)
{
    return webEngineType == TypedNavigation;
}

QString LKWebView::openTargetOfLink(const QString &decodedAddress)
{
    static const QString marker = QStringLiteral("#open-");
    const qsizetype at = decodedAddress.indexOf(marker);
    if (at < 0)
        return {};
    const qsizetype from = at + marker.size();
    qsizetype to = from;
    while (to < decodedAddress.size() && decodedAddress.at(to) >= QLatin1Char('0') && decodedAddress.at(to) <= QLatin1Char('9'))
        ++to;
    return decodedAddress.mid(from, to - from);
}

bool LKWebView::navigationRequested(const QUrl &url, int webEngineType, bool mainFrame)
{
    const NavigationType type = navigationTypeOf(webEngineType);
    const bool typed = isTypedNavigation(webEngineType);
    bool go = false;
    switch (classify(url, type, mainFrame, typed)) {
    case Load::OwnDocument:
        go = true;
        break;
    case Load::WebAddress:
        if (typed && mainFrame && !m_opening.isEmpty() && url == m_opening)
            go = true;  // a new-window link the rule has let through already
        else
            go = !m_shouldStartLoad || m_shouldStartLoad(url, type);
        break;
    case Load::Refused:
        break;
    }
    if (typed)
        m_opening.clear();
    if (go && mainFrame) {
        ++m_pageLoads;
        emit pageLoadsChanged();
    }
    return go;
}

void LKWebView::newWindowRequested(const QUrl &url)
{
    if (classify(url, LinkClicked, true, false) != Load::WebAddress)
        return;
    if (m_shouldStartLoad && !m_shouldStartLoad(url, LinkClicked))
        return;
    m_opening = url;
    emit openRequested(url);
}

void LKWebView::viewDidFinishLoad(int pageLoad, double contentHeight)
{
    if (pageLoad != m_pageLoads)
        return;  // measured for a page that another has replaced since
    const double height = std::isfinite(contentHeight) && contentHeight > 0 ? contentHeight : 0;
    if (height != m_contentHeight) {
        m_contentHeight = height;
        emit contentHeightChanged();
    }
    emit webViewDidFinishLoad();
}

void LKWebView::viewDidFailLoad(int pageLoad)
{
    if (pageLoad != m_pageLoads)
        return;  // a page that another has replaced since
    emit webViewDidFailLoad();
}
