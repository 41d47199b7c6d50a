/*
 * Connects LKPagedList's pull-downs to a ChatModel. ask runs the whole-reload request when one is
 * set and applies the rebuild it hands back inside pageArrived. Otherwise it runs the page request
 * and puts the returned chats above the held bubbles through addOlderFriendChatItems. Every
 * callback is bound to this list and carries the ticket, so pageArrived and pageFailed answer the
 * pull-down that asked. The next cursor is the oldest listed chat id, or the initial cursor while
 * none is shown.
 */
#include "ChatPagedList.h"

#include "Dispatch.h"
#include "InputFunctionView.h"
#include "ReplyBarHost.h"

ChatPagedList::ChatPagedList(QObject *screen) : LKPagedList(screen), m_model(new ChatModel(this))
{
    setPaging(PagesById);
    setProbesReachability(false);
    setHeaderTexts({QStringLiteral("下拉加载更多"), QStringLiteral("松开开始加载"), QStringLiteral("正在加载数据...")});
}

void ChatPagedList::setReloadRequest(ReloadRequest request)
{
    m_reload = std::move(request);
    // One pull-down that asks the first page again and again: no cursor, no
    // footer, and no scroll to the end that a first page by id brings.
    setPaging(StartPages);
    setHasFooter(false);
}

void ChatPagedList::showsLastBubbleAboveKeyboard(ReplyBarHost *host)
{
    connect(host, &ReplyBarHost::keyboardShown, m_model, [model = m_model] { model->scrollToBottom(true); });
}

void ChatPagedList::ask(const Page &page, quint64 ticket)
{
    if (m_reload) {
        ReloadDone done = Dispatch::bound(this, [this, ticket](const Rebuild &rebuild) {
            pageArrived(ticket, m_model->count(), [this, rebuild] {
                if (rebuild)
                    rebuild(m_model);
            });
        });
        m_reload(std::move(done), Dispatch::bound(this, [this, ticket] { pageFailed(ticket); }));
        return;
    }
    if (!m_request) {
        pageFailed(ticket);
        return;
    }
    Done done = Dispatch::bound(this, [this, ticket](const Chats &chats) {
        // The reported size is the record count before addOlderFriendChatItems drops nulls and
        // doubles.
        pageArrived(ticket, int(chats.size()), [this, chats] { m_model->addOlderFriendChatItems(chats); });
    });
    Failed failed = Dispatch::bound(this, [this, ticket] { pageFailed(ticket); });
    m_request(page, std::move(done), std::move(failed));
}

QJsonValue ChatPagedList::cursorOfFirstRow() const
{
    const QString id = m_model->oldestListedChatId();
    return id.isEmpty() ? m_initialCursor : QJsonValue(id);
}
