#pragma once
#include "ChatMessage.h"
#include "LKListModel.h"
#include "LKModels.h"

#include <QFont>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QtQml/qqmlregistration.h>
#include <memory>

// The bubbles of a chat list: friend-chat records (LKChat) and the entries of
// an answer discussion turned into bubbles on the own or the other side, in
// display order (top to bottom), as a list model for the shared ChatList view.
//
// Sides: a friend-chat record stands on the own side when its author is the
// signed-in user; in a discussion the answer always stands on the own side and
// an entry on the other side exactly when its author asked the question (so the
// asker's follow-ups stand on the left for every reader). Ids are compared by
// their text form; an absent id matches nothing.
//
// Content: a record's text when it has one; otherwise, when it carries a
// picture object, a picture bubble whose picture is fetched from the object's
// "max" address through the picture loader (the bubble has a fixed size until
// the picture arrives; then that one row changes); otherwise an empty text
// bubble. A picture is asked for when its row is first read (shown), so a
// long chat fetches only what is seen. A picture that cannot be fetched
// leaves its bubble empty.
//
// Times: every bubble that carries a time (the record's epoch seconds; the
// current time for what the user has just sent) shows the relative time text
// in a time line above it when it is the first such bubble or comes 5 minutes
// or more after the one before it.
//
// Layout: each bubble's parts and row height are computed in C++ with the
// list's width and font when a row is first read; the view draws the text
// from that same layout (ChatBubbleItem), so a text is laid out once.
//
// Paging (ChatPagedList): an older page goes above every bubble held, and
// nothing is shown twice. A record whose id is already shown is left out. A
// message that came in while the chat was open (addfriendChatItemWithDic) and
// comes back in a page gives its place to the page's record (same id). What
// the user has just sent (addSpecifiedItem) has no id until a page brings its
// server record. A page made after some bubbles of one content (the same
// text; any picture) were sent holds the oldest of them, as its newest records
// of that content by the signed-in user: those records take the places of
// those bubbles in order (the oldest record the oldest bubble), as many as
// can be paired so that each record is timed no earlier than its bubble was
// sent less kSentMatchSlackSeconds (the server's clock is not ours), so a
// message of the same text from well before is not taken for a new one.
// Bubbles not taken stay below the listed records, in the order they came,
// which is their time order.
//
//   // the chat screen: the model of its ChatPagedList (which see)
//   ChatModel *chatmodel = m_list->chatmodel();
//   connect(chatmodel, &ChatModel::avatarTapped, this, &LKFriendDiscussTableViewController::touchedUserheaderImageWithUserid);
//   chatmodel->addfriendChatItemWithDic(event.item);                        // came in
//   chatmodel->addSpecifiedItem({ChatMessage::Text, text, {}, ChatMessage::Own});  // sent
//   chatmodel->scrollToBottom(true);
//   // a discussion, rebuilt whole on every load
//   chatmodel->populateRandomDataSource();
//   chatmodel->addreplyitem(reply);
//   chatmodel->addItemsToDataSource(entries, ask);
//   // the view
//   ChatList { anchors.fill: parent; list: root.controller.list }
class ChatModel : public LKListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens make their chat models")
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY widthChanged)
public:
    using Frame = ChatMessageFrame;
    using FramePtr = std::shared_ptr<ChatMessageFrame>;

    // Bubbles at least this far apart in time each show a time line.
    static constexpr double kTimeGapSeconds = 300;
    // How much earlier than its sending a just-sent bubble's server record may be timed.
    static constexpr double kSentMatchSlackSeconds = 600;

    // What the signed-in user has just sent: a text (kind Text) or a picture
    // (kind Picture), and the side it stands on.
    struct SpecifiedItem {
        int kind = ChatMessage::Text;
        QString text;
        QImage picture;
        int side = ChatMessage::Own;
    };

    explicit ChatModel(QObject *parent = nullptr);

    // The bubbles in display order.
    const QList<FramePtr> &dataSource() const { return m_dataSource; }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_dataSource.size()); }

    QFont font() const { return m_metrics.font(); }
    void setFont(const QFont &font);
    double width() const { return m_metrics.width(); }
    void setWidth(double width);
    const ChatBubbleMetrics &metrics() const { return m_metrics; }

    // Empties the list (before every full rebuild).
    void populateRandomDataSource();
    // One bubble per friend-chat record, appended in order.
    void addFriendChatItemsToDataSource(const LKList<LKChat> &chats);
    // An older page of the chat (oldest first), put above every bubble held
    // (the view is not reset); doubles are left out or take the place of a
    // bubble added while the chat was open (see Paging above).
    void addOlderFriendChatItems(const LKList<LKChat> &chats);
    // One chat dictionary as the server sends it (a message from the push
    // link); nothing when a bubble of its id is shown.
    void addfriendChatItemWithDic(const QJsonObject &dic);
    // The answer of a discussion: always on the own side.
    void addreplyitem(const QJsonObject &reply);
    // The entries of a discussion under the question ask, by the discussion's side rule.
    void addItemsToDataSource(const QJsonArray &entries, const std::shared_ptr<LKAsk> &ask);
    // What the signed-in user has just sent; the sender is the user record's
    // "id", "username" and "face"; the time is now.
    void addSpecifiedItem(const SpecifiedItem &item);

    // A row's message, filled (a picture bubble's picture is asked for then),
    // and its time line and layout: what the bubble view draws.
    const ChatMessage &messageAt(int row) const;
    const ChatMessageFrame &frameAt(int row) const { return *m_dataSource.at(row); }

    // The id of the oldest listed record shown (empty when there is none): the
    // cursor of the next older page.
    QString oldestListedChatId() const;

    // Asks the view to show the last bubble (nothing when there is none).
    void scrollToBottom(bool animated);

    // The view reports a tap on a bubble's avatar: avatarTapped with its sender's id.
    Q_INVOKABLE void touchAvatar(int row);

signals:
    void fontChanged();
    void widthChanged();
    void avatarTapped(const QString &userid);
    void scrollToBottomRequested(bool animated);

protected:
    QList<QByteArray> roleTable() const override;
    int roleCount() const override;
    bool hasHeight() const override { return true; }
    QVariant valueAt(int row, int roleIndex) const override;
    double heightAt(int row) const override;

private:
    void insert(int at, QList<FramePtr> frames);
    void removeAt(int row);
    // The time lines of rows first to last (new), and of the row below them.
    void updateTimes(int first, int last);
    // The time line of the first row with a time from row on, which follows
    // another bubble now.
    void updateTimeBelow(int row);
    // Whether a bubble with a time t shows a time line under the bubbles above row.
    bool showsTime(int row, double t) const;
    // Whether any bubble carries the id.
    bool shows(const QString &chatId) const;
    void relayoutAll();
    void startFetches();
    void fetchPicture(const FramePtr &frame);
    FramePtr friendChatFrame(const std::shared_ptr<LKChat> &chat, const QString &ownId) const;

    QList<FramePtr> m_dataSource;
    mutable QList<std::weak_ptr<Frame>> m_fetchQueue;
    ChatBubbleMetrics m_metrics;
};
