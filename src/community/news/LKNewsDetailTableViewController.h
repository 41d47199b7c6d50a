#pragma once
#include "InputFunctionView.h"
#include "LKModels.h"
#include "LKPagedList.h"
#include "LKTushuoReplyTableViewCell.h"
#include "LKWebView.h"
#include "ReplyBarHost.h"
#include "ReplyMode.h"
#include "ViewController.h"

#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

// A news article (`newsid`, set by the opener before the push) and its
// replies: the article's HTML in the web view as the list's table header, the
// replies under it in head-item pages (the first page asks start -1 and
// brings the article, the load-mores ask 9, 19 ...), and the shared reply bar
// for a reply to the article (comment mode) or to one reply (reply-to-reply
// mode, after a reply row's "replytoreply"; "replyPicNoti" goes back, and so
// does editing that ends with an empty text field).
//
// The first page's article is loaded into the web view; its replies are held
// aside until the page has loaded, then the header takes the content's height
// + 10 and the replies replace the rows in one step as the pull-down ends. A
// page that fails to load changes the header's height in no way, and the
// replies are shown and the pull-down ends all the same.
//
// Sending (signed in only: the sign-in screen otherwise): an empty text is
// dropped; a text, or a picture by the unscaled recipe with an empty text,
// goes with the mode's `discuss`, `parent` and `replyid`. Once the server has
// taken it the first page is asked again, editing ends and the bar's text
// goes; a failed send keeps the text and the mode. The mode stays what it was
// across a send and across leaving and coming back, and the bar always shows
// the mode's look.
class LKNewsDetailTableViewController : public ViewController,
                                        public InputFunctionViewDelegate,
                                        public LKTushuoReplyTableViewCellDelegate
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(QString newsid READ newsid WRITE setNewsid NOTIFY newsidChanged)
    Q_PROPERTY(LKPagedList *list READ list CONSTANT)
    Q_PROPERTY(LKWebView *webView READ webView CONSTANT)
    Q_PROPERTY(ReplyBarHost *replyBar READ replyBar CONSTANT)
    Q_PROPERTY(ReplyMode *mode READ mode CONSTANT)
    // The table header's height: 1 until the article has loaded, then its content's height + 10.
    Q_PROPERTY(double headerHeight READ headerHeight NOTIFY headerHeightChanged)
public:
    static constexpr double kInitialHeaderHeight = 1;
    static constexpr double kHeaderExtra = 10;

    explicit LKNewsDetailTableViewController(QObject *parent = nullptr);

    QString newsid() const { return m_newsid; }
    void setNewsid(const QString &newsid);
    LKPagedList *list() const { return m_list; }
    // The replies shown (`replys`).
    LKListModelOf<LKPicReply> *replys() const { return m_list->rows(); }
    // `start` of the last page asked.
    int start() const { return m_list->start(); }
    std::shared_ptr<LKNewsDetail> newsdetail() const { return m_newsdetail; }
    LKWebView *webView() const { return m_webView; }
    ReplyBarHost *replyBar() const { return m_replyBar; }
    ReplyMode *mode() const { return m_mode; }
    double headerHeight() const { return m_headerHeight; }
    // A first page is held until the web view has loaded its article.
    bool isWaitingForArticle() const { return bool(m_held); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The pull-down and the load-more.
    Q_INVOKABLE void headerRereshing();
    Q_INVOKABLE void footerRereshing();

    void sendMessage(InputFunctionView *bar, const QString &message) override;
    void sendPicture(InputFunctionView *bar, const QImage &picture) override;
    void textViewDidchange(InputFunctionView *bar, InputFunctionPart *textView) override;
    void touchedUserheaderImageWithUserid(const QString &userid) override;

signals:
    void newsidChanged();
    void headerHeightChanged();

private:
    using Page = LKPagedListOf<LKPicReply, LKNewsDetail>;
    void showFirstPage(const std::shared_ptr<LKNewsDetail> &detail, const LKList<LKPicReply> &replies,
                       const Page::Done &done);
    void webViewDidFinishLoad();
    void webViewDidFailLoad();
    void showHeldPage();
    void setHeaderHeight(double height);
    void post(const QString &text, const QJsonValue &imageDic);

    QString m_newsid;
    Page *m_list;
    LKWebView *m_webView;
    ReplyBarHost *m_replyBar;
    ReplyMode *m_mode;
    std::shared_ptr<LKNewsDetail> m_newsdetail;
    double m_headerHeight = kInitialHeaderHeight;
    // The first page's replies, applied once the article has loaded.
    std::function<void()> m_held;
};
