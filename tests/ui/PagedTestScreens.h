/*
 * Defines paged test screens built on LKPagedList. PagedTestScreen holds the list that each
 * subclass constructor creates and stores in m_list, and it starts a header refresh when the view
 * loads. Each subclass sets up its list with row roles, a fixed row height, a paging kind, the
 * pull texts and a request. That request counts itself in asked and calls one LKKDLAPI endpoint.
 * HeaderTestScreen adds a reply bar that follows the screen's appearance, NewsDetailTestScreen
 * keeps the head item the list hands it, and ChatTestScreen pages by a cursor taken from the rows.
 */
#pragma once
// Paged screens as the community screens write them, for the tests of the
// paged list: each a table screen (a tab root when the storyboard makes it
// one) whose view is a PagedList; one screen per kind of paging.
#include "InputFunctionView.h"
#include "JsonValue.h"
#include "LKKDLAPI.h"
#include "LKPagedList.h"
#include "LKTableViewController.h"
#include "ReplyBarHost.h"

#include <QtQml/qqmlregistration.h>

class PagedTestScreen : public LKTableViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the tests")
    Q_PROPERTY(LKPagedList *list READ list CONSTANT)
public:
    explicit PagedTestScreen(QObject *parent = nullptr) : LKTableViewController(parent)
    {
        // Every paged test screen gets the same tab bar image name, whether or not the storyboard
        // makes it a tab root.
        setTabbarItemImageName(QStringLiteral("资讯"));
    }
    LKPagedList *list() const { return m_list; }
    // Each subclass's request lambda adds one each time the list asks for a page.
    int asked = 0;  // requests the screen made
    void viewDidLoad() override
    {
        LKTableViewController::viewDidLoad();
        // This needs m_list to have been set by the subclass constructor. The first page is
        // requested when the view loads, not at construction.
        m_list->headerRereshing();
    }

protected:
    LKPagedList *m_list = nullptr;
};

// Questions by `start`: 0, 10, 20 ...
class AskListTestScreen : public PagedTestScreen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the tests")
    Q_PROPERTY(QString grade MEMBER m_grade)
public:
    explicit AskListTestScreen(QObject *parent = nullptr) : PagedTestScreen(parent)
    {
        // Rows expose "text" and "askid" as text through JsonValue::textForm, and each row is 60
        // points tall.
        auto *list = new LKPagedListOf<LKAsk>(
            {{"text", [](const LKAsk &a) { return QVariant(JsonValue::textForm(a.text)); }},
             {"askid", [](const LKAsk &a) { return QVariant(JsonValue::textForm(a.askid)); }}},
            [](const LKAsk &) { return 60.0; }, this);
        list->setHeaderTexts({QStringLiteral("下拉可以刷新"), QStringLiteral("松开开始刷新"), QStringLiteral("正在刷新数据中...")});
        list->setFooterTexts({QStringLiteral("上拉可以加载"), QStringLiteral("松开开始加载"), QStringLiteral("正在加载数据中。。。")});
        // No setPaging call is made, so the list uses its default paging. m_grade is read when
        // each request is made, so a grade set before the view loads applies to the first page.
        list->setRequest([this](const LKPagedList::Page &page, auto done, auto failed) {
            ++asked;
            LKKDLAPI::askListWithStart(page.start, page.length, m_grade, QJsonValue(), done, failed);
        });
        // The base class uses this pointer for its refresh and for its list property.
        m_list = list;
    }

private:
    QString m_grade;
};

// The questions under a table header whose height the test sets, with the
// shared reply bar over the list's bottom when `hostsReplyBar` (the layout of
// a detail screen: an article or a post, its replies, the bar).
class HeaderTestScreen : public AskListTestScreen, public InputFunctionViewDelegate
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the tests")
    Q_PROPERTY(double tableHeaderHeight MEMBER m_tableHeaderHeight NOTIFY tableHeaderHeightChanged)
    Q_PROPERTY(bool hostsReplyBar MEMBER m_hostsReplyBar)
    Q_PROPERTY(ReplyBarHost *replyBar READ replyBar CONSTANT)
public:
    // The reply bar is always created, whatever hostsReplyBar says; only take() depends on that
    // flag.
    explicit HeaderTestScreen(QObject *parent = nullptr) : AskListTestScreen(parent), m_replyBar(new ReplyBarHost(this)) {}
    ReplyBarHost *replyBar() const { return m_replyBar; }
    // Writing through the property system makes the MEMBER property emit tableHeaderHeightChanged
    // when the value changes. Setting it to 1, the default, emits nothing.
    void setTableHeaderHeight(double height) { setProperty("tableHeaderHeight", height); }

    void viewDidLoad() override
    {
        AskListTestScreen::viewDidLoad();
        // hostsReplyBar has to be set before the view loads, because the bar is taken only here.
        if (m_hostsReplyBar)
            m_replyBar->take(QStringLiteral("说点什么吧..."));
    }
    void viewWillAppear(bool animated) override
    {
        AskListTestScreen::viewWillAppear(animated);
        // appear() and disappear() are called whether or not this screen took the bar.
        m_replyBar->appear();
    }
    void viewWillDisappear(bool animated) override
    {
        AskListTestScreen::viewWillDisappear(animated);
        m_replyBar->disappear();
    }
    // Sending from the bar does nothing on this screen.
    void sendMessage(InputFunctionView *, const QString &) override {}
    void sendPicture(InputFunctionView *, const QImage &) override {}

signals:
    void tableHeaderHeightChanged();

private:
    ReplyBarHost *m_replyBar;
    double m_tableHeaderHeight = 1;
    bool m_hostsReplyBar = false;
};

// A news article and its replies: head-item pages -1, 9, 19 ...
class NewsDetailTestScreen : public PagedTestScreen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the tests")
    Q_PROPERTY(QString newsid MEMBER m_newsid)
    Q_PROPERTY(QString articleTitle READ articleTitle NOTIFY articleChanged)
public:
    // This counter is static, so it adds up across every instance and every test until something
    // resets it.
    static inline int headItems = 0;  // head items handed to any screen of this class

    explicit NewsDetailTestScreen(QObject *parent = nullptr) : PagedTestScreen(parent)
    {
        auto *list = new LKPagedListOf<LKPicReply, LKNewsDetail>(
            {{"text", [](const LKPicReply &r) { return QVariant(JsonValue::textForm(r.text)); }},
             {"replyid", [](const LKPicReply &r) { return QVariant(JsonValue::textForm(r.replyid)); }}},
            [](const LKPicReply &) { return 50.0; }, this);
        list->setPaging(LKPagedList::HeadItemPages);
        list->setHeaderTexts({QStringLiteral("下拉加载更多"), QStringLiteral("松开开始加载"), QStringLiteral("正在加载数据...")});
        list->setFooterTexts({QStringLiteral("上拉可以加载"), QStringLiteral("松开开始加载"), QStringLiteral("正在加载数据中。。。")});
        list->setRequest([this](const LKPagedList::Page &page, auto done, auto failed) {
            ++asked;
            // page.length is cast to uint for this endpoint. Each answer is split into its reply
            // list and its article detail before being passed to done.
            LKKDLAPI::newsDetailWithNewsid(
                m_newsid, page.start, uint(page.length),
                [done](const LKKDLAPI::NewsDetailPage &p) { done(p.list, p.detail); }, failed);
        });
        // The list hands over the detail as the head item. Storing it and emitting articleChanged
        // makes articleTitle read the new title.
        list->onHeadItem([this](const std::shared_ptr<LKNewsDetail> &detail) {
            ++headItems;
            m_detail = detail;
            emit articleChanged();
        });
        m_list = list;
    }
    // The title is empty until a head item has arrived.
    QString articleTitle() const { return m_detail ? JsonValue::textForm(m_detail->title) : QString(); }

signals:
    void articleChanged();

private:
    QString m_newsid;
    std::shared_ptr<LKNewsDetail> m_detail;
};

// The chat: pull-downs by the id of the oldest message, no footer, no probe.
class ChatTestScreen : public PagedTestScreen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the tests")
    Q_PROPERTY(QString friendid MEMBER m_friendid)
public:
    explicit ChatTestScreen(QObject *parent = nullptr) : PagedTestScreen(parent)
    {
        auto *list = new LKPagedListOf<LKChat>(
            {{"text", [](const LKChat &c) { return QVariant(JsonValue::textForm(c.text)); }},
             {"chatid", [](const LKChat &c) { return QVariant(c.chatid); }}},
            [](const LKChat &) { return 70.0; }, this);
        // The chat sets no footer texts, so paging happens only by pulling down.
        list->setPaging(LKPagedList::PagesById);
        list->setProbesReachability(false);
        // The cursor starts as "0". After that, the list builds it from a row's chatid using this
        // extractor, and the request receives it as page.first.
        list->setCursor(QStringLiteral("0"), [](const LKChat &c) { return QJsonValue(c.chatid); });
        list->setHeaderTexts({QStringLiteral("下拉加载更多"), QStringLiteral("松开开始加载"), QStringLiteral("正在加载数据...")});
        list->setRequest([this](const LKPagedList::Page &page, auto done, auto failed) {
            ++asked;
            // Only page.first is sent; this endpoint takes no start or length.
            LKKDLAPI::myChatListWithfriend(m_friendid, page.first, done, failed);
        });
        m_list = list;
    }

private:
    QString m_friendid;
};
