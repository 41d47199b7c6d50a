pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.Community.Shared
import Kwendalor.Community.Questions

// An answer's discussion: the question as the table header, then the answer
// and its entries as chat bubbles; the reply bar, when offered, over the
// list's bottom, which keeps room for it.
Rectangle {
    id: root

    required property LKAskDiscussListTableViewController controller

    color: root.controller.viewBackgroundColor

    ChatList {
        objectName: "discussList"
        anchors.fill: parent
        list: root.controller.list
        tableHeader: AskHeader {
            width: root.width
            header: root.controller.header
            onAvatarTapped: root.controller.touchedUserheader()
            onPictureTapped: root.controller.touchImageVIew()
        }
        bottomInset: root.controller.replyBar.contentInsetBottom
        onDragStarted: root.controller.replyBar.endEditing()
    }
}
