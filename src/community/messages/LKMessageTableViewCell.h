#pragma once
#include "LKListModel.h"
#include "LKModels.h"

#include <QJsonArray>
#include <QSet>
#include <QString>
#include <functional>

// The row of one message-centre entry: the sender's round avatar and name,
// the kind's label in orange, the message's text, its time, and the unread
// dot, shown until the entry's id is among the read-message ids. Its QML is
// MessageCell (Kwendalor.Community.Messages).
class LKMessageTableViewCell
{
public:
    static constexpr double kRowHeight = 70;

    // The label of a kind ("【问答有回复】" for 1 ... "【接受好友】" for 9), read by
    // the integer value of `action` (1 or "1"); any other kind has none.
    static QString categoryFor(const QJsonValue &action);

    // The read-message ids as the rows compare them: by their text form, so an
    // id stored as a number and one sent as text (or the other way) match.
    static QSet<QString> readSet(const QJsonArray &ids);
    static bool isRead(const LKMessage &message, const QSet<QString> &readIds);

    // The rows' roles: face, username, category, messageText, time, messageid, action
    // and read (by the ids readIds hands at the time a row is drawn).
    static LKListModelOf<LKMessage>::Roles roles(std::function<const QSet<QString> &()> readIds);
    static double heightForRow(const LKMessage &) { return kRowHeight; }
};
