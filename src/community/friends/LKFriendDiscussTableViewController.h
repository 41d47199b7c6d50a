#pragma once
#include "ChatModel.h"
#include "ChatPagedList.h"
#include "InputFunctionView.h"
#include "ReplyBarHost.h"
#include "ViewController.h"

#include <QJsonObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The one-to-one chat with a friend (`friendid`, set by the opener before the
// push): the bubbles of the messages, older pages by the pull-down (the chat's
// paging, ChatPagedList: the newest page first, then by the id of the oldest
// message shown), and the shared reply bar for a text or a picture.
//
// Every request is the signed-in pupil's: signed out, the pull-down ends and
// the sign-in screen opens in place of asking for a page, and nothing is sent.
//
// Sending: an empty text is dropped; a text goes out with an empty picture
// dictionary, a picture by the full-screen recipe with an empty text. Only
// when the server has taken it does the bar's text go and the pupil's own
// bubble appear at the bottom (dealTheFunctionData); a failed send adds
// nothing and leaves the text in the bar.
//
// While the chat is in front, the push link hands it every message of this
// friend as "reloadAction" (object: the push event, whose "item" is the chat
// message): the bubble is added at the bottom without a scroll of its own
// (a list resting at its end stays there, so it shows). Messages sent
// or received while the chat is open stay below the listed ones through
// every pull-down, in time order, and are never shown twice.
class LKFriendDiscussTableViewController : public ViewController, public InputFunctionViewDelegate
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(QString friendid READ friendid WRITE setFriendid NOTIFY friendidChanged)
    Q_PROPERTY(ChatPagedList *list READ list CONSTANT)
    Q_PROPERTY(ReplyBarHost *replyBar READ replyBar CONSTANT)
public:
    explicit LKFriendDiscussTableViewController(QObject *parent = nullptr);

    QString friendid() const { return m_friendid; }
    void setFriendid(const QString &friendid);
    ChatPagedList *list() const { return m_list; }
    ChatModel *chatmodel() const { return m_list->chatmodel(); }
    ReplyBarHost *replyBar() const { return m_replyBar; }
    // The paging cursor sent as `first`: "0", then the id of the oldest message shown.
    QString start() const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The pull-down: the next older page (the newest one at first).
    Q_INVOKABLE void headerRereshing();
    // "reloadAction": a message of this friend from the push link, the push
    // event as a JSON object; its "item" is added as a bubble.
    void reloadAction(const QVariant &object);
    // The pupil's own bubble for what the server has taken: {text or picture, kind, side}.
    void dealTheFunctionData(const ChatModel::SpecifiedItem &item);
    // The last bubble shown, animated (also when the keyboard comes up).
    Q_INVOKABLE void tableViewScrollToBottom();
    // A bubble's avatar: that pupil's page.
    void touchedUserheaderImageWithUserid(const QString &userid);

    void sendMessage(InputFunctionView *bar, const QString &message) override;
    void sendPicture(InputFunctionView *bar, const QImage &picture) override;

signals:
    void friendidChanged();

private:
    QString m_friendid;
    ChatPagedList *m_list;
    ReplyBarHost *m_replyBar;
};
