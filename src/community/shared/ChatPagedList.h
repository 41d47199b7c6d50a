#pragma once
#include "ChatModel.h"
#include "LKPagedList.h"

#include <QtQml/qqmlregistration.h>
#include <functional>

class ReplyBarHost;

// The paged list of a friend chat: its bubbles (a ChatModel) and the
// pull-down that asks for older messages by the id of the oldest one shown
// (LKPagedList's pages by id). The first pull-down asks "0" (the newest
// messages) and shows the last bubble; each later one asks with the id of the
// oldest listed message and puts its page above every bubble held, without
// resetting the view; an empty page leaves the bubbles and the cursor as they
// are; a failed one ends the header and changes nothing. The pull-down says
// "下拉加载更多", "松开开始加载", "正在加载数据..."; there is no footer. The
// chat asks without the reachability probe: it has no network rule of its own,
// and a request that cannot go out fails and ends the header anyway.
//
// Messages that come in (chatmodel()->addfriendChatItemWithDic) or are sent
// (chatmodel()->addSpecifiedItem) while the chat is open stay below the listed
// ones through every pull-down, and a message is never shown twice (ChatModel
// says how a page's record takes the place of such a bubble).
//
// The chat screen writes only its request:
//
//   m_list = new ChatPagedList(this);
//   m_list->setRequest([this](const LKPagedList::Page &page, auto done, auto failed) {
//       LKKDLAPI::myChatListWithfriend(m_friendid, page.first, done, failed);
//   });
//   connect(m_list->chatmodel(), &ChatModel::avatarTapped, this, &...::touchedUserheaderImageWithUserid);
//   // viewDidLoad
//   m_list->headerRereshing();
//   // and with the reply bar under the list (made in the constructor too)
//   m_list->showsLastBubbleAboveKeyboard(m_replyBar);
//
//   // its view
//   ChatList { anchors.fill: parent; list: root.controller.list }
//
// done and failed are already guarded (Dispatch::bound on this list). A
// request that asks nothing (nobody signed in: the screen opens the sign-in
// instead) calls failed(), which ends the header.
//
// A chat that is not paged (the answer discussion) reloads whole instead: every
// pull-down asks the one request, and its answer hands over how to rebuild
// every bubble; a failed one ends the header and changes nothing. The view is
// not scrolled (the list stays where the pupil left it):
//
//   m_list->setReloadRequest([this](auto done, auto failed) {
//       LKKDLAPI::askDiscussListWithreplyId(m_replyid, [done](const QJsonObject &answer) {
//           done([answer](ChatModel *model) { model->populateRandomDataSource(); ... });
//       }, failed);
//   });
class ChatPagedList : public LKPagedList
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens make their chat lists")
    Q_PROPERTY(ChatModel *chatmodel READ chatmodel CONSTANT)
public:
    using Chats = LKList<LKChat>;
    using Done = std::function<void(const Chats &)>;
    using Failed = std::function<void()>;
    using Request = std::function<void(const Page &page, Done done, Failed failed)>;
    // Whole reloads: what rebuilds every bubble from one answer.
    using Rebuild = std::function<void(ChatModel *model)>;
    using ReloadDone = std::function<void(const Rebuild &rebuild)>;
    using ReloadRequest = std::function<void(ReloadDone done, Failed failed)>;

    explicit ChatPagedList(QObject *screen = nullptr);

    LKListModel *model() const override { return m_model; }
    ChatModel *chatmodel() const { return m_model; }
    // Without a request a pull-down ends at once, changing nothing.
    void setRequest(Request request) { m_request = std::move(request); }
    // Whole reloads in place of older pages, from now on.
    void setReloadRequest(ReloadRequest request);
    bool reloadsWhole() const { return bool(m_reload); }
    // The keyboard coming up under the bar of host (while the host is on
    // screen) shows the last bubble above the bar, animated.
    void showsLastBubbleAboveKeyboard(ReplyBarHost *host);

protected:
    void ask(const Page &page, quint64 ticket) override;
    int rowCount() const override { return m_model->count(); }
    QJsonValue cursorOfFirstRow() const override;

private:
    ChatModel *m_model;
    Request m_request;
    ReloadRequest m_reload;
};
