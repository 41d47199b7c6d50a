pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.TestSupport

// A stand-in screen: its title only.
Rectangle {
    id: root
    required property StandInScreen controller
    color: controller.viewBackgroundColor

    Text {
        anchors.centerIn: parent
        text: root.controller.title
        textFormat: Text.PlainText
        font.pixelSize: 24
        color: "#666666"
    }
}
