import QtQuick
import Kwendalor.App
import Kwendalor.Ui

// The row of one message (LKMessageTableViewCell): the sender's round avatar,
// name and time, the kind's label in orange before the message's text, and
// the red unread dot until the message has been opened.
Item {
    id: cell

    property string face
    property string username
    property string category
    property string text
    property string time
    property bool read

    implicitWidth: 375
    implicitHeight: 70

    Avatar {
        objectName: "headerImageView"
        x: 12; y: 12; width: 46; height: 46
        source: cell.face
    }

    Rectangle {
        objectName: "readPointLabel"
        visible: !cell.read
        x: 50; y: 10
        width: 10; height: 10
        radius: 5
        color: "#FF3B30"
        border.width: 1
        border.color: "white"
    }

    Text {
        objectName: "usernameLabel"
        x: 70; y: 13
        width: timeLabel.x - x - 8
        textFormat: Text.PlainText
        text: cell.username
        font.pixelSize: 15
        color: "#333333"
        elide: Text.ElideRight
    }

    Text {
        id: timeLabel
        objectName: "timeLabel"
        x: cell.width - 12 - width
        y: 15
        textFormat: Text.PlainText
        text: cell.time
        font.pixelSize: 12
        color: "#999999"
    }

    Row {
        x: 70; y: 40
        width: cell.width - x - 12
        spacing: 2
        Text {
            id: categoryLabel
            objectName: "categoryLabel"
            textFormat: Text.PlainText
            text: cell.category
            font.pixelSize: 13
            color: LKColor.systemDefaultColorFoil
        }
        Text {
            objectName: "messageLabel"
            width: parent.width - categoryLabel.width - parent.spacing
            textFormat: Text.PlainText
            text: cell.text
            font.pixelSize: 13
            color: "#666666"
            elide: Text.ElideRight
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        x: 12
        width: cell.width - 12
        height: 1
        color: "#E5E5E5"
    }
}
