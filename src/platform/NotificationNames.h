#pragma once
#include <QString>

// The names of the application's in-app notifications (NotificationCenter),
// in one place: whoever posts or observes one writes its constant, never the
// text again. A screen observes while it is on screen
// (ViewController::observeWhileOnScreen), so only the screen in front reacts.
namespace Notifications {
// ---- picture posts, replies, answers (the community's cells post them) ----
// A post's reply button; object: the post (std::shared_ptr<LKPic>). The lists
// of posts open its detail, the detail screens go back to comment mode.
inline const QString replyPicNoti = QStringLiteral("replyPicNoti");
// A reply's name or reply button; object: a ReplyTarget's map. Detail screens
// answer it with reply-to-reply mode.
inline const QString replytoreply = QStringLiteral("replytoreply");
// A post's favourite toggled and accepted by the server; object: the post.
inline const QString likePicNoti = QStringLiteral("likePicNoti");
// An answer's adopt button; object: the answer's `replyid`.
inline const QString adoptreply = QStringLiteral("adoptreply");

// ---- the question list's grade and subject picker ----
// The picker's confirm button; object: {"grade": entry, "subject": entry}.
inline const QString sendgradesubjectto = QStringLiteral("sendgradesubjectto");
// The picker cancelled by a tap on its dimmed area; no object.
inline const QString lkbuttonselected = QStringLiteral("lkbuttonselected");

// ---- the push link ----
// A chat message for the chat in front; object: the push event.
inline const QString reloadAction = QStringLiteral("reloadAction");

// ---- the reader ----
// A tapped page script for the page in front; object: the script.
inline const QString pageContent = QStringLiteral("pageContent");
// A tapped script that begins with "跳转", for the reader; object: the script.
inline const QString pageController = QStringLiteral("pageController");
// The textbook catalogue's sort menu closed; no object.
inline const QString paixuhide = QStringLiteral("paixuhide");
}
