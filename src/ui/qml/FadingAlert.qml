pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui

// The title-only alert on a black background; it follows the alert's opacity
// as that fades (smoothed between the steps).
Rectangle {
    id: box

    property AlertView alert: null

    width: Math.min(270, label.implicitWidth + 32)
    height: label.height + 28
    radius: 10
    color: "black"
    opacity: alert ? alert.opacity : 1

    Behavior on opacity {
        NumberAnimation { duration: 100 }
    }

    // What falls on the alert stays there: taps, drags and the wheel (the
    // screens beside it still take theirs).
    MouseArea {
        anchors.fill: parent
        preventStealing: true
        onWheel: wheel => wheel.accepted = true
    }

    Text {
        id: label
        anchors.centerIn: parent
        width: Math.min(implicitWidth, 270 - 32)
        text: box.alert ? box.alert.title : ""
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 16
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }
}
