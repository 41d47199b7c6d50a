pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.App

// The push banner over the window's top: orange, 64 points high, the kind
// word in green and the line beside it, the detail in white below; it slides
// between above the top edge and the top as the controller says. Only the
// banner itself takes taps.
Item {
    id: root

    required property LKTopNotiView controller

    Rectangle {
        id: banner
        objectName: "topNoti"
        width: root.width
        height: root.controller.frameHeight
        y: root.controller.frameY
        visible: y > -height
        color: LKColor.systemDefaultColorFoil

        Behavior on y {
            NumberAnimation {
                duration: root.controller.animationDuration
                easing.type: Easing.OutCubic
            }
        }

        Text {
            id: label1
            objectName: "label1"
            anchors { left: parent.left; leftMargin: 10; top: parent.top; topMargin: 22 }
            text: root.controller.label1
            textFormat: Text.PlainText
            color: LKColor.systemDefaultColorStyle
            font.pixelSize: 15
            font.bold: true
        }
        Text {
            objectName: "label2"
            anchors { left: label1.right; leftMargin: 4; right: parent.right; rightMargin: 10; baseline: label1.baseline }
            text: root.controller.label2
            textFormat: Text.PlainText
            color: "#333333"
            font.pixelSize: 15
            elide: Text.ElideRight
        }
        Text {
            objectName: "label3"
            anchors { left: parent.left; leftMargin: 10; right: parent.right; rightMargin: 10; top: label1.bottom; topMargin: 3 }
            text: root.controller.label3
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 13
            elide: Text.ElideRight
        }

        TapHandler {
            onTapped: root.controller.selectedTheNoti()
        }
    }
}
