import QtQuick
import Kwendalor.Community.Messages

// "我的帖子": the shared list of my posts.
Item {
    id: root

    required property LKMyTiezTableViewController controller

    MyPicList {
        anchors.fill: parent
        controller: root.controller
    }
}
