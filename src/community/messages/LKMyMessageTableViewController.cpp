/*
 * Runs the message centre over a paged list whose request marks when a pull-down page has arrived,
 * which gates delete-all. Appearing refreshes the read ids before reloading. Tapping a row marks
 * it read, refreshes, then opens the screen its kind maps to. Deletes are sent one request per
 * message, and each row is removed only by that message's own success answer.
 */
#include "LKMyMessageTableViewController.h"

#include "JsonValue.h"
#include "LKKDLAPI.h"
#include "LKMessageTableViewCell.h"
#include "LKUtileClass.h"
#include "NavigationController.h"
#include "ScreenHelpers.h"
#include "Ui.h"

LKMyMessageTableViewController::LKMyMessageTableViewController(QObject *parent)
    : ViewController(parent),
      m_list(new LKPagedListOf<LKMessage>(
          LKMessageTableViewCell::roles([this]() -> const QSet<QString> & { return m_readIds; }),
          &LKMessageTableViewCell::heightForRow, this))
{
    m_list->setHeaderTexts({QStringLiteral("下拉加载更多"), QStringLiteral("松开开始加载"), QStringLiteral("正在加载数据...")});
    m_list->setFooterTexts({QStringLiteral("上拉可以加载"), QStringLiteral("松开开始加载"), QStringLiteral("正在加载数据中。。。")});
    m_list->setRequest([this](const LKPagedList::Page &page, auto done, auto failed) {
        // The answer is bound to this screen. Only a page from the pull-down sets m_hasFirstPage;
        // a footer page or a failure, which goes straight to `failed`, leaves it as it was.
        auto arrived = Dispatch::bound(this, [this, done, fromHeader = page.fromHeader](const LKList<LKMessage> &rows) {
            if (fromHeader)
                m_hasFirstPage = true;
            done(rows);
        });
        LKKDLAPI::myMessagelistWithStart(uint(page.start), uint(page.length), arrived, failed);
    });
    // Forwards the list's signal so the screen's `start` property notifies QML.
    connect(m_list, &LKPagedList::startChanged, this, &LKMyMessageTableViewController::startChanged);
}

void LKMyMessageTableViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setTitle(QStringLiteral("我的消息"));
    auto *deleteAll = new BarButtonItem(QString(), this);
    deleteAll->setImageName(QStringLiteral("icon_part_delete"));
    deleteAll->setWidth(40);
    deleteAll->setHeight(40);
    deleteAll->setAction([this] { deleteAllMessages(); });
    navigationItem()->setRightBarButtonItem(deleteAll);
}

void LKMyMessageTableViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(false);
    // The read ids are refreshed first so the rows already shown get their dots right at once,
    // before the reload replaces them.
    refreshReadIds();
    setupfresh();
}

void LKMyMessageTableViewController::setupfresh()
{
    m_list->headerRereshing();
}

void LKMyMessageTableViewController::refreshReadIds()
{
    // With no stored ids, an empty array is used, so every message counts as unread.
    m_readIds = LKMessageTableViewCell::readSet(LKUtileClass::messageids().value_or(QJsonArray()));
    // Redraws every row so the read role is asked again. The guard matters: on an empty list,
    // index(rowCount() - 1) would be index(-1).
    if (m_list->rows()->rowCount() > 0)
        emit m_list->rows()->dataChanged(m_list->rows()->index(0), m_list->rows()->index(m_list->rows()->rowCount() - 1));
}

LKMyMessageTableViewController::Target LKMyMessageTableViewController::targetFor(const LKMessage &message)
{
    // The message's parent id, in text form, becomes the single key property the target screen is
    // opened with.
    const QString parent = JsonValue::textForm(message.parent);
    // For example, action 2 opens the discussion list with showtext true and replyid set to the
    // parent. Only kinds 5 and 8 hide the tab bar.
    switch (JsonValue::integerValue(message.action)) {
    case 1:
    case 6: return {QStringLiteral("LKWendaDetailTableViewController"), {{QStringLiteral("askid"), parent}}};
    case 2:
        return {QStringLiteral("LKAskDiscussListTableViewController"),
                {{QStringLiteral("showtext"), true}, {QStringLiteral("replyid"), parent}}};
    case 3:
    case 7: return {QStringLiteral("LKTushuoDetailTableViewController"), {{QStringLiteral("picid"), parent}}};
    case 4: return {QStringLiteral("LKNewsDetailTableViewController"), {{QStringLiteral("newsid"), parent}}};
    case 5: return {QStringLiteral("LKFriendDiscussTableViewController"), {{QStringLiteral("friendid"), parent}}, true};
    case 8: return {ScreenHelpers::kUserPage, {{QStringLiteral("userid"), parent}}, true};
    default: return {};  // 9 (a friend request accepted) and unknown kinds open nothing
    }
}

void LKMyMessageTableViewController::didSelectRowAtIndex(int row)
{
    const std::shared_ptr<LKMessage> message = m_list->rows()->at(row);
    // Nothing happens when no message comes back for the row.
    if (!message)
        return;
    // The message is marked read before the read ids are refreshed, so its dot clears even for
    // kinds that open nothing.
    LKUtileClass::readMessageWithMessageid(message->messageid);
    refreshReadIds();
    const Target target = targetFor(*message);
    // An empty identifier (kind 9 or an unknown kind) leaves the user on this screen.
    if (!target.identifier.isEmpty())
        ScreenHelpers::show(this, target.identifier, target.properties,
                            target.hidesTabBar ? ScreenHelpers::HidesTabBar : ScreenHelpers::KeepsTabBar);
}

void LKMyMessageTableViewController::deleteRow(int row)
{
    deleteMessage(m_list->rows()->at(row));
}

void LKMyMessageTableViewController::deleteMessage(const std::shared_ptr<LKMessage> &message)
{
    if (!message)
        return;
    // The row goes by its message: a late answer removes that message's row
    // wherever it is by then (nothing when a new first page no longer holds it).
    LKKDLAPI::myMessageDeleteWithMessageId(message->messageid, Dispatch::bound(this, [this, message](const QJsonObject &) {
        m_list->rows()->removeRow(message);
    }));
}

AlertView *LKMyMessageTableViewController::deleteAllAlert() const
{
    // A created but dismissed alert counts as absent.
    return m_deleteAllAlert && m_deleteAllAlert->isVisible() ? m_deleteAllAlert : nullptr;
}

void LKMyMessageTableViewController::deleteAllMessages()
{
    // Before a first page has arrived, there is nothing loaded to confirm deleting.
    if (!m_hasFirstPage)
        return;
    // The alert is built once and reused, and its handler is bound to this screen.
    if (!m_deleteAllAlert) {
        m_deleteAllAlert = new AlertView(AlertView::Alert, this);
        m_deleteAllAlert->setTitle(QStringLiteral("温馨提示"));
        m_deleteAllAlert->setMessage(QStringLiteral("点击“确定”将删除所有消息"));
        m_deleteAllAlert->setButtonTitles({QStringLiteral("取消"), QStringLiteral("确定")});
        m_deleteAllAlert->setHandler(Dispatch::bound(this, [this](int index) {
            // Button 1 is "确定"; "取消" (0) does nothing.
            if (index == 1)
                deleteAllConfirmed();
        }));
    }
    // A second tap while the alert is up does not show it again.
    if (!m_deleteAllAlert->isVisible())
        m_deleteAllAlert->show();
}

void LKMyMessageTableViewController::deleteAllConfirmed()
{
    // Every loaded message at once; the answers come back in any order.
    const LKList<LKMessage> loaded = messages();
    for (const std::shared_ptr<LKMessage> &message : loaded)
        deleteMessage(message);
}
