/*
 * Runs the chat with one friend. The paged list asks the server for this friend's messages, page
 * by page. The reply bar delivers texts and pictures through sendMessage and sendPicture. Each
 * send the server accepts, and each pushed message, becomes a bubble in the list's ChatModel. The
 * request closure reads m_friendid at the moment each page is asked, so the friend must be set
 * before the first headerRereshing in viewDidLoad.
 */
#include "LKFriendDiscussTableViewController.h"

#include "Dispatch.h"
#include "LKKDLAPI.h"
#include "LKUtileClass.h"
#include "NavigationController.h"
#include "NotificationNames.h"
#include "Platform.h"
#include "Ui.h"
#include "PictureUpload.h"
#include "ScreenHelpers.h"

#include <QJsonValue>

LKFriendDiscussTableViewController::LKFriendDiscussTableViewController(QObject *parent)
    : ViewController(parent), m_list(new ChatPagedList(this)), m_replyBar(new ReplyBarHost(this))
{
    // page.first is the cursor passed as `first`. done and failed are the list's own callbacks for
    // a page that arrived or failed.
    m_list->setRequest([this](const LKPagedList::Page &page, auto done, auto failed) {
        // Signed out: no page is asked; the header ends and the sign-in opens.
        if (!ScreenHelpers::requireSignIn()) {
            failed();
            return;
        }
        LKKDLAPI::myChatListWithfriend(m_friendid, page.first, done, failed);
    });
    // Tapping a bubble's avatar opens that pupil's page.
    connect(chatmodel(), &ChatModel::avatarTapped, this,
            &LKFriendDiscussTableViewController::touchedUserheaderImageWithUserid);
    m_list->showsLastBubbleAboveKeyboard(m_replyBar);
}

void LKFriendDiscussTableViewController::setFriendid(const QString &friendid)
{
    // Setting the same id again emits nothing.
    if (m_friendid == friendid)
        return;
    m_friendid = friendid;
    emit friendidChanged();
}

QString LKFriendDiscussTableViewController::start() const
{
    return m_list->cursor().toString();
}

void LKFriendDiscussTableViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    Platform::analytics().event(QStringLiteral("event_liaotian"));
    if (NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(false);
    observeWhileOnScreen(Notifications::reloadAction, [this](const QVariant &object) { reloadAction(object); });
    // The first page is asked as soon as the view loads.
    headerRereshing();
    m_replyBar->take();
}

void LKFriendDiscussTableViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    m_replyBar->appear();
}

void LKFriendDiscussTableViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    m_replyBar->disappear();
}

void LKFriendDiscussTableViewController::headerRereshing()
{
    m_list->headerRereshing();
}

void LKFriendDiscussTableViewController::reloadAction(const QVariant &object)
{
    // The event may arrive as a JSON object or as a variant map. Anything else yields an empty
    // object with no "item", so no bubble is added. An "item" that is not an object is ignored in
    // the same way.
    QJsonObject event = object.toJsonObject();
    if (event.isEmpty() && object.canConvert<QVariantMap>())
        event = QJsonObject::fromVariantMap(object.toMap());
    const QJsonValue item = event.value(QStringLiteral("item"));
    if (!item.isObject())
        return;
    chatmodel()->addfriendChatItemWithDic(item.toObject());
}

void LKFriendDiscussTableViewController::dealTheFunctionData(const ChatModel::SpecifiedItem &item)
{
    // Editing ends before the bubble is added and the list scrolls to the bottom.
    m_replyBar->endEditing();
    chatmodel()->addSpecifiedItem(item);
    tableViewScrollToBottom();
}

void LKFriendDiscussTableViewController::tableViewScrollToBottom()
{
    chatmodel()->scrollToBottom(true);
}

void LKFriendDiscussTableViewController::touchedUserheaderImageWithUserid(const QString &userid)
{
    ScreenHelpers::showUserPage(this, userid);
}

void LKFriendDiscussTableViewController::sendMessage(InputFunctionView *, const QString &message)
{
    // An empty text returns before the sign-in check, so it never opens the sign-in screen.
    if (message.isEmpty() || !ScreenHelpers::requireSignIn())
        return;
    // A text carries an empty picture dictionary.
    LKKDLAPI::myChatPostWithText(message, QJsonObject(), m_friendid,
                                 m_replyBar->whenTextSent(message, [this, message](const QJsonObject &) {
                                     if (InputFunctionView *bar = m_replyBar->IFView())
                                         bar->TextViewInput()->setText(QString());
                                     // The item is {kind, text, picture, side}; a text bubble
                                     // carries no picture.
                                     dealTheFunctionData({ChatMessage::Text, message, {}, ChatMessage::Own});
                                 }));
}

void LKFriendDiscussTableViewController::sendPicture(InputFunctionView *, const QImage &picture)
{
    // A null picture is dropped before any sign-in or upload.
    if (picture.isNull() || !ScreenHelpers::requireSignIn())
        return;
    LKKDLAPI::myChatPostWithText(QString(), PictureUpload::fullScreen(picture), m_friendid,
                                 Dispatch::bound(this, [this, picture](const QJsonObject &) {
                                     dealTheFunctionData({ChatMessage::Picture, {}, picture, ChatMessage::Own});
                                 }));
}
