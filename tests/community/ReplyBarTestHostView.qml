pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.CommunityTests

// The view of the test bar hosts: a list that keeps room for the bar at its
// bottom and ends editing when it starts being dragged.
Rectangle {
    id: root
    required property ReplyBarTestHost controller
    color: "white"

    ListView {
        objectName: "hostList"
        anchors.fill: parent
        bottomMargin: root.controller.replyBar.contentInsetBottom
        model: 40
        onDragStarted: root.controller.replyBar.endEditing()
        delegate: Text {
            required property int index
            width: ListView.view.width
            height: 44
            leftPadding: 10
            verticalAlignment: Text.AlignVCenter
            text: "第" + (index + 1) + "行"
        }
    }
}
