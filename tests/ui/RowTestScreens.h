#pragma once
// Screens as the list screens write them, for the tests of row removal, the
// swipe-to-delete row and rows of mixed kinds.
#include "Dispatch.h"
#include "JsonValue.h"
#include "LKKDLAPI.h"
#include "LKMixedListModel.h"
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

// The exchange feed's entries ("app_init_post") as a paged list of mixed rows:
// questions and picture posts each with their own roles, height and cell.
// The server is scripted by the tests to answer pages.
class MixedRowsTestScreen : public ViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the tests")
    Q_PROPERTY(LKPagedList *list READ list CONSTANT)
public:
    using Entry = LKKDLAPI::PostFeedEntry;
    using Rows = LKMixedListModelOf<Entry>;

    static double askHeight(const LKAsk &a) { return 80 + JsonValue::textForm(a.text).size(); }
    static double picHeight(const LKPic &p) { return 200 + JsonValue::textForm(p.text).size(); }

    explicit MixedRowsTestScreen(QObject *parent = nullptr) : ViewController(parent)
    {
        auto *rows = new Rows(
            {Rows::kind("ask", [](const Entry &e) { return e.ask; },
                        LKListModelOf<LKAsk>::Roles{
                            {"text", [](const LKAsk &a) { return QVariant(JsonValue::textForm(a.text)); }},
                            {"money", [](const LKAsk &a) { return QVariant(JsonValue::textForm(a.money)); }}},
                        &askHeight),
             Rows::kind("pic", [](const Entry &e) { return e.pic; },
                        LKListModelOf<LKPic>::Roles{
                            {"text", [](const LKPic &p) { return QVariant(JsonValue::textForm(p.text)); }},
                            {"pic", [](const std::shared_ptr<LKPic> &p) { return QVariant::fromValue(p); }}},
                        &picHeight)},
            {{"name", [](const Entry &e) { return QVariant(JsonValue::textForm(e.name)); }}});
        m_list = new LKPagedListOf<Entry>(rows, this);
        m_list->setHeaderTexts({QStringLiteral("下拉可以刷新"), QStringLiteral("松开开始刷新"), QStringLiteral("正在刷新数据中...")});
        m_list->setFooterTexts({QStringLiteral("上拉可以加载"), QStringLiteral("松开开始加载"), QStringLiteral("正在加载数据中。。。")});
        m_list->setRequest([](const LKPagedList::Page &, auto done, auto failed) {
            LKKDLAPI::appInitPostWithCallback(
                [done](const QList<Entry> &entries) {
                    LKPagedListOf<Entry>::Rows rows;
                    for (const Entry &e : entries)
                        rows << std::make_shared<Entry>(e);
                    done(rows);
                },
                failed);
        });
    }
    LKPagedList *list() const { return m_list; }
    LKPagedListOf<Entry>::Model *rows() const { return m_list->rows(); }
    Rows *mixedRows() const { return static_cast<Rows *>(m_list->rows()); }

    void viewDidLoad() override
    {
        ViewController::viewDidLoad();
        m_list->headerRereshing();
    }

private:
    LKPagedListOf<Entry> *m_list;
};
