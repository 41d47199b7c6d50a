pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui

// The three filter buttons over an album list (their titles stay whatever is
// chosen); a tap reports the button's tag (0, 1, 2).
Rectangle {
    id: bar

    required property var titles
    signal clicked(int tag)

    height: 40
    color: "white"

    Row {
        anchors.fill: parent
        Repeater {
            model: bar.titles
            delegate: Item {
                id: button
                required property string modelData
                required property int index
                objectName: "filterButton" + index
                width: bar.width / 3
                height: bar.height
                Row {
                    anchors.centerIn: parent
                    spacing: 4
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: button.modelData
                        textFormat: Text.PlainText
                        font.pixelSize: 15
                        color: "#333333"
                    }
                    Image {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 10
                        height: 7
                        source: Images.named("icon_filter_arrow")
                        sourceSize.width: 20; sourceSize.height: 14
                    }
                }
                Rectangle {
                    visible: button.index > 0
                    width: 1
                    height: parent.height - 16
                    anchors.verticalCenter: parent.verticalCenter
                    color: "#E0E0E0"
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: bar.clicked(button.index)
                }
            }
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: "#E0E0E0"
    }
}
