pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui

// One friend (LKMyfriendsTableViewCell) in a swipe-to-delete row: the round
// avatar, the name, and under it when the friend last signed in; a line
// under the row.
SwipeDeleteRow {
    id: row

    required property int index
    required property string username
    required property string face
    required property string loginTime
    required property real rowHeight

    objectName: "friendRow"
    width: ListView.view ? ListView.view.width : 375
    height: rowHeight
    deleteText: "删除"

    contentItem: Item {
        Avatar {
            objectName: "headerImageView"
            x: 10; y: 10; width: 40; height: 40
            source: row.face
        }
        Text {
            objectName: "usernamelabel"
            x: 60; y: 10
            width: parent.width - 70
            textFormat: Text.PlainText
            text: row.username
            font.pixelSize: 16
            color: "#333333"
            elide: Text.ElideRight
        }
        Text {
            objectName: "timeLabel"
            x: 60; y: 34
            width: parent.width - 70
            textFormat: Text.PlainText
            text: row.loginTime
            font.pixelSize: 12
            color: "#999999"
            elide: Text.ElideRight
        }
        Rectangle {
            x: 10; y: parent.height - 1
            width: parent.width - 10; height: 1
            color: "#E5E5E5"
        }
    }
}
