/*
 * Runs the two ends of a paged list: a pull-down that reloads the first page, and a load-more that
 * asks for the page after `start`. Each request takes a ticket from a counter. The header and the
 * footer each remember the ticket they wait for, and pageArrived and pageFailed act only on a
 * matching one, so answers to requests that were given up are dropped. The subclass runs each
 * request through ask and reports its outcome back here. The state setters emit a signal only on a
 * real change.
 */
#include "LKPagedList.h"

#include "Platform.h"
#include "Reachability.h"
#include "Settings.h"
#include "Ui.h"

#include <QUrl>

const QString LKPagedList::kAnsweredFooterText = QStringLiteral("正在加载数据中...");
const QString LKPagedList::kNoMoreText = QStringLiteral("抱歉！已经没有更多了...");
const QString LKPagedList::kNoNetworkMessage = QStringLiteral("网络不通，请检查网络");

LKPagedList::LKPagedList(QObject *parent) : QObject(parent)
{
    // headerText and footerText depend on the texts, on both refreshing flags and on the
    // overshoot, so a change to any of these re-announces them.
    for (auto changed : {&LKPagedList::textsChanged, &LKPagedList::headerRefreshingChanged,
                         &LKPagedList::footerRefreshingChanged, &LKPagedList::overshootChanged})
        connect(this, changed, this, &LKPagedList::shownTextsChanged);
    connect(this, &LKPagedList::endsChanged, this, &LKPagedList::footerShownChanged);
}

LKPagedList::~LKPagedList() = default;

void LKPagedList::setHeaderTexts(const Texts &texts)
{
    m_header = texts;
    emit textsChanged();
}

void LKPagedList::setFooterTexts(const Texts &texts)
{
    m_footer = texts;
    emit textsChanged();
}

void LKPagedList::setPaging(Paging paging)
{
    m_paging = paging;
    // Changing the paging resets start to the new firstStart; for example, HeadItemPages makes it
    // -1.
    setStart(firstStart());
    emit endsChanged();
}

void LKPagedList::setHasFooter(bool has)
{
    m_hasFooter = has;
    emit endsChanged();
}

bool LKPagedList::reachable() const
{
    // The server's host: a server on this machine needs no Internet.
    return Platform::reachability().isHostReachable(QUrl(Settings::instance().serverUrl()).host());
}

void LKPagedList::headerRereshing()
{
    if (m_headerRefreshing)
        return;
    startHeader();
}

void LKPagedList::headerRereshingAnew()
{
    // A new ticket: whatever the running request brings is not waited for any more.
    startHeader();
}

void LKPagedList::startHeader()
{
    // The pull-down replaces the rows, so a pending load-more is cancelled and the start it
    // advanced is taken back.
    if (m_footerRefreshing)
        cancelFooter();
    // Tickets start at 1 and only grow, so 0 never names a request and stands for none.
    const quint64 ticket = m_nextTicket++;
    m_headerTicket = ticket;
    setHeaderRefreshing(true);
    if (m_probes && !reachable()) {
        Dispatch::after(kEndDelayMs, this, [this, ticket] {
            // If headerRereshingAnew issued a newer ticket during the delay, this delayed end
            // leaves the newer request's refreshing state alone.
            if (m_headerTicket != ticket)
                return;
            m_headerTicket = 0;
            endHeader();
        });
        return;
    }
    Page page;
    page.fromHeader = true;
    page.start = firstStart();
    page.first = m_cursor;
    ask(page, ticket);
}

void LKPagedList::footerRereshing()
{
    // Without rows there is no footer to pull, and no page after one never shown.
    if (!isFooterShown() || m_footerRefreshing || m_headerRefreshing)
        return;
    const quint64 ticket = m_nextTicket++;
    m_footerTicket = ticket;
    setFooterRefreshing(true);
    if (m_probes && !reachable()) {
        auto *alert = new AlertView(AlertView::Alert, this);
        alert->setMessage(kNoNetworkMessage);
        alert->setButtonTitles({QStringLiteral("确定")});
        connect(alert, &AlertView::clicked, alert, &QObject::deleteLater);
        alert->show();
        endFooterLater(ticket);
        return;
    }
    // Start advances before the request goes out: 0 becomes 10 for StartPages, and -1 becomes 9
    // for HeadItemPages. m_footerAdvanced marks it so that a failure or a cancel can take the 10
    // back.
    setStart(m_start + kPageLength);
    m_footerAdvanced = true;
    Page page;
    page.fromHeader = false;
    page.start = m_start;
    page.first = m_cursor;
    ask(page, ticket);
}

void LKPagedList::dragEnded()
{
    // Overshoot is negative past the top. For example, -60 ≤ -54 starts the pull-down, 50 ≥ 44
    // starts the load-more, and -30 starts nothing.
    if (m_overshoot <= -kHeaderHeight)
        headerRereshing();
    else if (m_overshoot >= kFooterHeight)
        footerRereshing();
}

void LKPagedList::setOvershoot(double overshoot)
{
    if (m_overshoot == overshoot)
        return;
    m_overshoot = overshoot;
    emit overshootChanged();
}

QString LKPagedList::headerText() const
{
    if (m_headerRefreshing)
        return m_header.refreshing;
    return m_overshoot <= -kHeaderHeight ? m_header.release : m_header.pull;
}

QString LKPagedList::footerText() const
{
    if (m_footerRefreshing)
        return m_footer.refreshing;
    return m_overshoot >= kFooterHeight ? m_footer.release : m_footer.pull;
}

void LKPagedList::pageArrived(quint64 ticket, int rows, const std::function<void()> &apply)
{
    if (ticket != 0 && ticket == m_headerTicket) {
        m_headerTicket = 0;
        // This is read before the cursor moves. It is true only for the first page by id, while
        // the cursor is still the initial one.
        const bool firstById = m_paging == PagesById && m_cursor == m_initialCursor;
        setFooterRefreshingText(kAnsweredFooterText);
        if (m_paging != PagesById)
            setStart(firstStart());
        apply();
        // After prepending, the first row is the oldest, and its cursor is used for the next
        // pull-down; with no rows, cursorOfFirstRow gives back the initial cursor.
        if (m_paging == PagesById)
            m_cursor = cursorOfFirstRow();
        endHeader();
        if (firstById)
            emit scrollToEnd();
        return;
    }
    if (ticket != 0 && ticket == m_footerTicket) {
        m_footerAdvanced = false;
        // An empty page keeps the footer ticket until the delayed end, so the "no more" text shows
        // for one second. m_footerAdvanced is already false, so a cancel in that second leaves
        // start advanced.
        if (rows > 0) {
            m_footerTicket = 0;
            setFooterRefreshingText(kAnsweredFooterText);
            apply();
            endFooter();
        } else {
            // `start` stays advanced: the next load-more asks the page after.
            setFooterRefreshingText(kNoMoreText);
            endFooterLater(ticket);
        }
    }
    // Otherwise the page of a request given up: dropped.
}

void LKPagedList::pageFailed(quint64 ticket)
{
    if (ticket != 0 && ticket == m_headerTicket) {
        m_headerTicket = 0;
        endHeader();
    } else if (ticket != 0 && ticket == m_footerTicket) {
        m_footerTicket = 0;
        // Only a request whose start is still advanced takes the page length back, for example 20
        // back to 10.
        if (m_footerAdvanced)
            setStart(m_start - kPageLength);
        m_footerAdvanced = false;
        endFooter();
    }
}

void LKPagedList::endFooterLater(quint64 ticket)
{
    Dispatch::after(kEndDelayMs, this, [this, ticket] {
        if (m_footerTicket != ticket)
            return;
        m_footerTicket = 0;
        endFooter();
    });
}

void LKPagedList::cancelFooter()
{
    // Without a ticket there is no request under way, so there is nothing to take back.
    if (m_footerTicket && m_footerAdvanced)
        setStart(m_start - kPageLength);
    m_footerTicket = 0;
    m_footerAdvanced = false;
    endFooter();
}

void LKPagedList::endHeader()
{
    setHeaderRefreshing(false);
    emit headerEnded();
}

void LKPagedList::endFooter()
{
    setFooterRefreshing(false);
    emit footerEnded();
}

void LKPagedList::setHeaderRefreshing(bool on)
{
    if (m_headerRefreshing == on)
        return;
    m_headerRefreshing = on;
    emit headerRefreshingChanged();
}

void LKPagedList::setFooterRefreshing(bool on)
{
    if (m_footerRefreshing == on)
        return;
    m_footerRefreshing = on;
    emit footerRefreshingChanged();
}

void LKPagedList::setStart(int start)
{
    if (m_start == start)
        return;
    m_start = start;
    emit startChanged();
}

void LKPagedList::setFooterRefreshingText(const QString &text)
{
    if (m_footer.refreshing == text)
        return;
    m_footer.refreshing = text;
    emit textsChanged();
}
