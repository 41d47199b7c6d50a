pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Learning

// The compositions found: one white row each, separators between rows only.
Rectangle {
    id: root

    required property LKSearchListTableViewController controller

    color: "white"

    ListView {
        objectName: "searchList"
        anchors.fill: parent
        clip: true
        model: root.controller.searches
        delegate: Rectangle {
            id: row

            required property int index
            required property string name
            required property string countText
            required property string typeText

            objectName: "searchRow" + index
            width: ListView.view.width
            height: root.controller.rowHeight
            color: tap.pressed ? "#E5E5E5" : "white"

            Text {
                id: nameLabel
                objectName: "searchNameLabel"
                anchors { left: parent.left; leftMargin: 12; top: parent.top; topMargin: 9 }
                width: Math.min(implicitWidth, row.width - 24 - countLabel.implicitWidth - 6)
                text: row.name
                textFormat: Text.PlainText
                font.pixelSize: 16
                color: "#333333"
                elide: Text.ElideRight
            }
            Text {
                id: countLabel
                objectName: "countLabel"
                anchors { left: nameLabel.right; leftMargin: 6; baseline: nameLabel.baseline }
                text: row.countText
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: "#999999"
            }
            Text {
                objectName: "typeLabel"
                anchors { left: parent.left; leftMargin: 12; right: parent.right; rightMargin: 12
                          bottom: parent.bottom; bottomMargin: 9 }
                text: row.typeText
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: "#888888"
                elide: Text.ElideRight
            }
            Rectangle {
                visible: row.index < root.controller.searches.count - 1
                anchors { left: parent.left; leftMargin: 12; right: parent.right; bottom: parent.bottom }
                height: 1
                color: "#E0E0E0"
            }
            TapHandler {
                id: tap
                onTapped: root.controller.didSelectRowAtIndex(row.index)
            }
        }
    }
}
