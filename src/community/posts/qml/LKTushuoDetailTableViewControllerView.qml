pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.Community.Shared
import Kwendalor.Community.Posts

// A picture post's detail: the post in its post cell as the table header,
// its replies in reply cells below, pulled down to reload and up for more;
// the reply bar over the list's bottom, which keeps room for it.
Rectangle {
    id: root

    required property LKTushuoDetailTableViewController controller

    color: root.controller.viewBackgroundColor

    PagedList {
        objectName: "replyList"
        anchors.fill: parent
        list: root.controller.list
        tableHeader: PostCell {
            objectName: "postHeader"
            width: root.width
            pic: root.controller.pic
            rowHeight: root.controller.picHeight
            index: 0
            cellDelegate: root.controller
        }
        bottomInset: root.controller.replyBar.contentInsetBottom
        onDragStarted: root.controller.replyBar.endEditing()
        delegate: ReplyCell {
            width: ListView.view.width
            cellDelegate: root.controller
        }
    }
}
