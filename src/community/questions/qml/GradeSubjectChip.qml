import QtQuick
import Kwendalor.App

// One grade or subject chip, as the picker and the question composer show
// them: the name in a thin frame, on orange when highlighted.
Rectangle {
    id: chip

    property string name
    property bool highlighted: false

    signal tapped()

    height: 30
    color: chip.highlighted ? LKColor.systemDefaultColorFoil : "transparent"

    Rectangle {
        anchors.fill: parent
        radius: 2
        clip: true
        color: "transparent"
        border.width: 1
        border.color: "black"
        Text {
            anchors.centerIn: parent
            width: parent.width - 4
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: chip.name
            textFormat: Text.PlainText
            color: "#666666"
            font.pixelSize: 14
        }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: chip.tapped()
    }
}
