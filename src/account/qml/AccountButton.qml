import QtQuick
import Kwendalor.App

// The wide button of an account screen: white text on the palette's orange.
Rectangle {
    id: button

    property alias text: caption.text
    signal clicked()

    height: 44
    radius: 5
    color: LKColor.systemDefaultColorFoil
    opacity: tap.pressed ? 0.7 : 1

    Text {
        id: caption
        anchors.centerIn: parent
        color: "white"
        font.pixelSize: 18
    }
    TapHandler {
        id: tap
        onTapped: button.clicked()
    }
}
