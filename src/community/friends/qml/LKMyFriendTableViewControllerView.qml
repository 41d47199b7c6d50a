pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Community.Friends

// The friend list: one row a friend; a tap opens the chat, a swipe to the
// left the delete button.
Rectangle {
    id: root

    required property LKMyFriendTableViewController controller

    color: "white"

    ListView {
        objectName: "friendList"
        anchors.fill: parent
        clip: true
        model: root.controller.friendRows
        delegate: FriendCell {
            id: cell
            onClicked: root.controller.didSelectRowAtIndexPath(cell.index)
            onDeleteClicked: root.controller.deleteRow(cell.index)
        }
    }
}
