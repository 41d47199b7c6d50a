/*
 * Drives the discussion screen for one answer. A ChatPagedList fetches the whole discussion by
 * replyid on each reload and hands the answer to loaded(), which rebuilds the chat model and the
 * question header. Posts from the reply bar go through LKKDLAPI. Only after the server confirms a
 * post does the screen start a fresh reload, add the sent bubble locally and scroll to it. The
 * header's author id decides on which side a just-sent bubble stands.
 */
#include "LKAskDiscussListTableViewController.h"

#include "Dispatch.h"
#include "LKColor.h"
#include "LKJiaoliuTableViewCell1.h"
#include "LKKDLAPI.h"
#include "LKSqlParser.h"
#include "LKUtileClass.h"
#include "PictureUpload.h"
#include "ScreenHelpers.h"

#include <QJsonArray>

namespace {
// The discussion's header: 80 + the text + a picture 9/16 of the screen wide.
constexpr double kDiscussHeaderHeight = 80;
// Zero extra gap goes to AskTableHeader between the text and the picture.
constexpr double kDiscussPictureGap = 0;
}

LKAskDiscussListTableViewController::LKAskDiscussListTableViewController(QObject *parent)
    : ViewController(parent), m_list(new ChatPagedList(this)), m_header(new AskTableHeader(kDiscussHeaderHeight, kDiscussPictureGap, this)),
      m_replyBar(new ReplyBarHost(this))
{
    // Every pull-down asks the whole discussion and rebuilds every bubble.
    m_list->setReloadRequest([this](auto done, auto failed) {
        // A successful answer reaches loaded() through the done callback, so the model is only
        // touched inside the list's own completion. A failure is passed straight on to failed.
        LKKDLAPI::askDiscussListWithreplyId(
            m_replyid,
            [this, done](const QJsonObject &answer) { done([this, answer](ChatModel *) { loaded(answer); }); },
            failed);
    });
    // Avatar taps inside bubbles go to the same user-page opener as the header's avatar.
    connect(chatmodel(), &ChatModel::avatarTapped, this,
            &LKAskDiscussListTableViewController::touchedUserheaderImageWithUserid);
    m_list->showsLastBubbleAboveKeyboard(m_replyBar);
}

LKAskDiscussListTableViewController::~LKAskDiscussListTableViewController() = default;

void LKAskDiscussListTableViewController::setReplyid(const QString &replyid)
{
    // Both setters emit only on a real change, so binding the same value again from QML fires
    // nothing.
    if (m_replyid == replyid)
        return;
    m_replyid = replyid;
    emit replyidChanged();
}

void LKAskDiscussListTableViewController::setShowtext(bool showtext)
{
    if (m_showtext == showtext)
        return;
    m_showtext = showtext;
    emit showtextChanged();
}

void LKAskDiscussListTableViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setTitle(QStringLiteral("答案讨论"));
    setViewBackgroundColor(LKColor::systemBackgroundColor());
    chatmodel()->populateRandomDataSource();
    chatmodel()->scrollToBottom(false);
    // The first load starts here, after the model has been prepared and scrolled without
    // animation.
    headerRereshing();
    // Read-only without showtext: no bar, no room kept for it.
    if (m_showtext)
        m_replyBar->take(QStringLiteral(""));
}

void LKAskDiscussListTableViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // The reply bar follows the screen's visibility, showing on appear and hiding on disappear.
    m_replyBar->appear();
}

void LKAskDiscussListTableViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    m_replyBar->disappear();
}

void LKAskDiscussListTableViewController::headerRereshing()
{
    m_list->headerRereshing();
}

void LKAskDiscussListTableViewController::loaded(const QJsonObject &answer)
{
    const std::shared_ptr<LKAsk> ask = LKSqlParser::parserAskWithDic(answer.value(QStringLiteral("ask")).toObject());
    ChatModel *model = chatmodel();
    // Each load rebuilds the model from the answer. The reply comes first, then the list's
    // entries, which are given the parsed question along with them.
    model->populateRandomDataSource();
    model->addreplyitem(answer.value(QStringLiteral("reply")).toObject());
    model->addItemsToDataSource(answer.value(QStringLiteral("list")).toArray(), ask);
    m_header->setAsk(ask);
    // The picture's place is 9/16 of the screen wide, whatever its proportions.
    m_header->setPictureHeight(m_header->hasPicture() ? AskTableHeader::screenWidth() * 9 / 16 : 0);
}

int LKAskDiscussListTableViewController::sideOfSentBubble() const
{
    const QString userid = LKUtileClass::signedInUserId();
    const QString asker = m_header->authorid();
    // An empty signed-in id never matches, so a pupil who is not signed in always gets the own
    // side.
    return !userid.isEmpty() && userid == asker ? ChatMessage::Other : ChatMessage::Own;
}

void LKAskDiscussListTableViewController::sendMessage(InputFunctionView *, const QString &message)
{
    // An empty message sends nothing and leaves the bar as it is.
    if (message.isEmpty())
        return;
    LKKDLAPI::askdiscussPostWithText(message, QJsonObject(), m_replyid,
                                     m_replyBar->whenTextSent(message, [this, message](const QJsonObject &) {
                                         // A fresh reload, also in place of one under way
                                         // (its answer may not hold the entry yet).
                                         m_list->headerRereshingAnew();
                                         // The bar may be absent, so the text is cleared only when
                                         // it exists. The bubble is added afterwards, so it lands
                                         // after the reload has started.
                                         if (InputFunctionView *bar = m_replyBar->IFView())
                                             bar->TextViewInput()->setText(QString());
                                         dealTheFunctionData({ChatMessage::Text, message, {}, sideOfSentBubble()});
                                     }));
}

void LKAskDiscussListTableViewController::sendPicture(InputFunctionView *, const QImage &picture)
{
    // A null picture is ignored. Otherwise the picture is uploaded with the full-screen recipe and
    // an empty text.
    if (picture.isNull())
        return;
    LKKDLAPI::askdiscussPostWithText(QString(), PictureUpload::fullScreen(picture), m_replyid,
                                     Dispatch::bound(this, [this, picture](const QJsonObject &) {
                                         m_list->headerRereshingAnew();
                                         dealTheFunctionData({ChatMessage::Picture, {}, picture, sideOfSentBubble()});
                                     }));
}

void LKAskDiscussListTableViewController::dealTheFunctionData(const ChatModel::SpecifiedItem &item)
{
    // Editing ends before the bubble is added, so the scroll to the bottom runs with the keyboard
    // already going away.
    m_replyBar->endEditing();
    chatmodel()->addSpecifiedItem(item);
    chatmodel()->scrollToBottom(true);
}

void LKAskDiscussListTableViewController::touchedUserheader()
{
    touchedUserheaderImageWithUserid(m_header->authorid());
}

void LKAskDiscussListTableViewController::touchImageVIew()
{
    // This does nothing before the first load, while the header's question is still null.
    if (const std::shared_ptr<LKAsk> &ask = m_header->ask())
        LKJiaoliuTableViewCell1::touchImageVIew(*ask, this);
}

void LKAskDiscussListTableViewController::touchedUserheaderImageWithUserid(const QString &userid)
{
    ScreenHelpers::showUserPage(this, userid);
}
