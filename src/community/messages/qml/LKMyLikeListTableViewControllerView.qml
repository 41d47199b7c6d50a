import QtQuick
import Kwendalor.Community.Messages

// "我的收藏": the shared list of posts.
Item {
    id: root

    required property LKMyLikeListTableViewController controller

    MyPicList {
        anchors.fill: parent
        controller: root.controller
    }
}
