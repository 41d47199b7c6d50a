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

    // One tap handler for the card: a tap on the avatar or on the thumbnail
    // reports itself, any other tap the row.
    TapHandler {
        onTapped: point => {
            const x = point.position.x - card.x
            const y = point.position.y - card.y
            if (x >= avatar.x && x < avatar.x + avatar.width && y >= avatar.y && y < avatar.y + avatar.height)
                cell.userHeaderTapped(cell.authorid)
            else if (cell.hasThumbnail && x >= thumbnail.x && x < thumbnail.x + thumbnail.width
                     && y >= thumbnail.y && y < thumbnail.y + thumbnail.height)
                cell.thumbnailTapped()
            else
                cell.tapped()
        }
    }

    Rectangle {
        id: card
        objectName: "card"
        anchors { fill: parent; leftMargin: 8; rightMargin: 8 }
        radius: 5
        color: "white"

        // Grade and subject, time, reward.
        Text {
            id: category
            objectName: "categoryLabel"
            x: 10; y: 10
            width: 150
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: cell.categoryText
            color: LKColor.systemDefaultColorStyle
            font.pixelSize: 14
        }
        Text {
            objectName: "timeLabel"
            x: 166
            anchors.baseline: category.baseline
            textFormat: Text.PlainText
            text: cell.time
            color: "#999999"
            font.pixelSize: 12
        }
        Text {
            objectName: "moneyLabel"
            anchors { right: parent.right; rightMargin: 10; baseline: category.baseline }
            textFormat: Text.PlainText
            text: cell.money
            color: LKColor.systemDefaultColorFoil
            font.pixelSize: 14
        }

        // The asker: the card's white around a round hole over the picture.
        RemoteImage {
            id: avatar
            objectName: "userImageView"
            x: 10; y: 34
            width: 32; height: 32
            source: cell.face
            sourceSize.width: 64
            sourceSize.height: 64
            Image {
                anchors.fill: parent
                source: "images/round_mask.svg"
                sourceSize.width: 64
                sourceSize.height: 64
            }
        }
        Text {
            objectName: "userNameLabel"
            x: 50; y: 34
            width: parent.width - 60
            height: 32
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: cell.userName
            color: "#333333"
            font.pixelSize: 14
        }

        // The thumbnail (questions with a picture) and the text.
        RemoteImage {
            id: thumbnail
            objectName: "centralImageView"
            x: 10; y: 76
            width: 64; height: 64
            visible: cell.hasThumbnail
            source: cell.thumbnail
            sourceSize.width: 128
            sourceSize.height: 128
        }
        Text {
            objectName: "messageLabel"
            x: cell.hasThumbnail ? 82 : 10
            y: 76
            width: parent.width - x - 10
            height: Math.max(0, cell.rowHeight - 111)
            textFormat: Text.PlainText
            text: cell.message
            color: "#333333"
            font.pixelSize: 17
            wrapMode: Text.Wrap
            elide: Text.ElideRight
        }

        // The answers and the state, on the card's last line.
        Text {
            objectName: "answerLabel"
            anchors { left: parent.left; leftMargin: 10; verticalCenter: answerButton.verticalCenter }
            textFormat: Text.PlainText
            text: cell.answerText
            color: "#999999"
            font.pixelSize: 12
        }
        Rectangle {
            id: answerButton
            objectName: "answerButton"
            anchors { right: parent.right; rightMargin: 10; bottom: parent.bottom; bottomMargin: 6 }
            width: 52; height: 22
            color: "transparent"
            border.width: 1
            border.color: answerTitle.color
            Text {
                id: answerTitle
                anchors.centerIn: parent
                textFormat: Text.PlainText
                text: cell.answerTitle
                color: cell.adopted ? "#AAAAAA" : LKColor.systemDefaultColorFoil
                font.pixelSize: 12
            }
        }
    }
}
