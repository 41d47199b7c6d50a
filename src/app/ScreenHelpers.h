#pragma once
#include <QString>
#include <QVariantMap>

class ViewController;

// What every screen does to open another one, in one call each. Screens of
// other libraries are opened by storyboard identifier and key properties,
// never by including their headers:
//
//   void LKFooViewController::didSelectRowAtIndexPath(int row)
//   {
//       ScreenHelpers::show(this, QStringLiteral("LKTushuoDetailTableViewController"),
//                           {{"picid", JsonValue::textForm(pic->picid)}}, ScreenHelpers::HidesTabBar);
//   }
//   void LKFooViewController::touchedUserheaderImageWithUserid(const QString &userid)
//   {
//       ScreenHelpers::showUserPage(this, userid);
//   }
//   void LKFooViewController::rightBarButtonItemClicked()
//   {
//       if (!ScreenHelpers::requireSignIn())
//           return;
//       ...  // the signed-in action
//   }
namespace ScreenHelpers {
// Whether the pushed screen hides the tab bar while it is on its stack:
// HidesTabBar hides it; KeepsTabBar leaves the screen as it was made, which
// keeps the tab bar unless the screen itself hides it wherever it is opened
// from (a detail screen that sets hidesBottomBarWhenPushed when it is made).
enum TabBar { KeepsTabBar, HidesTabBar };

// The user page: with `userid` a pupil's page, without it the "我的" tab.
inline const QString kUserPage = QStringLiteral("LKFourthTableViewController");

// Makes the storyboard's screen `identifier` with its key properties set and
// shows it from `from`: pushed onto from's navigation controller or, when
// from is in none, presented over everything. Answers the screen shown, or
// nullptr when nothing is shown: no `from`, an identifier the storyboard does
// not know or a key property the screen does not take (both logged by the
// storyboard), or a presentation refused because one is already up (the
// screen made is deleted again).
ViewController *show(ViewController *from, const QString &identifier, const QVariantMap &properties = {},
                     TabBar tabBar = KeepsTabBar);

// A pupil's page (`userid`), the tab bar hidden; as show().
ViewController *showUserPage(ViewController *from, const QString &userid);

// The sign-in gate of every user-bound action: true when a pupil is signed
// in; otherwise the login screen is shown and false answered. The action is
// not kept for after the sign-in: the pupil taps again.
bool requireSignIn();
}
