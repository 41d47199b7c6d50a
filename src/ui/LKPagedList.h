#pragma once
#include "Dispatch.h"
#include "LKListModel.h"

#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

// A paged list of a community screen: its rows, the pull-down header that
// asks for the first page and the load-more footer that asks for the next
// one, and everything those ends do. The QML list "PagedList" (Kwendalor.Ui)
// shows it; a screen writes only its request and its row delegate.
//
// The pattern:
//  - Before each request the network is probed (unless the screen says it
//    does not probe). Without it a pull-down ends one second later, silently;
//    a load-more shows the alert "网络不通，请检查网络" ("确定") and ends one
//    second later. `start` does not move.
//  - Pull-down: asks `firstStart` (0, or -1 for a head-item page), length 10.
//    Its answer sets the footer's refreshing text to "正在加载数据中...",
//    `start` to `firstStart`, replaces the rows (also by an empty page) and
//    ends the header.
//  - Load-more: `start` += 10 first, then asks `start`, length 10. A page with
//    rows sets the footer text to "正在加载数据中...", appends them and ends
//    the footer; an empty page sets "抱歉！已经没有更多了..." and ends the
//    footer one second later, `start` staying advanced.
//  - A request that fails (transport, status outside 200..299, refused
//    `state`) ends its header or footer and takes back the 10 that load-more
//    added, without a message.
//  - Head-item pages (news articles, picture posts): `firstStart` -1, so the
//    load-mores ask 9, 19, 29 ...; the first element of the head page (the
//    article or post, built apart by the server client) is handed to the
//    screen's head-item handler, the rest become the rows.
//  - Pages by id (the chat): only the pull-down, asking with `first` = the
//    cursor ("0" at first, then the id of the oldest row shown); its page is
//    put before the rows held; an empty page leaves rows and cursor as they
//    are.
//  - Every completion goes through the lifetime guard (Dispatch::bound) of
//    this list, a child of its screen: a screen gone while a page is asked is
//    never called, and neither is anything of the list.
//  - While the header refreshes a load-more does not start; a pull-down while
//    the footer refreshes ends the footer (its page would land on rows it no
//    longer belongs to) and takes its 10 back.
//  - A pull-down while one is under way does nothing, but a screen whose
//    request has changed (the question list's new grade and subject) asks
//    again with headerRereshingAnew: the newest request's page is the one
//    shown, and the answer or failure of the one it replaced is dropped.
//  - The footer shows only under rows: a list without rows (its first page
//    failed or was empty) has none, and a pull-up there loads nothing.
//  - The 1-second ends run on the platform clock (Dispatch::after).
//
// A screen (the question list):
//
//   // in the constructor
//   m_list = new LKPagedListOf<LKAsk>(LKJiaoliuTableViewCell1::roles(), &LKJiaoliuTableViewCell1::heightOfRowWithAsk, this);
//   m_list->setHeaderTexts({"下拉可以刷新", "松开开始刷新", "正在刷新数据中..."});
//   m_list->setFooterTexts({"上拉可以加载", "松开开始加载", "正在加载数据中。。。"});
//   m_list->setRequest([this](const LKPagedList::Page &page, auto done, auto failed) {
//       LKKDLAPI::askListWithStart(page.start, page.length, m_grade, m_subject, done, failed);
//   });
//   // viewDidLoad
//   m_list->headerRereshing();
//
//   // its view
//   PagedList { anchors.fill: parent; list: root.controller.list
//               delegate: LKJiaoliuTableViewCell1View { required property string message; ... } }
//
// A list with a table header (an article, a post as row 0, a question with
// its picture, a profile head) and the shared reply bar over its bottom:
//
//   PagedList { anchors.fill: parent; list: root.controller.list
//               tableHeader: WebView { height: root.controller.headerHeight
//                                      webView: root.controller.webView }
//               bottomInset: root.controller.replyBar.contentInsetBottom
//               onDragStarted: root.controller.replyBar.endEditing()
//               delegate: ... }
//
// A head-item screen (a news article and its replies):
//
//   m_list = new LKPagedListOf<LKPicReply, LKNewsDetail>(replyRoles, height, this);
//   m_list->setPaging(LKPagedList::HeadItemPages);
//   m_list->setRequest([this](const LKPagedList::Page &page, auto done, auto failed) {
//       LKKDLAPI::newsDetailWithNewsid(m_newsid, page.start, page.length,
//           [done](const LKKDLAPI::NewsDetailPage &p) { done(p.list, p.detail); }, failed);
//   });
//   m_list->onHeadItem([this](const std::shared_ptr<LKNewsDetail> &d) { setNewsdetail(d); });
//
// The chat (pages by the id of the oldest message):
//
//   m_list->setPaging(LKPagedList::PagesById);
//   m_list->setCursor(QStringLiteral("0"), [](const LKChat &c) { return QJsonValue(c.chatid); });
//   m_list->setRequest([this](const LKPagedList::Page &page, auto done, auto failed) {
//       LKKDLAPI::myChatListWithfriend(m_friendid, page.first, done, failed);
//   });
//
// The done and failed handed to the request are already guarded; pass them
// to the server client as they are, or capture them (and nothing of the
// screen) in an adapter as above.
class LKPagedList : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens make their lists")
    Q_PROPERTY(LKListModel *model READ model CONSTANT)
    Q_PROPERTY(bool hasFooter READ hasFooter NOTIFY endsChanged)
    // The footer is there (hasFooter) and under rows.
    Q_PROPERTY(bool footerShown READ isFooterShown NOTIFY footerShownChanged)
    Q_PROPERTY(QString headerPullText READ headerPullText NOTIFY textsChanged)
    Q_PROPERTY(QString headerReleaseText READ headerReleaseText NOTIFY textsChanged)
    Q_PROPERTY(QString headerRefreshingText READ headerRefreshingText NOTIFY textsChanged)
    Q_PROPERTY(QString footerPullText READ footerPullText NOTIFY textsChanged)
    Q_PROPERTY(QString footerReleaseText READ footerReleaseText NOTIFY textsChanged)
    Q_PROPERTY(QString footerRefreshingText READ footerRefreshingText NOTIFY textsChanged)
    Q_PROPERTY(bool headerRefreshing READ isHeaderRefreshing NOTIFY headerRefreshingChanged)
    Q_PROPERTY(bool footerRefreshing READ isFooterRefreshing NOTIFY footerRefreshingChanged)
    Q_PROPERTY(int start READ start NOTIFY startChanged)
    // The view's drag: how far the list is pulled past its top (negative) or
    // its end (positive), and the texts the two ends show for it.
    Q_PROPERTY(double overshoot READ overshoot WRITE setOvershoot NOTIFY overshootChanged)
    Q_PROPERTY(QString headerText READ headerText NOTIFY shownTextsChanged)
    Q_PROPERTY(QString footerText READ footerText NOTIFY shownTextsChanged)
    Q_PROPERTY(double headerHeight READ headerHeight CONSTANT)
    Q_PROPERTY(double footerHeight READ footerHeight CONSTANT)
public:
    static constexpr int kPageLength = 10;
    static constexpr qint64 kEndDelayMs = 1000;
    // The ends' heights; a pull past them and let go starts the end.
    static constexpr double kHeaderHeight = 54;
    static constexpr double kFooterHeight = 44;
    static const QString kAnsweredFooterText;  // "正在加载数据中..."
    static const QString kNoMoreText;          // "抱歉！已经没有更多了..."
    static const QString kNoNetworkMessage;    // "网络不通，请检查网络"

    // The three texts of one end: pulled, pulled far enough to let go, refreshing.
    struct Texts {
        QString pull, release, refreshing;
    };
    enum Paging {
        StartPages,     // first page 0, then 10, 20 ...
        HeadItemPages,  // first page -1 (its first element the head item), then 9, 19 ...
        PagesById,      // the pull-down only, by the cursor
    };
    Q_ENUM(Paging)
    // What one request asks for.
    struct Page {
        int start = 0;
        int length = kPageLength;
        QJsonValue first;        // PagesById: the cursor
        bool fromHeader = true;  // the pull-down's page (false: a load-more's)
    };

    explicit LKPagedList(QObject *parent = nullptr);
    ~LKPagedList() override;

    virtual LKListModel *model() const = 0;

    // ---- set by the screen ----
    void setHeaderTexts(const Texts &texts);
    void setFooterTexts(const Texts &texts);
    void setPaging(Paging paging);
    Paging paging() const { return m_paging; }
    // Whether a request is preceded by the reachability probe (default true).
    void setProbesReachability(bool probes) { m_probes = probes; }
    // A list without a footer (one page only, or the chat's pages by id).
    void setHasFooter(bool has);

    // ---- the two ends (the view's gestures, the screen's own starts) ----
    // The pull-down (also started by the screen at opening); nothing while one is under way.
    Q_INVOKABLE void headerRereshing();
    // The pull-down asked again by a screen whose request changed: also while
    // one is under way, whose answer (or failure) is then dropped.
    Q_INVOKABLE void headerRereshingAnew();
    // The load-more (only while the footer is shown).
    Q_INVOKABLE void footerRereshing();
    // The view let go of a drag at the current overshoot: pulled down past the
    // header's height starts the pull-down, pulled up past the footer's the load-more.
    Q_INVOKABLE void dragEnded();

    // ---- state ----
    bool hasFooter() const { return m_hasFooter && m_paging != PagesById; }
    bool isFooterShown() const { return hasFooter() && rowCount() > 0; }
    QString headerPullText() const { return m_header.pull; }
    QString headerReleaseText() const { return m_header.release; }
    QString headerRefreshingText() const { return m_header.refreshing; }
    QString footerPullText() const { return m_footer.pull; }
    QString footerReleaseText() const { return m_footer.release; }
    // The footer's refreshing text as it stands (the screen's, then the answered one or "no more").
    QString footerRefreshingText() const { return m_footer.refreshing; }
    bool isHeaderRefreshing() const { return m_headerRefreshing; }
    bool isFooterRefreshing() const { return m_footerRefreshing; }
    // `start` of the last page asked (StartPages, HeadItemPages).
    int start() const { return m_start; }
    int firstStart() const { return m_paging == HeadItemPages ? -1 : 0; }
    // The cursor of the next pull-down (PagesById).
    QJsonValue cursor() const { return m_cursor; }
    double overshoot() const { return m_overshoot; }
    void setOvershoot(double overshoot);
    // Refreshing: the refreshing text; pulled far enough: the release text; otherwise the pull text.
    QString headerText() const;
    QString footerText() const;
    static constexpr double headerHeight() { return kHeaderHeight; }
    static constexpr double footerHeight() { return kFooterHeight; }

signals:
    void endsChanged();
    void footerShownChanged();
    void textsChanged();
    void headerRefreshingChanged();
    void footerRefreshingChanged();
    void startChanged();
    void overshootChanged();
    void shownTextsChanged();
    // An end stopped refreshing (after its answer, failure, or the 1-second end).
    void headerEnded();
    void footerEnded();
    // PagesById: the first page is shown; the view scrolls to its last row.
    void scrollToEnd();

protected:
    // Runs the screen's request for page; the subclass guards the continuations.
    virtual void ask(const Page &page, quint64 ticket) = 0;
    // The subclass's rows.
    virtual int rowCount() const = 0;
    virtual QJsonValue cursorOfFirstRow() const = 0;

    // The subclass reports the request's outcome: its rows are applied by apply
    // (called only when the ticket is still the one waited for).
    void pageArrived(quint64 ticket, int rows, const std::function<void()> &apply);
    void pageFailed(quint64 ticket);
    QJsonValue m_initialCursor = QStringLiteral("0");
    QJsonValue m_cursor = QStringLiteral("0");

private:
    bool reachable() const;
    void startHeader();
    void setHeaderRefreshing(bool on);
    void setFooterRefreshing(bool on);
    void setStart(int start);
    void setFooterRefreshingText(const QString &text);
    void endHeader();
    void endFooter();
    void cancelFooter();
    void endFooterLater(quint64 ticket);

    Texts m_header, m_footer;
    Paging m_paging = StartPages;
    bool m_probes = true;
    bool m_hasFooter = true;
    bool m_headerRefreshing = false;
    bool m_footerRefreshing = false;
    int m_start = 0;
    quint64 m_nextTicket = 1;
    quint64 m_headerTicket = 0;  // the pull-down's request waited for (0: none)
    quint64 m_footerTicket = 0;  // the load-more under way (0: none)
    bool m_footerAdvanced = false;  // its request is out with `start` advanced
    double m_overshoot = 0;
};

// The paged list of records M; H the head item of head-item pages.
template <class M, class H = void>
class LKPagedListOf : public LKPagedList
{
public:
    using Model = LKListModelOf<M>;
    using Rows = typename Model::Rows;
    using HeadPtr = std::shared_ptr<H>;
    // The request's success continuation: done(rows) or done(rows, headItem).
    class Done
    {
    public:
        explicit Done(std::function<void(const Rows &, const HeadPtr &)> fn) : m_fn(std::move(fn)) {}
        void operator()(const Rows &rows) const { m_fn(rows, HeadPtr()); }
        void operator()(const Rows &rows, const HeadPtr &head) const { m_fn(rows, head); }

    private:
        std::function<void(const Rows &, const HeadPtr &)> m_fn;
    };
    using Failed = std::function<void()>;
    using Request = std::function<void(const Page &page, Done done, Failed failed)>;

    LKPagedListOf(typename Model::Roles roles, typename Model::Height height, QObject *screen)
        : LKPagedList(screen), m_model(new Model(std::move(roles), std::move(height), this))
    {
        connect(m_model, &LKListModel::countChanged, this, &LKPagedList::footerShownChanged);
    }
    LKPagedListOf(typename Model::Roles roles, QObject *screen) : LKPagedListOf(std::move(roles), {}, screen) {}

    LKListModel *model() const override { return m_model; }
    Model *rows() const { return m_model; }

    void setRequest(Request request) { m_request = std::move(request); }
    // Head-item pages: called with each head page's head item (null when the page had none).
    // Other pagings: called with the item a first page came with (done(rows, item)), once
    // its rows are in (the question of a question's answers).
    void onHeadItem(std::function<void(const HeadPtr &)> handler) { m_onHead = std::move(handler); }
    // Pages by id: the first cursor and the cursor of a row (the oldest shown is the first row).
    void setCursor(const QJsonValue &initial, std::function<QJsonValue(const M &)> cursorOf)
    {
        m_initialCursor = initial;
        m_cursor = initial;
        m_cursorOf = std::move(cursorOf);
    }

protected:
    void ask(const Page &page, quint64 ticket) override
    {
        if (!m_request) {
            pageFailed(ticket);
            return;
        }
        Done done(Dispatch::bound(this, [this, ticket, page](const Rows &rows, const HeadPtr &head) {
            pageArrived(ticket, int(rows.size()), [this, page, rows, head] {
                if (!page.fromHeader)
                    m_model->appendRows(rows);
                else if (paging() == PagesById)
                    m_model->prependRows(rows);
                else
                    m_model->setRows(rows);
                if (page.fromHeader && (paging() == HeadItemPages || head) && m_onHead)
                    m_onHead(head);
            });
        }));
        Failed failed = Dispatch::bound(this, [this, ticket] { pageFailed(ticket); });
        m_request(page, std::move(done), std::move(failed));
    }
    int rowCount() const override { return m_model->rowCount(); }
    QJsonValue cursorOfFirstRow() const override
    {
        const auto first = m_model->at(0);
        return first && m_cursorOf ? m_cursorOf(*first) : m_initialCursor;
    }

private:
    Model *m_model;
    Request m_request;
    std::function<void(const HeadPtr &)> m_onHead;
    std::function<QJsonValue(const M &)> m_cursorOf;
};
