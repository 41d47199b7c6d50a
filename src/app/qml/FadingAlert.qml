import QtQuick

// The title-only alert on a black background. When the alert's opacity drops
// (it fades by itself), the box fades to it over two seconds.
Rectangle {
    id: box

    property QtObject alert: null
    property real shown: 1

    width: Math.min(270, label.implicitWidth + 32)
    height: label.height + 28
    radius: 10
    color: "black"
    opacity: shown

    Connections {
        target: box.alert
        function onChanged() { box.follow() }
    }
    Component.onCompleted: follow()

    function follow() {
        if (!alert)
            return
        if (alert.opacity < shown) {
            fade.to = alert.opacity
            fade.restart()
        } else {
            fade.stop()
            shown = alert.opacity
        }
    }

    NumberAnimation { id: fade; target: box; property: "shown"; duration: 2000 }

    Text {
        id: label
        anchors.centerIn: parent
        width: Math.min(implicitWidth, 270 - 32)
        text: box.alert ? box.alert.title : ""
        color: "white"
        font.pixelSize: 16
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }
}
