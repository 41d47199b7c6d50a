#pragma once
// Screens as the list screens write them, for the tests of row removal, the
// swipe-to-delete row.
#include "Dispatch.h"
#include "JsonValue.h"
#include "LKKDLAPI.h"
#include "LKPagedList.h"
#include "ViewController.h"

#include <QSet>
#include <QtQml/qqmlregistration.h>

// The friends ("my_friend") in SwipeDeleteRow rows: a tap on a row is noted,
// the delete button asks "my_friend_delete" and the row goes when the server
// agrees. Friends in `locked` may not be deleted.
class SwipeRowsTestScreen : public ViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the tests")
    Q_PROPERTY(LKListModel *friends READ friends CONSTANT)
    // The delete button's text.
    Q_PROPERTY(QString deleteText MEMBER m_deleteText NOTIFY deleteTextChanged)
public:
    static inline QSet<QString> locked;  // user ids whose rows do not swipe

    explicit SwipeRowsTestScreen(QObject *parent = nullptr)
        : ViewController(parent),
          m_friends(new LKListModelOf<LKFriend>(
              {{"username", [](const LKFriend &f) { return QVariant(JsonValue::textForm(f.username)); }},
               {"userid", [](const LKFriend &f) { return QVariant(JsonValue::textForm(f.userid)); }},
               {"deletable", [](const LKFriend &f) { return QVariant(!locked.contains(JsonValue::textForm(f.userid))); }}},
              [](const LKFriend &) { return 60.0; }, this))
    {
    }
    LKListModel *friends() const { return m_friends; }
    LKListModelOf<LKFriend> *rows() const { return m_friends; }

    QStringList selected;     // user ids of the rows tapped
    QStringList deleteAsked;  // user ids whose deletion the view asked for
    int answered = 0;         // deletions the server answered (agreed or not)

    void viewDidLoad() override
    {
        ViewController::viewDidLoad();
        loadFriends();
    }
    void loadFriends()
    {
        LKKDLAPI::myFriendsWithCallback(
            Dispatch::bound(this, [this](const LKList<LKFriend> &friends) { m_friends->setRows(friends); }));
    }
    Q_INVOKABLE void didSelectRowAtIndexPath(int row)
    {
        if (const auto f = m_friends->at(row))
            selected << JsonValue::textForm(f->userid);
    }
    // The delete button of row: the friend it shows is deleted and its row
    // removed once the server agrees, wherever the row is by then.
    Q_INVOKABLE void deleteRow(int row)
    {
        const auto f = m_friends->at(row);
        if (!f)
            return;
        deleteAsked << JsonValue::textForm(f->userid);
        LKKDLAPI::myfriendDeleteWithUserId(
            f->userid, Dispatch::bound(this, [this, f](const QJsonObject &) {
                ++answered;
                m_friends->removeRow(f);
            }),
            Dispatch::bound(this, [this] { ++answered; }));
    }

signals:
    void deleteTextChanged();

private:
    LKListModelOf<LKFriend> *m_friends;
    QString m_deleteText = QStringLiteral("删除");
};
