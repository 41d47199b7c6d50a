pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.App

// The question cell: a white rounded card. Top line: the grade and subject
// (green), the time, the reward (orange); then the asker's round avatar and
// name; then the question's text with the thumbnail left of it when the
// question has a picture; last the number of answers and "未解决" / "已采纳".
// The text takes the row height left by the fixed parts (rowHeight - 111).
Item {
    id: cell

    required property int index
    required property real rowHeight
    required property string categoryText
    required property string time
    required property string money
    required property string face
    required property string userName
    required property string authorid
    required property string answerText
    required property bool adopted
    required property string answerTitle
    required property string message
    required property string thumbnail
    required property bool hasThumbnail

    signal tapped()
    signal userHeaderTapped(string authorid)
    signal thumbnailTapped()

    height: rowHeight

    TapHandler { onTapped: cell.tapped() }

    Rectangle {
        id: card
        objectName: "card"
        anchors { fill: parent; leftMargin: 8; rightMargin: 8 }
        radius: 5
        clip: true
        color: "white"

        // Grade and subject, time, reward.
        Text {
            id: category
            objectName: "categoryLabel"
            x: 10; y: 10
            width: 150
            elide: Text.ElideRight
            text: cell.categoryText
            color: LKColor.systemDefaultColorStyle
            font.pixelSize: 14
        }
        Text {
            objectName: "timeLabel"
            anchors { left: category.right; leftMargin: 6; baseline: category.baseline }
            text: cell.time
            color: "#999999"
            font.pixelSize: 12
        }
        Row {
            anchors { right: parent.right; rightMargin: 10; verticalCenter: category.verticalCenter }
            spacing: 2
            Text { text: "悬赏"; color: "#999999"; font.pixelSize: 12 }
            Text {
                objectName: "moneyLabel"
                text: cell.money
                color: LKColor.systemDefaultColorFoil
                font.pixelSize: 14
            }
        }

        // The asker.
        Item {
            id: avatar
            x: 10; y: 34
            width: 32; height: 32
            RemoteImage {
                objectName: "userImageView"
                anchors.fill: parent
                source: cell.face
                sourceSize.width: 64
                sourceSize.height: 64
            }
            // The card's white around a round hole: the avatar shows as a circle.
            Image {
                anchors.fill: parent
                source: "images/round_mask.svg"
                sourceSize.width: 64
                sourceSize.height: 64
            }
            TapHandler { onTapped: cell.userHeaderTapped(cell.authorid) }
        }
        Text {
            objectName: "userNameLabel"
            anchors { left: avatar.right; leftMargin: 8; right: parent.right; rightMargin: 10
                      verticalCenter: avatar.verticalCenter }
            elide: Text.ElideRight
            text: cell.userName
            color: "#333333"
            font.pixelSize: 14
        }

        // The answers and the state, on the card's last line.
        Text {
            objectName: "answerLabel"
            anchors { left: parent.left; leftMargin: 10; verticalCenter: answerButton.verticalCenter }
            text: cell.answerText
            color: "#999999"
            font.pixelSize: 12
        }
        Rectangle {
            id: answerButton
            objectName: "answerButton"
            anchors { right: parent.right; rightMargin: 10; bottom: parent.bottom; bottomMargin: 6 }
            width: 52; height: 22
            radius: 3
            color: "transparent"
            border.width: 1
            border.color: answerTitle.color
            Text {
                id: answerTitle
                anchors.centerIn: parent
                text: cell.answerTitle
                color: cell.adopted ? "#AAAAAA" : LKColor.systemDefaultColorFoil
                font.pixelSize: 12
            }
        }

        // The thumbnail and the text.
        RemoteImage {
            id: thumb
            objectName: "centralImageView"
            x: 10; y: 76
            width: cell.hasThumbnail ? 64 : 0
            height: 64
            visible: cell.hasThumbnail
            source: cell.thumbnail
            sourceSize.width: 128
            sourceSize.height: 128
            TapHandler { onTapped: cell.thumbnailTapped() }
        }
        Text {
            objectName: "messageLabel"
            anchors { left: thumb.right; leftMargin: cell.hasThumbnail ? 8 : 0; right: parent.right; rightMargin: 10 }
            y: 76
            height: Math.max(0, cell.rowHeight - 111)
            text: cell.message
            color: "#333333"
            font.pixelSize: 17
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            clip: true
        }
    }
}
