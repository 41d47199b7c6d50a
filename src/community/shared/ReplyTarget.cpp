/*
 * Turns a reply target into the three-key map carried by the "replytoreply" notification and back,
 * and posts that notification on the default center.
 */
#include "ReplyTarget.h"

#include "NotificationCenter.h"

namespace {
const QString kReply = QStringLiteral("reply");
const QString kReplyid = QStringLiteral("replyid");
const QString kParent = QStringLiteral("parent");
}

QVariantMap ReplyTarget::toVariantMap() const
{
    return {{kReply, reply}, {kReplyid, replyid}, {kParent, parent}};
}

ReplyTarget ReplyTarget::fromObject(const QVariant &object)
{
    const QVariantMap map = object.toMap();
    // A non-map object or a missing key gives an empty string for that field.
    return {map.value(kReply).toString(), map.value(kReplyid).toString(), map.value(kParent).toString()};
}

void ReplyTarget::post() const
{
    NotificationCenter::defaultCenter().post(kNotification, toVariantMap());
}
