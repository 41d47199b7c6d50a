import QtQuick
import Kwendalor.App

// The head of a pupil's timeline: a round orange-rimmed mark on the start of
// the timeline's vertical line. It shows no data.
Rectangle {
    id: head
    height: 60
    color: "white"

    Rectangle {
        objectName: "vertialLabel"
        x: 29; y: imageContent.y + imageContent.height
        width: 2
        height: head.height - y
        color: LKColor.systemDefaultColorFoil
    }
    Rectangle {
        id: imageContent
        objectName: "imageContentView"
        x: 14; y: 14
        width: 32; height: 32
        radius: height / 2
        color: "white"
        border.color: LKColor.systemDefaultColorFoil
        border.width: 2
        Text {
            anchors.centerIn: parent
            text: "动态"
            font.pixelSize: 10
            color: LKColor.systemDefaultColorFoil
        }
    }
}
