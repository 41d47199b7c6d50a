/*
 * Turns a message's raw JSON fields into what its row shows: the kind's label, the read state and
 * the list-model roles. Ids are compared by their text form. The read role asks for the current id
 * set each time a row is drawn, so a replaced set shows once the rows are redrawn.
 */
#include "LKMessageTableViewCell.h"

#include "JsonValue.h"

#include <QStringList>

QString LKMessageTableViewCell::categoryFor(const QJsonValue &action)
{
    // Index 0 holds kind 1, so kind k reads labels[k - 1]; for example, action 5 gives
    // labels.at(4), "【好友消息】".
    static const QStringList labels{
        QStringLiteral("【问答有回复】"), QStringLiteral("【问答有追问】"), QStringLiteral("【图说有回复】"),
        QStringLiteral("【今日有回复】"), QStringLiteral("【好友消息】"),   QStringLiteral("【问答被采纳】"),
        QStringLiteral("【图说被评精华】"), QStringLiteral("【添加好友】"), QStringLiteral("【接受好友】"),
    };
    const qint64 kind = JsonValue::integerValue(action);
    // The range check runs against the table's nine entries, so 0, negative kinds and kinds of 10
    // or more get an empty label instead of an out-of-range read.
    return kind >= 1 && kind <= labels.size() ? labels.at(int(kind - 1)) : QString();
}

QSet<QString> LKMessageTableViewCell::readSet(const QJsonArray &ids)
{
    QSet<QString> out;
    for (const QJsonValue &id : ids) {
        const QString text = JsonValue::textForm(id);
        // Ids with an empty text form are dropped, so they never count toward a read state.
        if (!text.isEmpty())
            out.insert(text);
    }
    return out;
}

bool LKMessageTableViewCell::isRead(const LKMessage &message, const QSet<QString> &readIds)
{
    const QString id = JsonValue::textForm(message.messageid);
    // An empty message id is never read, even if the set somehow held an empty string.
    return !id.isEmpty() && readIds.contains(id);
}

LKListModelOf<LKMessage>::Roles LKMessageTableViewCell::roles(std::function<const QSet<QString> &()> readIds)
{
    // Author and item are optional, and a missing one gives an empty string. The read role keeps
    // the readIds function and calls it on every draw, so the set it sees stays owned by the
    // caller.
    return {
        {"face", [](const LKMessage &m) { return QVariant(m.author ? JsonValue::textForm(m.author->face) : QString()); }},
        {"username", [](const LKMessage &m) { return QVariant(m.author ? JsonValue::textForm(m.author->name) : QString()); }},
        {"category", [](const LKMessage &m) { return QVariant(categoryFor(m.action)); }},
        {"messageText", [](const LKMessage &m) { return QVariant(m.item ? JsonValue::textForm(m.item->text) : QString()); }},
        {"time", [](const LKMessage &m) { return QVariant(m.time); }},
        {"messageid", [](const LKMessage &m) { return QVariant(JsonValue::textForm(m.messageid)); }},
        {"action", [](const LKMessage &m) { return QVariant(JsonValue::integerValue(m.action)); }},
        {"read", [readIds](const LKMessage &m) { return QVariant(isRead(m, readIds())); }},
    };
}
