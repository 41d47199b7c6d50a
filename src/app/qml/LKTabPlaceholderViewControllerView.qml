pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.App

// A tab root until the tab's own screen exists: its title only.
Rectangle {
    id: root
    required property LKTabPlaceholderViewController controller
    color: controller.viewBackgroundColor

    Text {
        anchors.centerIn: parent
        text: root.controller.title
        textFormat: Text.PlainText
        font.pixelSize: 24
        color: "#666666"
    }
}
