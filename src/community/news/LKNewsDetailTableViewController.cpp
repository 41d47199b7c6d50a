/*
 * Drives the article detail screen: a head-item paged list of replies whose first page also brings
 * the article, a web view that renders the article's HTML as the header, and a ReplyMode and
 * ReplyBarHost pair for writing. The list's request calls newsDetailWithNewsid. A pull-down page
 * goes through showFirstPage, which keeps its done call in m_held until the web view finishes or
 * fails, so the rows and the header height change together. Sending goes through post, which on
 * success asks the first page again and resets the bar.
 */
#include "LKNewsDetailTableViewController.h"

#include "Dispatch.h"
#include "JsonValue.h"
#include "LKKDLAPI.h"
#include "Platform.h"
#include "Ui.h"
#include "PictureUpload.h"
#include "ScreenHelpers.h"

LKNewsDetailTableViewController::LKNewsDetailTableViewController(QObject *parent)
    : ViewController(parent),
      m_list(new Page(LKTushuoReplyTableViewCell::replyRoles(), &LKTushuoReplyTableViewCell::heithgForRowWithReply,
                      this)),
      m_webView(new LKWebView(this)),
      m_replyBar(new ReplyBarHost(this)),
      m_mode(new ReplyMode(m_replyBar, this))
{
    setHidesBottomBarWhenPushed(true);
    // Nothing else on this screen leads back from a reply to one person.
    m_mode->setCommentModeOnEmptyEnd(true);
    // Head-item paging lets the first page's done take the article as a second argument, which
    // onHeadItem then receives into m_newsdetail.
    m_list->setPaging(LKPagedList::HeadItemPages);
    m_list->setHeaderTexts({QStringLiteral("下拉加载更多"), QStringLiteral("松开开始加载"), QStringLiteral("正在加载数据...")});
    m_list->setFooterTexts({QStringLiteral("上拉可以加载"), QStringLiteral("松开开始加载"), QStringLiteral("正在加载数据中。。。")});
    m_list->setRequest([this](const LKPagedList::Page &page, Page::Done done, Page::Failed failed) {
        // Only a pull-down page goes through the web view; load-more pages hand their replies
        // straight to done.
        const bool first = page.fromHeader;
        LKKDLAPI::newsDetailWithNewsid(m_newsid, page.start, uint(page.length),
                                       Dispatch::bound(this, [this, done, first](const LKKDLAPI::NewsDetailPage &p) {
                                           if (first)
                                               showFirstPage(p.detail, p.list, done);
                                           else
                                               done(p.list);
                                       }),
                                       failed);
    });
    m_list->onHeadItem([this](const std::shared_ptr<LKNewsDetail> &detail) { m_newsdetail = detail; });
    connect(m_webView, &LKWebView::webViewDidFinishLoad, this, &LKNewsDetailTableViewController::webViewDidFinishLoad);
    connect(m_webView, &LKWebView::webViewDidFailLoad, this, &LKNewsDetailTableViewController::webViewDidFailLoad);
}

void LKNewsDetailTableViewController::setNewsid(const QString &newsid)
{
    if (m_newsid == newsid)
        return;
    m_newsid = newsid;
    // Keeps the comment target in step when newsid is set after construction; viewDidLoad sets it
    // again in case it was set before.
    m_mode->setCommentParent(newsid);
    emit newsidChanged();
}

void LKNewsDetailTableViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    Platform::analytics().event(QStringLiteral("event_zixun"));
    m_mode->setCommentParent(m_newsid);
    setTitle(QStringLiteral("资讯详情"));
    m_mode->observeWhileOnScreen(this);
    // The first page is asked as soon as the view loads, without waiting for a pull-down.
    headerRereshing();
    m_replyBar->take(ReplyMode::kCommentPlaceholder);
}

void LKNewsDetailTableViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    m_replyBar->appear();
}

void LKNewsDetailTableViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    m_replyBar->disappear();
}

void LKNewsDetailTableViewController::headerRereshing()
{
    m_list->headerRereshing();
}

void LKNewsDetailTableViewController::footerRereshing()
{
    m_list->footerRereshing();
}

void LKNewsDetailTableViewController::showFirstPage(const std::shared_ptr<LKNewsDetail> &detail,
                                                    const LKList<LKPicReply> &replies, const Page::Done &done)
{
    // The replies wait for the article (a later first page takes the place of
    // one still waiting, whose request the list no longer waits for).
    m_held = [done, replies, detail] { done(replies, detail); };
    // Without an article there is nothing to load into the web view, so the replies are shown at
    // once and the header keeps its height.
    if (!detail) {
        showHeldPage();
        return;
    }
    // From here the held page waits for webViewDidFinishLoad or webViewDidFailLoad.
    m_webView->loadHTMLString(JsonValue::textForm(detail->html));
}

void LKNewsDetailTableViewController::webViewDidFinishLoad()
{
    // No text selection and no long-press menu in the article.
    m_webView->evaluateJavaScript(QStringLiteral("document.documentElement.style.webkitUserSelect='none';"));
    m_webView->evaluateJavaScript(QStringLiteral("document.documentElement.style.webkitTouchCallout='none';"));
    // For example, a content height of 640 gives a header 650 high.
    setHeaderHeight(m_webView->contentHeight() + kHeaderExtra);
    showHeldPage();
}

void LKNewsDetailTableViewController::webViewDidFailLoad()
{
    // The header keeps the height it has; the replies are shown all the same.
    showHeldPage();
}

void LKNewsDetailTableViewController::showHeldPage()
{
    if (!m_held)
        return;
    // m_held is reset explicitly before held runs, because a moved-from std::function is not
    // guaranteed to be empty; a second load event then finds nothing, so each held page is shown
    // once.
    const std::function<void()> held = std::move(m_held);
    m_held = nullptr;
    held();
}

void LKNewsDetailTableViewController::setHeaderHeight(double height)
{
    // An unchanged height emits nothing.
    if (height == m_headerHeight)
        return;
    m_headerHeight = height;
    emit headerHeightChanged();
}

void LKNewsDetailTableViewController::sendMessage(InputFunctionView *, const QString &message)
{
    // An empty text is dropped before the sign-in check, so it never brings up the sign-in screen.
    if (message.isEmpty() || !ScreenHelpers::requireSignIn())
        return;
    post(message, QJsonValue());
}

void LKNewsDetailTableViewController::sendPicture(InputFunctionView *, const QImage &picture)
{
    if (picture.isNull() || !ScreenHelpers::requireSignIn())
        return;
    // A picture goes with an empty text.
    post(QString(), PictureUpload::unscaled(picture));
}

void LKNewsDetailTableViewController::post(const QString &text, const QJsonValue &imageDic)
{
    // The mode's discuss, parent and replyid decide whether this is a comment on the article or a
    // reply to one reply.
    LKKDLAPI::newsReplyPostWithText(text, imageDic, m_mode->discuss(), m_mode->replyParent(), m_mode->replyid(),
                                    m_replyBar->whenTextSent(text, [this](const QJsonObject &) {
                                        // The first page again, with the new reply.
                                        m_list->headerRereshingAnew();
                                        // These steps run only after the server has taken the
                                        // post, so a failed send leaves the typed text in the bar.
                                        m_replyBar->endEditing();
                                        if (InputFunctionView *bar = m_replyBar->IFView())
                                            bar->TextViewInput()->setText(QString());
                                        // The mode is told the text is now empty, as if the user
                                        // had cleared the field.
                                        m_mode->textViewDidchange(QString());
                                    }));
}

void LKNewsDetailTableViewController::textViewDidchange(InputFunctionView *, InputFunctionPart *textView)
{
    m_mode->textViewDidchange(textView->text());
}

void LKNewsDetailTableViewController::touchedUserheaderImageWithUserid(const QString &userid)
{
    ScreenHelpers::showUserPage(this, userid);
}
