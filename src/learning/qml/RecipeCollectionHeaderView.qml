pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.App

// A section's header on the Courses tab: an orange bar, the title in dark
// grey and, unless hidden, the "more" button, which reports the title.
Rectangle {
    id: header

    required property string title
    property bool moreHidden: false
    signal moreButtonClicked(string title)

    height: 38
    color: "white"

    Rectangle {
        objectName: "colorLabel"
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 4
        height: 18
        color: LKColor.systemDefaultColorFoil
    }
    Text {
        x: 22
        anchors.verticalCenter: parent.verticalCenter
        text: header.title
        textFormat: Text.PlainText
        font.pixelSize: 16
        color: "#444444"
    }
    Text {
        objectName: "moreButton"
        visible: !header.moreHidden
        anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
        text: "更多 >"
        font.pixelSize: 13
        color: "#999999"
        MouseArea {
            anchors.fill: parent
            anchors.margins: -8
            onClicked: header.moreButtonClicked(header.title)
        }
    }
}
