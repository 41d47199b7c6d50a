pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Tour

Rectangle {
    id: root
    required property TopNotiDemo controller
    color: controller.viewBackgroundColor

    Column {
        anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 20 }
        spacing: 1
        Repeater {
            model: root.controller.kinds
            delegate: Rectangle {
                id: row
                required property string modelData
                required property int index
                width: parent.width
                height: 44
                color: "white"
                Text {
                    anchors { left: parent.left; leftMargin: 15; right: parent.right; rightMargin: 15; verticalCenter: parent.verticalCenter }
                    text: row.modelData
                    elide: Text.ElideRight
                    font.pixelSize: 15
                    color: "#333333"
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.controller.show(row.index)
                }
            }
        }
    }
}
