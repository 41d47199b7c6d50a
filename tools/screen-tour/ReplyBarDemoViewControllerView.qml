pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Tour

// The tour's demonstration of the reply bar: sample replies in a list that
// keeps room for the bar, which the screen hosts at the bottom.
Rectangle {
    id: root
    required property ReplyBarDemoViewController controller
    color: "#EDEDED"

    ListView {
        anchors.fill: parent
        bottomMargin: root.controller.replyBar.contentInsetBottom
        model: root.controller.replies
        onDragStarted: root.controller.replyBar.endEditing()
        delegate: Rectangle {
            id: row
            required property string modelData
            width: ListView.view.width
            height: 56
            color: "white"
            Text {
                anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 12 }
                text: row.modelData
                font.pixelSize: 15
                color: "#333333"
                elide: Text.ElideRight
            }
            Rectangle {
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 12 }
                height: 1
                color: "#E0E0E0"
            }
        }
    }
}
