/*
 * Builds the role table for friend rows once. "userid", "username" and "face" go through
 * JsonValue::textForm, while "loginTime" is passed on unchanged.
 */
#include "LKMyfriendsTableViewCell.h"

#include "JsonValue.h"

const LKListModelOf<LKFriend>::Roles &LKMyfriendsTableViewCell::roles()
{
    static const LKListModelOf<LKFriend>::Roles roles{
        {"userid", [](const LKFriend &f) { return QVariant(JsonValue::textForm(f.userid)); }},
        {"username", [](const LKFriend &f) { return QVariant(JsonValue::textForm(f.username)); }},
        {"face", [](const LKFriend &f) { return QVariant(JsonValue::textForm(f.face)); }},
        {"loginTime", [](const LKFriend &f) { return QVariant(f.login_time); }},
    };
    return roles;
}
