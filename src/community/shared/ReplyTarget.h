#pragma once
#include "NotificationNames.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

// The person a reply answers and the thread it goes under: the object of the
// notification "replytoreply", which the reply rows post and the detail screens
// in reply-to-reply mode follow. Carried as a dictionary of three texts:
// "reply" (the display name of the person answered), "replyid" (that person's
// user id) and "parent" (the id of the top-level reply the answer goes under).
//
//   ReplyTarget{author.name, JsonValue::textForm(author.authorid), m_replyid}.post();
struct ReplyTarget {
    QString reply;
    QString replyid;
    QString parent;

    static inline const QString &kNotification = Notifications::replytoreply;

    QVariantMap toVariantMap() const;
    // A notification's object: the three texts (a missing one is empty).
    static ReplyTarget fromObject(const QVariant &object);
    // Posts "replytoreply" with this target.
    void post() const;

    bool operator==(const ReplyTarget &) const = default;
};
