pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.App

// A textbook album's row: the cover, the name, the grade, subject and
// publisher names, the learners and the number of parts.
Rectangle {
    id: cell
    objectName: "albumRow" + index

    required property int index
    required property string image
    required property string name
    required property string grade
    required property string subject
    required property string press
    required property string learn
    required property string count
    signal tapped(int row)

    height: 100
    color: "white"

    RemoteImage {
        id: cover
        x: 12
        y: 10
        width: 60
        height: 80
        source: cell.image
        sourceSize.width: 120; sourceSize.height: 160
    }
    Column {
        anchors { left: cover.right; leftMargin: 12; right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
        spacing: 8
        Text {
            width: parent.width
            objectName: "albumName"
            text: cell.name
            textFormat: Text.PlainText
            font.pixelSize: 16
            color: "#333333"
            elide: Text.ElideRight
        }
        Row {
            spacing: 6
            Repeater {
                model: [cell.grade, cell.subject, cell.press]
                delegate: Rectangle {
                    id: tag
                    required property string modelData
                    visible: modelData !== ""
                    width: tagText.implicitWidth + 10
                    height: 20
                    radius: 3
                    border.color: LKColor.systemDefaultColorStyle
                    Text {
                        id: tagText
                        anchors.centerIn: parent
                        text: tag.modelData
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: LKColor.systemDefaultColorStyle
                    }
                }
            }
        }
        Row {
            spacing: 12
            CountLine {
                objectName: "albumLearners"
                value: cell.learn
                after: "人学习"
            }
            CountLine {
                objectName: "albumCount"
                before: "共"
                value: cell.count
                after: "课"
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
        onClicked: cell.tapped(cell.index)
    }
}
