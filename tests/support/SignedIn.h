#pragma once
#include "LKUtileClass.h"

#include <QJsonObject>
#include <QJsonValue>

// The pupil `id` signed in, as a sign-in leaves the user record: stored in the
// user defaults, its password in the credential store. The record is
// {"id": id, "username": "小明同学", "password": "x"} with `members` put
// over it (a member given as null is left out: {{"username", QJsonValue()}}
// is a record without a name). An undefined id signs out (no record stored).
// Returns the record stored.
//
//   signIn();                                        // the sample pupil 1001
//   signIn(7, {{"face", "http://127.0.0.1:9/me.png"}});
//   signIn(QJsonValue::Undefined);                   // nobody signed in
inline QJsonObject signIn(const QJsonValue &id = 1001, const QJsonObject &members = {})
{
    if (id.isUndefined()) {
        LKUtileClass::saveUserInformationWithUserDic({});
        return {};
    }
    QJsonObject record{{"id", id}, {"username", QStringLiteral("小明同学")}, {"password", QStringLiteral("x")}};
    for (auto it = members.begin(); it != members.end(); ++it) {
        if (it.value().isNull())
            record.remove(it.key());
        else
            record.insert(it.key(), it.value());
    }
    LKUtileClass::saveUserInformationWithUserDic(record);
    return record;
}
