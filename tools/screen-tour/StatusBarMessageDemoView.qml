pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Tour

Rectangle {
    id: root
    required property StatusBarMessageDemo controller
    color: controller.viewBackgroundColor

    Column {
        anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 20 }
        spacing: 1
        Repeater {
            model: ["发送中：正在发送...", "发送成功：发布成功！", "发送失败：发帖失败！！"]
            delegate: Rectangle {
                id: row
                required property string modelData
                required property int index
                width: parent.width
                height: 50
                color: "white"
                Text {
                    anchors { left: parent.left; leftMargin: 15; verticalCenter: parent.verticalCenter }
                    text: row.modelData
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
