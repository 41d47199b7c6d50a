/*
 * Shows one picture post and its replies through a head-item paged list. Each page's request calls
 * picreplyListWithStart for m_picid and hands back both the replies and the post. The post goes to
 * setMypic, which fills the header and adds or removes the delete button. Replies go through the
 * reply bar host and a ReplyMode that holds the comment target (the picid) and any reply-to-reply
 * target. sendMessage and sendPicture both post with the mode's discuss, parent and reply ids, and
 * a success reloads the list from its first page. Deleting is guarded by m_deleting and pops the
 * screen on success.
 */
#include "LKTushuoDetailTableViewController.h"

#include "Dispatch.h"
#include "LKKDLAPI.h"
#include "LKUtileClass.h"
#include "NavigationController.h"
#include "PictureUpload.h"
#include "Platform.h"
#include "ScreenHelpers.h"
#include "Ui.h"

LKTushuoDetailTableViewController::LKTushuoDetailTableViewController(QObject *parent)
    : ViewController(parent),
      m_list(new LKPagedListOf<LKPicReply, LKPic>(LKTushuoReplyTableViewCell::replyRoles(),
                                                  &LKTushuoReplyTableViewCell::heithgForRowWithReply, this)),
      m_replyBar(new ReplyBarHost(this)), m_mode(new ReplyMode(m_replyBar, this))
{
    // With head-item pages a first page carries the post next to the replies, and the post is
    // handed to onHeadItem below.
    m_list->setPaging(LKPagedList::HeadItemPages);
    m_list->setHeaderTexts({QStringLiteral("下拉加载更多"), QStringLiteral("松开开始加载"),
                            QStringLiteral("正在加载数据...")});
    m_list->setFooterTexts({QStringLiteral("上拉可以加载"), QStringLiteral("松开开始加载"),
                            QStringLiteral("正在加载数据中。。。")});
    m_list->setRequest([this](const LKPagedList::Page &page, auto done, auto failed) {
        LKKDLAPI::picreplyListWithStart(
            page.start, page.length, m_picid,
            [done](const LKKDLAPI::PicReplyPage &p) { done(p.list, p.pic); }, failed);
    });
    // This runs for each page that brings the post, so the reload after a reply also refreshes the
    // header, its height and the delete button.
    m_list->onHeadItem([this](const std::shared_ptr<LKPic> &pic) { setMypic(pic); });
}

LKTushuoDetailTableViewController::~LKTushuoDetailTableViewController() = default;

void LKTushuoDetailTableViewController::setPicid(const QString &picid)
{
    if (m_picid == picid)
        return;
    m_picid = picid;
    // The mode's comment target follows picid at once, so a comment is always aimed at the post
    // this screen shows.
    m_mode->setCommentParent(picid);
    emit picidChanged();
}

QVariant LKTushuoDetailTableViewController::picVariant() const
{
    // With no post loaded yet this is an invalid QVariant, which the view can test before drawing
    // the post cell.
    return m_mypic ? QVariant::fromValue(m_mypic) : QVariant();
}

double LKTushuoDetailTableViewController::picHeight() const
{
    // The height is 0 while no post is loaded; otherwise it comes from the shared post cell's own
    // height rule.
    return m_mypic ? LKJiaoliuTableViewCell2::heightForRowWithPic(*m_mypic) : 0;
}

void LKTushuoDetailTableViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    Platform::analytics().event(QStringLiteral("event_tushuo"));
    m_mode->setCommentParent(m_picid);
    setTitle(QStringLiteral("图说详情"));
    m_list->headerRereshing();
    m_replyBar->setMode(m_mode);
    m_replyBar->take(ReplyMode::kCommentPlaceholder);
    // "replyPicNoti" (the post's reply button) and "replytoreply" (a reply's or a name's).
    m_mode->observeWhileOnScreen(this);
}

void LKTushuoDetailTableViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // The reply bar appears and disappears with the screen, through viewWillAppear and
    // viewWillDisappear.
    m_replyBar->appear();
}

void LKTushuoDetailTableViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    m_replyBar->disappear();
}

void LKTushuoDetailTableViewController::setMypic(const std::shared_ptr<LKPic> &pic)
{
    m_mypic = pic;
    // The delete button only for the post's author, signed in.
    const QString me = LKUtileClass::signedInUserId();
    // own needs a loaded post with an author, a non-empty signed-in id and equal ids, so a
    // signed-out pupil or a post without an author gives false.
    const bool own = pic && pic->author && !me.isEmpty() && me == pic->author->authorid;
    // The button is made only once and kept while own stays true. When own turns false on a later
    // load, the button is taken off the bar and freed with deleteLater rather than at once.
    if (own && !m_delete) {
        m_delete = new BarButtonItem(QString(), this);
        m_delete->setImageName(kDeleteImage);
        m_delete->setWidth(40);
        m_delete->setHeight(40);
        m_delete->setAction([this] { delegateThisTiez(); });
        navigationItem()->setRightBarButtonItem(m_delete);
    } else if (!own && m_delete) {
        navigationItem()->setRightBarButtonItem(nullptr);
        m_delete->deleteLater();
        m_delete = nullptr;
    }
    emit mypicChanged();
}

// ---- replying -------------------------------------------------------------------

void LKTushuoDetailTableViewController::replied()
{
    // The whole list again from its first page; the mode and its target stay.
    m_list->headerRereshingAnew();
    // Editing ends and the bar's text is emptied; when IFView is null only the reload and the end
    // of editing happen.
    m_replyBar->endEditing();
    if (InputFunctionView *bar = m_replyBar->IFView())
        bar->TextViewInput()->setText(QString());
}

void LKTushuoDetailTableViewController::sendMessage(InputFunctionView *, const QString &message)
{
    // The empty check comes first, so an empty message returns before requireSignIn runs and never
    // asks for sign-in.
    if (message.isEmpty() || !ScreenHelpers::requireSignIn())
        return;
    // The text goes out with an empty QJsonValue for the picture. Success reaches replied through
    // the bar's whenTextSent, which is also given the message.
    LKKDLAPI::picReplyPostWithText(message, QJsonValue(), m_mode->discuss(), m_mode->replyParent(), m_mode->replyid(),
                                   m_replyBar->whenTextSent(message, [this](const QJsonObject &) { replied(); }));
}

void LKTushuoDetailTableViewController::sendPicture(InputFunctionView *, const QImage &picture)
{
    if (picture.isNull() || !ScreenHelpers::requireSignIn())
        return;
    // A picture goes out unscaled and with empty text. Unlike a text, its success goes to replied
    // through Dispatch::bound and not through whenTextSent.
    LKKDLAPI::picReplyPostWithText(QString(), PictureUpload::unscaled(picture), m_mode->discuss(),
                                   m_mode->replyParent(), m_mode->replyid(),
                                   Dispatch::bound(this, [this](const QJsonObject &) { replied(); }));
}

void LKTushuoDetailTableViewController::textViewDidchange(InputFunctionView *, InputFunctionPart *textView)
{
    m_mode->textViewDidchange(textView->text());
}

// ---- the post -------------------------------------------------------------------

void LKTushuoDetailTableViewController::delegateThisTiez()
{
    // One request at a time; a failed one lets the pupil tap again.
    if (m_deleting || m_picid.isEmpty())
        return;
    // The flag is set before the request, so a second tap while it is under way returns at the
    // guard. The success handler and the failure handler both clear it.
    m_deleting = true;
    LKKDLAPI::mypicDeleteWithPicid(m_picid,
                                   Dispatch::bound(this,
                                                   [this](const QJsonObject &) {
                                                       // The flag is cleared before popping, so it is reset
                                                       // even when there is no navigation controller and
                                                       // the screen stays.
                                                       m_deleting = false;
                                                       if (NavigationController *nav = navigationController())
                                                           nav->popViewControllerAnimated(true);
                                                   }),
                                   Dispatch::bound(this, [this] { m_deleting = false; }));
}

void LKTushuoDetailTableViewController::touchedUserheaderImageWithUserid(const QString &userid)
{
    ScreenHelpers::showUserPage(this, userid);
}
