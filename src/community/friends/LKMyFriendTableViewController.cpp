/*
 * Shows the signed-in pupil's friends, loaded by one request per viewDidLoad into an LKListModelOf
 * whose roles and row height come from LKMyfriendsTableViewCell. A row pushes the chat with that
 * friend's id as `friendid`, and a deletion removes its row once the server answers.
 */
#include "LKMyFriendTableViewController.h"

#include "Dispatch.h"
#include "JsonValue.h"
#include "LKKDLAPI.h"
#include "LKMyfriendsTableViewCell.h"
#include "LKUtileClass.h"
#include "NavigationController.h"
#include "ScreenHelpers.h"

LKMyFriendTableViewController::LKMyFriendTableViewController(QObject *parent)
    : ViewController(parent),
      m_friends(new LKListModelOf<LKFriend>(LKMyfriendsTableViewCell::roles(),
                                            &LKMyfriendsTableViewCell::heightOfRowWithFriend, this))
{
}

void LKMyFriendTableViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    if (NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(false);
    setTitle(QStringLiteral("我的好友"));
    // The friends are the signed-in pupil's: signed out there are none to ask for.
    if (!LKUtileClass::userInformationExits())
        return;
    LKKDLAPI::myFriendsWithCallback(
        Dispatch::bound(this, [this](const LKList<LKFriend> &friends) { m_friends->setRows(friends); }));
}

void LKMyFriendTableViewController::didSelectRowAtIndexPath(int row)
{
    // A row that yields no friend opens nothing.
    if (const auto f = m_friends->at(row))
        ScreenHelpers::show(this, kChatIdentifier, {{QStringLiteral("friendid"), JsonValue::textForm(f->userid)}});
}

void LKMyFriendTableViewController::deleteRow(int row)
{
    const auto f = m_friends->at(row);
    // Nothing is asked when the row yields no friend or nobody is signed in.
    if (!f || !LKUtileClass::userInformationExits())
        return;
    // The row goes by its friend, wherever it is by the time the server agrees.
    LKKDLAPI::myfriendDeleteWithUserId(f->userid, Dispatch::bound(this, [this, f](const QJsonObject &) {
                                           m_friends->removeRow(f);
                                       }));
}
