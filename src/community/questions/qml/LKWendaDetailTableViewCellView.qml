pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.App
import Kwendalor.Community.Shared

// An answer row (LKWendaDetailTableViewCell): a white rounded card with the
// answerer's avatar, name and time, the adopt button (for the asker while no
// answer is adopted) or the adopted mark, the text in its measured box, the
// picture at the card's width below it, and the number of discussion entries.
// The row is as high as its rowHeight (the text + 70 + the picture).
Item {
    id: cell

    required property int index
    required property real rowHeight
    required property string authorid
    required property string face
    required property string name
    required property string time
    required property string text
    required property real textHeight
    required property string picture
    required property real pictureHeight
    required property string count
    required property bool adopt
    // The screen's: whether the adopt button shows, and whether an answer is adopted.
    property bool showsAdoptButton: false
    property bool adopted: false
    // The width the picture is fetched at (as the row's height asked for it).
    property int pictureFetchWidth: 710

    signal tapped()
    signal avatarTapped(string userid)
    signal adoptTapped()

    height: cell.rowHeight

    MouseArea {
        anchors.fill: parent
        onClicked: cell.tapped()
    }

    Rectangle {
        objectName: "borderView"
        x: 10; y: 5
        width: cell.width - 20
        height: cell.rowHeight - 10
        radius: 5
        clip: true
        color: "white"

        Avatar {
            objectName: "answerHeaderImageView"
            x: 10; y: 8; width: 32; height: 32
            source: cell.face
            MouseArea {
                anchors.fill: parent
                onClicked: cell.avatarTapped(cell.authorid)
            }
        }
        Text {
            x: 50; y: 8
            width: parent.width - 130
            text: cell.name
            textFormat: Text.PlainText
            color: "#333333"
            font.pixelSize: 14
            elide: Text.ElideRight
        }
        Text {
            x: 50; y: 26
            text: cell.time
            textFormat: Text.PlainText
            color: "#999999"
            font.pixelSize: 11
        }
        Rectangle {
            objectName: "adoptButton"
            visible: cell.showsAdoptButton
            anchors { right: parent.right; rightMargin: 10 }
            y: 10
            width: 50
            height: 24
            radius: 12
            border.width: 1
            border.color: LKColor.systemDefaultColorFoil
            Text {
                anchors.centerIn: parent
                text: "采纳"
                color: LKColor.systemDefaultColorFoil
                font.pixelSize: 13
            }
            MouseArea {
                anchors.fill: parent
                enabled: cell.showsAdoptButton
                onClicked: cell.adoptTapped()
            }
        }
        Image {
            objectName: "adoptImageView"
            visible: cell.adopted && cell.adopt
            anchors { right: parent.right; rightMargin: 8 }
            y: 4
            width: 56
            height: 36
            source: visible ? Images.named("icon_reply_adopt.png") : ""
            sourceSize.width: 112
            sourceSize.height: 72
        }
        Text {
            objectName: "headerTextLabel"
            x: 10; y: 46
            width: 320
            height: cell.textHeight
            textFormat: Text.PlainText
            text: cell.text
            color: "#333333"
            // In the font and line height its box was measured with.
            font: CellText.font(17)
            lineHeightMode: Text.FixedHeight
            lineHeight: CellText.lineSpacing(17)
            wrapMode: Text.Wrap
        }
        RemoteImage {
            objectName: "postImageView"
            y: 46 + cell.textHeight
            width: parent.width
            height: cell.pictureHeight
            visible: cell.pictureHeight > 0
            source: visible ? cell.picture : ""
            sourceSize.width: cell.pictureFetchWidth
        }
        Text {
            objectName: "chatnumLabel"
            anchors { right: parent.right; rightMargin: 10; bottom: parent.bottom }
            height: 14
            text: "讨论 " + cell.count
            textFormat: Text.PlainText
            color: "#999999"
            font.pixelSize: 11
        }
    }
}
