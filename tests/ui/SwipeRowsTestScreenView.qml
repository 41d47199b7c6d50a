pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.RowTests

// The friends in swipe-to-delete rows.
Rectangle {
    id: root
    required property SwipeRowsTestScreen controller
    color: "white"

    ListView {
        objectName: "friendList"
        anchors.fill: parent
        model: root.controller.friends
        delegate: SwipeDeleteRow {
            id: row
            required property int index
            required property string username
            required property real rowHeight
            required deletable
            objectName: "friendRow"
            deleteText: root.controller.deleteText
            width: ListView.view.width
            height: rowHeight
            onDeleteClicked: root.controller.deleteRow(row.index)
            onClicked: root.controller.didSelectRowAtIndexPath(row.index)
            contentItem: Text {
                leftPadding: 10
                verticalAlignment: Text.AlignVCenter
                text: row.username
            }
        }
    }
}
