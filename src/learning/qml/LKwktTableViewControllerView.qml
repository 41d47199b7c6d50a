pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.App
import Kwendalor.Learning

// The lesson albums, 90 points a row: picture, name, info, lessons and learners.
Rectangle {
    id: root

    required property LKwktTableViewController controller

    color: "#F0F0F0"

    ListView {
        objectName: "albumList"
        anchors.fill: parent
        clip: true
        model: root.controller.albums
        delegate: Rectangle {
            id: cell
            objectName: "albumRow" + index
            required property int index
            required property string image
            required property string name
            required property string info
            required property string count
            required property string learn

            width: ListView.view.width
            height: 90
            color: "white"

            RemoteImage {
                id: picture
                x: 12
                y: 10
                width: 112
                height: 70
                source: cell.image
                sourceSize.width: 224; sourceSize.height: 140
            }
            Column {
                anchors { left: picture.right; leftMargin: 10; right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                spacing: 6
                Text {
                    width: parent.width
                    objectName: "albumName"
                    text: cell.name
                    textFormat: Text.PlainText
                    font.pixelSize: 16
                    color: "#333333"
                    elide: Text.ElideRight
                }
                Text {
                    width: parent.width
                    text: cell.info
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: "#888888"
                    elide: Text.ElideRight
                }
                Row {
                    spacing: 12
                    CountLine {
                        objectName: "albumCount"
                        value: cell.count
                        after: "课时"
                        // the whole line in orange
                        color: LKColor.systemDefaultColorFoil
                        pixelSize: 12
                    }
                    CountLine {
                        objectName: "albumLearners"
                        value: cell.learn
                        after: "人学习"
                        valueHighlighted: false
                        pixelSize: 12
                    }
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                x: 12
                width: parent.width - 12
                height: 1
                color: "#EEEEEE"
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.controller.didSelectRowAtIndex(cell.index)
            }
        }
    }
}
