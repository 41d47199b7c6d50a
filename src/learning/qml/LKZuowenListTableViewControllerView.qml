pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.App
import Kwendalor.Learning

// The units of a composition album as an accordion: a unit row (40 points:
// arrow, name, the guidance button) and, below an open unit, its compositions
// (30 points: name, views, topic and genre). Rows slide in from the top as a
// unit opens; its arrow turns a quarter in half a second.
Rectangle {
    id: root

    required property LKZuowenListTableViewController controller

    color: "#F0F0F0"

    ListView {
        objectName: "unitList"
        anchors.fill: parent
        clip: true
        model: root.controller.dataArray
        add: Transition {
            NumberAnimation { property: "y"; from: 0; duration: 250 }
        }
        displaced: Transition {
            NumberAnimation { property: "y"; duration: 250 }
        }
        delegate: Rectangle {
            id: row
            required property int index
            required property string cell
            required property bool isAttached
            required property string title
            required property string countText
            required property string typeText
            required property real rowHeight
            readonly property bool unitRow: cell === "MainCell"

            width: ListView.view.width
            height: rowHeight
            color: unitRow ? "white" : "#FAFAFA"
            Component.onCompleted: root.controller.rowShown(row.index)

            Image {
                id: arrow
                objectName: "unitArrow"
                visible: row.unitRow
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 9
                height: 12
                source: Images.named("icon_unit_arrow")
                sourceSize.width: 18; sourceSize.height: 24
                rotation: row.isAttached ? 90 : 0
                Behavior on rotation {
                    NumberAnimation { duration: 500 }
                }
            }
            Text {
                anchors { left: parent.left; leftMargin: row.unitRow ? 30 : 36; right: row.unitRow ? guidance.left : count.left
                          rightMargin: 8; verticalCenter: parent.verticalCenter }
                text: row.title
                textFormat: Text.PlainText
                font.pixelSize: row.unitRow ? 15 : 13
                color: row.unitRow ? "#333333" : "#555555"
                elide: Text.ElideRight
            }
            Text {
                id: guidance
                objectName: "detailButton"
                visible: row.unitRow
                anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                text: "习作指导"
                font.pixelSize: 13
                color: LKColor.systemDefaultColorFoil
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -6
                    onClicked: root.controller.touchedDetailButtonAtIndex(row.index)
                }
            }
            Text {
                id: count
                visible: !row.unitRow
                anchors { right: type.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                text: row.countText
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: "#999999"
            }
            Text {
                id: type
                visible: !row.unitRow
                anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                text: row.typeText
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: "#999999"
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: "#EEEEEE"
            }
            MouseArea {
                anchors.fill: parent
                z: -1
                onClicked: root.controller.didSelectRowAtIndex(row.index)
            }
        }
    }
}
