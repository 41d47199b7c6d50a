#pragma once
#include "LKListModel.h"
#include "LKModels.h"

// The row of one friend in the friend list: the round avatar (the friend's
// `face`, the placeholder while it loads), the name and when the friend last
// signed in, 60 high.
class LKMyfriendsTableViewCell
{
public:
    static constexpr double kRowHeight = 60;

    // The roles of a friend row: "userid", "username", "face", "loginTime" and the row height.
    static const LKListModelOf<LKFriend>::Roles &roles();
    static double heightOfRowWithFriend(const LKFriend &) { return kRowHeight; }
};
