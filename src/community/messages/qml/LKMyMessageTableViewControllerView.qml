pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.Community.Messages

// "我的消息": the paged list of messages, each row swiping open on "删除".
Rectangle {
    id: root

    required property LKMyMessageTableViewController controller

    color: "#F5F5F5"

    PagedList {
        objectName: "messageList"
        anchors.fill: parent
        list: root.controller.list
        spacing: 0
        delegate: SwipeDeleteRow {
            id: row
            required property int index
            required property real rowHeight
            required property string face
            required property string username
            required property string category
            required property string messageText
            required property string time
            required property bool read
            width: ListView.view.width
            height: rowHeight
            deleteText: "删除"
            onDeleteClicked: root.controller.deleteRow(row.index)
            onClicked: root.controller.didSelectRowAtIndex(row.index)
            contentItem: MessageCell {
                face: row.face
                username: row.username
                category: row.category
                text: row.messageText
                time: row.time
                read: row.read
            }
        }
    }
}
