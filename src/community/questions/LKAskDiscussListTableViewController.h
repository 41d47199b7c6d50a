#pragma once
#include "AskTableHeader.h"
#include "ChatPagedList.h"
#include "InputFunctionView.h"
#include "ReplyBarHost.h"
#include "ViewController.h"

#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

// The discussion under one answer ("答案讨论", `replyid` the answer): the
// question as the table header, then the answer and the entries under it as
// chat bubbles (the answer on the own side; the asker's entries on the other
// side for every reader, everybody else's on the own side). The whole
// discussion is asked at opening and after every successful post, and again
// by every pull-down ("下拉加载更多", "松开开始加载", "正在加载数据..."); it is
// not paged.
//
// With `showtext` (the pupil is the asker or the answerer, or it was opened
// from a message) the shared reply bar is offered: a text or a picture (the
// full-screen recipe) goes under the answer ("ask_discuss_post"), its bubble
// is added at once on the sender's side (the other side for the asker) and
// stays until the reload brings the server's list. Without it the
// discussion is read-only. A tap on an avatar opens that pupil's page, on
// the question's picture the photo browser.
class LKAskDiscussListTableViewController : public ViewController, public InputFunctionViewDelegate
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(QString replyid READ replyid WRITE setReplyid NOTIFY replyidChanged)
    Q_PROPERTY(bool showtext READ showtext WRITE setShowtext NOTIFY showtextChanged)
    Q_PROPERTY(ChatPagedList *list READ list CONSTANT)
    Q_PROPERTY(AskTableHeader *header READ header CONSTANT)
    Q_PROPERTY(ReplyBarHost *replyBar READ replyBar CONSTANT)
public:
    explicit LKAskDiscussListTableViewController(QObject *parent = nullptr);
    ~LKAskDiscussListTableViewController() override;

    QString replyid() const { return m_replyid; }
    void setReplyid(const QString &replyid);
    bool showtext() const { return m_showtext; }
    void setShowtext(bool showtext);
    ChatPagedList *list() const { return m_list; }
    ChatModel *chatmodel() const { return m_list->chatmodel(); }
    AskTableHeader *header() const { return m_header; }
    ReplyBarHost *replyBar() const { return m_replyBar; }
    // The question of the latest load (null before it).
    const std::shared_ptr<LKAsk> &ask() const { return m_header->ask(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The pull-down (started at opening and after every successful post).
    Q_INVOKABLE void headerRereshing();
    // The side a bubble the signed-in pupil has just sent stands on: the
    // other side for the asker, the own side for anybody else.
    int sideOfSentBubble() const;

    // The reply bar.
    void sendMessage(InputFunctionView *bar, const QString &message) override;
    void sendPicture(InputFunctionView *bar, const QImage &picture) override;

    // Taps: the header's avatar, the question's picture, a bubble's avatar.
    Q_INVOKABLE void touchedUserheader();
    Q_INVOKABLE void touchImageVIew();
    Q_INVOKABLE void touchedUserheaderImageWithUserid(const QString &userid);

signals:
    void replyidChanged();
    void showtextChanged();

private:
    void loaded(const QJsonObject &answer);
    // What was just sent: ends editing, adds its bubble, shows it.
    void dealTheFunctionData(const ChatModel::SpecifiedItem &item);

    QString m_replyid;
    bool m_showtext = false;
    ChatPagedList *m_list;
    AskTableHeader *m_header;
    ReplyBarHost *m_replyBar;
};
