pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.Community.Shared
import Kwendalor.Community.Friends

// The chat with a friend: the bubbles (older ones by the pull-down), the
// list's bottom kept free for the reply bar the screen hosts; a tap on the
// list or the start of a drag closes the keyboard.
Rectangle {
    id: root

    required property LKFriendDiscussTableViewController controller

    color: "#EDEDED"

    ChatList {
        objectName: "chatList"
        anchors.fill: parent
        list: root.controller.list
        bottomInset: root.controller.replyBar.contentInsetBottom
        onDragStarted: root.controller.replyBar.endEditing()

        TapHandler {
            onTapped: root.controller.replyBar.endEditing()
        }
    }
}
