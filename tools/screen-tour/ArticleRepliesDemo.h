#pragma once
#include "InputFunctionView.h"
#include "LKModels.h"
#include "LKPagedList.h"
#include "LKWebView.h"
#include "ReplyBarHost.h"
#include "ViewController.h"

#include <QtQml/qqmlregistration.h>

// Demonstration for the tour (not in the application): a paged list with a
// table header and the shared reply bar, as a detail screen shows them. The
// header is a news article (server HTML with Chinese text and a picture from
// the sample server) in the shared web view, 1 point high until the page has
// loaded and then as tall as its content (+ 10), with the "最新评论" strip;
// under it ten replies; the reply bar lies over the list's bottom, which keeps
// room for it. The article's link goes nowhere (the screen's rule refuses
// every link). A sent text joins the replies and the screen empties the bar,
// as a host does after its request has succeeded.
//
// The replies are the demonstration's own, answered on the next turn of the
// event loop as a page of the server would be: all of them first, nothing after.
// With `showsEnd` the view rests at the list's end once the article is in
// (the tour's second picture: the last reply above the bar).
class ArticleRepliesDemo : public ViewController, public InputFunctionViewDelegate
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screen tour")
    Q_PROPERTY(LKPagedList *list READ list CONSTANT)
    Q_PROPERTY(LKWebView *webView READ webView CONSTANT)
    Q_PROPERTY(ReplyBarHost *replyBar READ replyBar CONSTANT)
    Q_PROPERTY(double headerHeight READ headerHeight NOTIFY loadedChanged)
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY loadedChanged)
    Q_PROPERTY(bool showsEnd MEMBER m_showsEnd CONSTANT)
public:
    explicit ArticleRepliesDemo(bool showsEnd = false, QObject *parent = nullptr);
    LKPagedList *list() const { return m_list; }
    LKWebView *webView() const { return m_webView; }
    ReplyBarHost *replyBar() const { return m_replyBar; }
    double headerHeight() const { return m_loaded ? m_webView->contentHeight() + 10 : 1; }
    bool isLoaded() const { return m_loaded; }
    // The article has loaded and the replies are in.
    bool isReady() const { return m_loaded && m_list->model()->count() > 0 && !m_list->isHeaderRefreshing(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void sendMessage(InputFunctionView *bar, const QString &message) override;
    void sendPicture(InputFunctionView *bar, const QImage &picture) override;

signals:
    void loadedChanged();

private:
    LKPagedListOf<LKPicReply> *m_list;
    LKWebView *m_webView;
    ReplyBarHost *m_replyBar;
    LKList<LKPicReply> m_replies;
    bool m_loaded = false;
    bool m_showsEnd = false;
};
