pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.App

// Stands in for the login screen until the account screens exist.
Rectangle {
    id: root
    required property LKLoginPlaceholderViewController controller
    color: LKColor.systemBackgroundColor

    Rectangle {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 64
        color: LKColor.systemDefaultColorStyle
        Text {
            anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 11 }
            text: root.controller.title
            color: "white"
            font.pixelSize: 21
            font.bold: true
        }
        Text {
            anchors { right: parent.right; rightMargin: 16; bottom: parent.bottom; bottomMargin: 12 }
            text: "关闭"
            color: "white"
            font.pixelSize: 16
            TapHandler { onTapped: root.controller.close() }
        }
    }

    Text {
        anchors { top: bar.bottom; topMargin: 80; horizontalCenter: parent.horizontalCenter }
        width: parent.width - 48
        text: "登录界面尚未提供"
        font.pixelSize: 18
        color: "#666666"
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
}
