/*
 * Drives the question detail screen. One paged list loads the question and its answers together,
 * and each load hands the question to loaded, which fills the header, decides on the reply bar,
 * lays out the header and asks for picture sizes. Sizes arrive later, and pictureSizeKnown then
 * lays out again whatever shows that picture, because header and row heights use only the sizes
 * known at that moment. Adopting runs from a row's button through the adoptreply notification to
 * the server. Answering runs from the reply bar's send callbacks to answered.
 */
#include "LKWendaDetailTableViewController.h"

#include "Dispatch.h"
#include "JsonValue.h"
#include "LKColor.h"
#include "LKJiaoliuTableViewCell1.h"
#include "LKKDLAPI.h"
#include "LKUtileClass.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "PictureUpload.h"
#include "Platform.h"
#include "ScreenHelpers.h"
#include "Storyboard.h"
#include "Ui.h"

namespace {
// The detail's header: 85 + the text + the picture as high as its proportions give.
constexpr double kQuestionHeaderHeight = 85;
constexpr double kQuestionPictureGap = 8;
}

LKWendaDetailTableViewController::LKWendaDetailTableViewController(QObject *parent)
    : ViewController(parent), m_header(new AskTableHeader(kQuestionHeaderHeight, kQuestionPictureGap, this)),
      m_replyBar(new ReplyBarHost(this)), m_sizes(new PictureSizes(this))
{
    // Row roles and row heights both look the picture size up by address each time they are read,
    // so a size learnt later changes a row once that row is marked changed.
    auto sizeOf = [this](const QString &url) { return m_sizes->sizeOf(url); };
    m_list = new LKPagedListOf<LKAskReply, LKAsk>(
        LKWendaDetailTableViewCell::roles(sizeOf),
        [this](const LKAskReply &reply) {
            return LKWendaDetailTableViewCell::heightOfrowWithReply(
                reply, m_sizes->sizeOf(LKWendaDetailTableViewCell::pictureUrl(reply)));
        },
        this);
    m_list->setHeaderTexts({QStringLiteral("下拉可以刷新"), QStringLiteral("松开开始刷新"),
                            QStringLiteral("正在刷新数据中...")});
    // One page of at most 10 answers, asked without the reachability probe.
    m_list->setHasFooter(false);
    m_list->setProbesReachability(false);
    // Every load asks from start 0 with the page's length, so each refresh replaces the list with
    // the first page. The reply carries both the answers and the question, which are handed on as
    // rows and head item.
    m_list->setRequest([this](const LKPagedList::Page &page, auto done, auto failed) {
        LKKDLAPI::askReplyListWithId(
            m_askid, 0, page.length, [done](const LKKDLAPI::AskReplyList &r) { done(r.list, r.ask); }, failed);
    });
    // Once the answers are in: the question, the bar rule and the header, in this order.
    m_list->onHeadItem([this](const std::shared_ptr<LKAsk> &ask) { loaded(ask); });
    connect(m_sizes, &PictureSizes::sizeKnown, this, &LKWendaDetailTableViewController::pictureSizeKnown);
}

LKWendaDetailTableViewController::~LKWendaDetailTableViewController() = default;

// Only stores the id and does not ask for the answers again; the next load uses the new id.
void LKWendaDetailTableViewController::setAskid(const QString &askid)
{
    if (m_askid == askid)
        return;
    m_askid = askid;
    emit askidChanged();
}

void LKWendaDetailTableViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    Platform::analytics().event(QStringLiteral("event_wenda"));
    setTitle(QStringLiteral("问题详情"));
    setViewBackgroundColor(LKColor::systemBackgroundColor());
    // adoptreply is heard only while this screen is on screen, so a row's adopt button reaches the
    // screen in front.
    observeWhileOnScreen(Notifications::adoptreply,
                         [this](const QVariant &replyid) { adoptreply(replyid.toString()); });
    headerRereshing();
}

void LKWendaDetailTableViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // The bar only while the pupil may still answer (taken again, so this
    // screen is its delegate whoever had it meanwhile).
    if (m_showtext)
        m_replyBar->appear();
}

void LKWendaDetailTableViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    // The bar is shared between screens, so its text is cleared only when this screen is its
    // delegate; a draft written for another screen is left as it is.
    if (InputFunctionView *bar = m_replyBar->IFView(); bar && bar->delegate() == this)
        bar->TextViewInput()->setText(QString());
    m_replyBar->disappear();
}

void LKWendaDetailTableViewController::headerRereshing()
{
    m_list->headerRereshing();
}

bool LKWendaDetailTableViewController::isAdopted() const
{
    return myask() && LKJiaoliuTableViewCell1::isAdopted(*myask());
}

bool LKWendaDetailTableViewController::isAsker() const
{
    // A signed-out pupil (empty id) is never the asker, even when the header's author id is empty
    // as well.
    const QString user = LKUtileClass::signedInUserId();
    return !user.isEmpty() && user == m_header->authorid();
}

bool LKWendaDetailTableViewController::showsAdoptMark(int row) const
{
    const std::shared_ptr<LKAskReply> reply = askReplyList()->at(row);
    return reply && reply->adopt && isAdopted();
}

// The header takes the question first because isAsker, showJianpanView and makeaskHeaderView read
// its author and picture. The header is then laid out with the sizes known so far, before the
// missing ones are asked for.
void LKWendaDetailTableViewController::loaded(const std::shared_ptr<LKAsk> &ask)
{
    m_header->setAsk(ask);
    emit askChanged();
    showJianpanView();
    makeaskHeaderView();
    fetchPictureSizes();
}

void LKWendaDetailTableViewController::setShowtext(bool showtext)
{
    if (m_showtext == showtext)
        return;
    m_showtext = showtext;
    emit showtextChanged();
}

void LKWendaDetailTableViewController::showJianpanView()
{
    bool may = false;
    const QString user = LKUtileClass::signedInUserId();
    // The pupil may answer when signed in, not the asker, and not the author of any answer shown.
    // For example, a pupil whose answer is in row 3 gets no bar.
    if (!user.isEmpty() && user != m_header->authorid()) {
        may = true;
        for (const auto &reply : askReplyList()->rows()) {
            if (reply->author && reply->author->authorid == user) {
                may = false;
                break;
            }
        }
    }
    setShowtext(may);
    if (may)
        m_replyBar->take(QStringLiteral(""));
    else if (m_replyBar->isTaken() && isOnScreen())
        m_replyBar->disappear();
}

void LKWendaDetailTableViewController::fetchPictureSizes()
{
    if (m_header->hasPicture())
        m_sizes->fetch(JsonValue::textForm(myask()->image));
    for (const auto &reply : askReplyList()->rows())
        m_sizes->fetch(LKWendaDetailTableViewCell::pictureUrl(*reply));
}

void LKWendaDetailTableViewController::makeaskHeaderView()
{
    // The picture at the screen's width, at most 9/16 of it; none while its size is not known.
    double height = 0;
    if (m_header->hasPicture()) {
        const QSize size = m_sizes->sizeOf(JsonValue::textForm(myask()->image));
        const double w = AskTableHeader::screenWidth();
        // Until the size is known, or when it has no width, the picture gets height 0. For
        // example, an 800x600 picture on a 375-wide screen gives 600 x 375 / 800 = 281.25, which
        // is capped at 375 x 9 / 16 = 210.94.
        if (size.isValid() && size.width() > 0)
            height = qMin(double(size.height()) * w / size.width(), w * 9 / 16);
    }
    m_header->setPictureHeight(height);
}

void LKWendaDetailTableViewController::pictureSizeKnown(const QString &url)
{
    // When the size belongs to the header's picture, the header is laid out again. Every row
    // showing the same address is marked changed, so its height and pictureHeight role are read
    // again.
    if (myask() && JsonValue::textForm(myask()->image) == url)
        makeaskHeaderView();
    LKListModelOf<LKAskReply> *rows = askReplyList();
    for (int row = 0; row < rows->rowCount(); ++row)
        if (LKWendaDetailTableViewCell::pictureUrl(*rows->at(row)) == url)
            rows->rowChanged(row);
}

// ---- adoption -------------------------------------------------------------------

void LKWendaDetailTableViewController::adopt(int row)
{
    // The row's button tells the screen in front.
    if (const std::shared_ptr<LKAskReply> reply = askReplyList()->at(row))
        NotificationCenter::defaultCenter().post(Notifications::adoptreply, JsonValue::textForm(reply->replyid));
}

void LKWendaDetailTableViewController::adoptreply(const QString &replyid)
{
    // Only the asker adopts, only one answer, and only once while asking.
    if (replyid.isEmpty() || !showsAdoptButton() || m_adopting)
        return;
    m_adopting = true;
    LKKDLAPI::askReplyAdoptWithId(
        replyid,
        Dispatch::bound(this,
                        [this, replyid](const QJsonObject &) {
                            m_adopting = false;
                            // The id is written into the question at once and askChanged is
                            // emitted, so adopted and asker are re-read before the reload brings
                            // the server's state.
                            if (myask())
                                myask()->adopt = replyid;
                            emit askChanged();
                            m_list->headerRereshingAnew();
                        }),
        Dispatch::bound(this, [this] { m_adopting = false; }));
}

// ---- answering ------------------------------------------------------------------

void LKWendaDetailTableViewController::answered()
{
    // The reload brings the pupil's answer, and the bar rule keeps the bar away.
    setShowtext(false);
    m_replyBar->disappear();
    m_list->headerRereshingAnew();
}

void LKWendaDetailTableViewController::sendMessage(InputFunctionView *, const QString &message)
{
    // An empty message is dropped, and the bar's text is cleared only once the post succeeds.
    if (message.isEmpty())
        return;
    LKKDLAPI::askReplyPostWithText(message, QJsonObject(), m_askid, Dispatch::bound(this, [this](const QJsonObject &) {
                                       if (InputFunctionView *bar = m_replyBar->IFView())
                                           bar->TextViewInput()->setText(QString());
                                       answered();
                                   }));
}

void LKWendaDetailTableViewController::sendPicture(InputFunctionView *, const QImage &picture)
{
    // A null image is dropped. Editing ends before the upload, and the post carries no text, only
    // the full-screen recipe's picture object.
    if (picture.isNull())
        return;
    m_replyBar->endEditing();
    LKKDLAPI::askReplyPostWithText(QString(), PictureUpload::fullScreen(picture), m_askid,
                                   Dispatch::bound(this, [this](const QJsonObject &) { answered(); }));
}

// ---- taps -----------------------------------------------------------------------

void LKWendaDetailTableViewController::didSelectRowAtIndexPath(int row)
{
    m_replyBar->endEditing();
    // m_segueReply holds the tapped answer only while the segue runs, for prepareForSegue to read,
    // and is cleared right after. A row without an answer opens nothing.
    m_segueReply = askReplyList()->at(row);
    if (!m_segueReply)
        return;
    performSegueWithIdentifier(QStringLiteral("showAskDiscussList"));
    m_segueReply.reset();
}

void LKWendaDetailTableViewController::prepareForSegue(StoryboardSegue &segue, QObject *)
{
    if (segue.identifier != QLatin1String("showAskDiscussList") || !m_segueReply || !segue.destination)
        return;
    // The discussion is open to the asker and the answerer.
    const QString user = LKUtileClass::signedInUserId();
    const QString answerer = m_segueReply->author ? m_segueReply->author->authorid : QString();
    // The discussion gets the reply id and whether the pupil may write there: the pupil must be
    // signed in and be either the asker or this answer's author. An answer without an author
    // leaves only the asker.
    const bool showtext = !user.isEmpty() && (user == m_header->authorid() || user == answerer);
    segue.destination->setProperty("replyid", JsonValue::textForm(m_segueReply->replyid));
    segue.destination->setProperty("showtext", showtext);
}

void LKWendaDetailTableViewController::touchedAuthorheader()
{
    touchedUserheaderImageWithUserid(m_header->authorid());
}

void LKWendaDetailTableViewController::touchImageVIew()
{
    if (myask())
        LKJiaoliuTableViewCell1::touchImageVIew(*myask(), this);
}

void LKWendaDetailTableViewController::touchedUserheaderImageWithUserid(const QString &userid)
{
    ScreenHelpers::showUserPage(this, userid);
}
