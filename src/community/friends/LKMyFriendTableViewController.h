#pragma once
#include "LKListModel.h"
#include "LKModels.h"
#include "ViewController.h"

#include <QtQml/qqmlregistration.h>

// The friend list ("我的好友"): the signed-in pupil's friends in the server's
// order, loaded once a visit (no pull-down, no pages; signed out, nothing is
// asked). A row opens the chat with that friend; a swipe to the left offers
// "删除", and the row goes only when the server has agreed to the deletion,
// however late its answer comes and whichever rows went before it.
class LKMyFriendTableViewController : public ViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(LKListModel *friendRows READ friendRows CONSTANT)
public:
    static inline const QString kChatIdentifier = QStringLiteral("LKFriendDiscussTableViewController");

    explicit LKMyFriendTableViewController(QObject *parent = nullptr);

    // The rows (`friends`).
    LKListModelOf<LKFriend> *friends() const { return m_friends; }
    LKListModel *friendRows() const { return m_friends; }

    void viewDidLoad() override;

    // A row tapped: the chat with that friend.
    Q_INVOKABLE void didSelectRowAtIndexPath(int row);
    // The delete button of a row: "my_friend_delete" for that friend.
    Q_INVOKABLE void deleteRow(int row);

private:
    LKListModelOf<LKFriend> *m_friends;
};
