/*
 * Builds the tour's article-detail screen: a paged list of ten fixed replies, an HTML article in a
 * web view as the list's header, and the shared reply bar. The list's request returns the stored
 * replies for the first page only, delivered through Dispatch::main. The web view refuses every
 * navigation and, once the page finishes, sets the loaded flag that headerHeight depends on. A
 * sent message is appended both to m_replies and to the list's rows.
 */
#include "ArticleRepliesDemo.h"

#include "Dispatch.h"
#include "JsonValue.h"
#include "Settings.h"

#include <QUrl>

namespace {
// Each reply gets its own new author holding only the name.
std::shared_ptr<LKPicReply> reply(const QString &name, const QString &text)
{
    auto r = std::make_shared<LKPicReply>();
    r->author = std::make_shared<LKAuthor>();
    r->author->name = name;
    r->text = text;
    return r;
}
}

// The list has two roles, "name" and "text", both passed through textForm; a reply without an
// author gives an empty name. Every row is 64 high.
ArticleRepliesDemo::ArticleRepliesDemo(bool showsEnd, QObject *parent)
    : ViewController(parent),
      m_list(new LKPagedListOf<LKPicReply>(
          {{"name", [](const LKPicReply &r) { return QVariant(r.author ? JsonValue::textForm(r.author->name) : QString()); }},
           {"text", [](const LKPicReply &r) { return QVariant(JsonValue::textForm(r.text)); }}},
          [](const LKPicReply &) { return 64.0; }, this)),
      m_webView(new LKWebView(this)),
      m_replyBar(new ReplyBarHost(this)),
      m_showsEnd(showsEnd)
{
    setTitle(QStringLiteral("资讯详情"));
    setHidesBottomBarWhenPushed(true);
    m_replies = {reply(QStringLiteral("小明"), QStringLiteral("运动会太精彩了！")),
                 reply(QStringLiteral("小红"), QStringLiteral("下次我也要参加拔河。")),
                 reply(QStringLiteral("小刚"), QStringLiteral("我们班的接力跑得了第一名！")),
                 reply(QStringLiteral("丽丽"), QStringLiteral("跳远的同学跳得好远呀。")),
                 reply(QStringLiteral("乐乐"), QStringLiteral("加油声真响亮，嗓子都喊哑了。")),
                 reply(QStringLiteral("欣欣"), QStringLiteral("照片拍得真好看。")),
                 reply(QStringLiteral("王老师"), QStringLiteral("同学们表现得都很棒，继续努力！")),
                 reply(QStringLiteral("天天"), QStringLiteral("明年我还想参加跑步比赛。")),
                 reply(QStringLiteral("朵朵"), QStringLiteral("啦啦队的口号是我们自己编的。")),
                 reply(QStringLiteral("浩浩"), QStringLiteral("团结就是力量！"))};

    m_list->setHeaderTexts({QStringLiteral("下拉加载更多"), QStringLiteral("松开开始加载"), QStringLiteral("正在加载数据...")});
    m_list->setFooterTexts({QStringLiteral("上拉可以加载"), QStringLiteral("松开开始加载"), QStringLiteral("正在加载数据中。。。")});
    // A page starting at 0 gets all replies and any later page gets none, which ends the paging.
    // The rows are copied before posting, so done receives the list as it was at request time. The
    // third argument is ignored.
    m_list->setRequest([this](const LKPagedList::Page &page, auto done, auto) {
        const LKList<LKPicReply> rows = page.start == 0 ? m_replies : LKList<LKPicReply>();
        Dispatch::main([done, rows] { done(rows); });
    });

    // Returns false for every navigation, so the article's link goes nowhere.
    m_webView->setShouldStartLoad([](const QUrl &, LKWebView::NavigationType) { return false; });
    connect(m_webView, &LKWebView::webViewDidFinishLoad, this, [this] {
        m_webView->evaluateJavaScript(QStringLiteral("document.documentElement.style.webkitUserSelect='none';"));
        m_webView->evaluateJavaScript(QStringLiteral("document.documentElement.style.webkitTouchCallout='none';"));
        // loadedChanged notifies both loaded and headerHeight, so the header grows from 1 to the
        // content height + 10.
        m_loaded = true;
        emit loadedChanged();
    });
}

void ArticleRepliesDemo::viewDidLoad()
{
    ViewController::viewDidLoad();
    m_replyBar->take(QStringLiteral("说点什么吧..."));
    m_list->headerRereshing();
    // The sample server's pictures, where the settings' server answers.
    const QUrl server(Settings::instance().serverUrl());
    const QString picture = server.resolved(QUrl(QStringLiteral("/static/news1.jpg"))).toString();
    // arg replaces only %1; the "%" in "100%" is followed by a quote, not a digit, so it stays
    // literal.
    m_webView->loadHTMLString(QStringLiteral(
        "<h3>春季运动会圆满落幕</h3>"
        "<p style=\"color:#888888;font-size:13px\">2024-04-12 校园新闻</p>"
        "<p>本周五，我校在操场举办春季运动会。同学们积极参加跑步、跳远、拔河等项目，赛场上加油声此起彼伏。</p>"
        "<p><img src=\"%1\" style=\"width:100%\"></p>"
        "<p>运动会展现了同学们团结拼搏的精神。<a href=\"http://127.0.0.1:9/more.html\">阅读更多</a></p>")
                                  .arg(picture));
}

void ArticleRepliesDemo::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // The reply bar follows the screen: shown as it appears, hidden as it leaves.
    m_replyBar->appear();
}

void ArticleRepliesDemo::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    m_replyBar->disappear();
}

void ArticleRepliesDemo::sendMessage(InputFunctionView *bar, const QString &message)
{
    // An empty message is ignored and the bar keeps its text.
    if (message.isEmpty())
        return;
    const auto sent = reply(QStringLiteral("我"), message);
    // Also stored in m_replies, so a later request for page 0 still includes it.
    m_replies << sent;
    m_list->rows()->appendRows({sent});
    bar->TextViewInput()->setText(QString());
}

void ArticleRepliesDemo::sendPicture(InputFunctionView *bar, const QImage &)
{
    // The image itself is dropped and a placeholder text reply is sent in its place.
    sendMessage(bar, QStringLiteral("[图片]"));
}
