pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui

// The status-bar message over the top strip of the window: a progress text in
// dark grey, a success text in the palette's green, an error text in red, on
// white; it fades in and out (StatusBarMessageView says when).
Item {
    id: bar

    property StatusBarMessageView message: null
    readonly property bool showing: message !== null && message.shown && !message.fading

    height: 20

    Rectangle {
        objectName: "statusBarMessage"
        anchors.fill: parent
        color: "white"
        opacity: bar.showing ? 1 : 0
        visible: opacity > 0

        Behavior on opacity {
            NumberAnimation { duration: bar.message ? bar.message.fadeMs : 0 }
        }

        Text {
            objectName: "statusBarMessageText"
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 8 }
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: bar.message ? bar.message.text : ""
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.bold: true
            color: !bar.message || bar.message.kind === StatusBarMessageView.Progress ? "#333333"
                 : bar.message.kind === StatusBarMessageView.Success ? "#1CAE49" : "#FF3B30"
        }
    }
}
